#pragma once

#include "engine/MonoBiquad.h"

#include <array>

// The acoustic body of the chain: a broad peak at 180 Hz set by `body`, a
// fixed 10 dB cut at 800 Hz, and a high shelf at 5 kHz set by `brilliance`.
// Both controls map 0..1 to +4..+12 dB; no setting makes the section flat.
class ToneFilters
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec);

    // New coefficients for all three filters; their states are kept.
    void update (double sampleRate, float body, float brilliance) noexcept;

    // Body, mid cut and brilliance shelf, in that order.
    void process (float* samples, int numSamples) noexcept;

    // The shared coefficient sets, for response displays and tests.
    const juce::dsp::IIR::Coefficients<float>* bodyCoefficients() const noexcept { return bodyFilter.coefficients(); }
    const juce::dsp::IIR::Coefficients<float>* midCoefficients() const noexcept { return midFilter.coefficients(); }
    const juce::dsp::IIR::Coefficients<float>* shelfCoefficients() const noexcept { return brillianceShelf.coefficients(); }

    // The three designs update sets, in processing order.
    static std::array<BiquadDesigns::Design, 3> designs (double sampleRate, float body, float brilliance) noexcept;

    // +4 dB at 0, +12 dB at 1.
    static float controlGainDb (float value) noexcept { return 8.0f * value + 4.0f; }

private:
    MonoBiquad bodyFilter;
    MonoBiquad midFilter;
    MonoBiquad brillianceShelf;
};
