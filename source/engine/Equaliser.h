#pragma once

#include "engine/MonoBiquad.h"

#include <array>

// Ten-band graphic equaliser: peak filters an octave apart from 31.25 Hz to
// 16 kHz (Q 1.4), between an input trim (`eq_vol`) and an output trim
// (`eq_gain`). A band at 0 dB is transparent.
class Equaliser
{
public:
    static constexpr int numBands = 10;
    static constexpr std::array<float, numBands> centreFrequenciesHz {
        31.25f, 62.5f, 125.0f, 250.0f, 500.0f, 1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f
    };
    static constexpr float bandQ = 1.4f;

    struct Settings
    {
        float volumeDb = 0.0f;
        std::array<float, numBands> bandsDb {};
        float gainDb = 0.0f;
    };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void process (float* samples, int numSamples, const Settings& settings) noexcept;

private:
    std::array<MonoBiquad, numBands> eqBands;

    // The gain each band's coefficients were last computed for: recomputing
    // an unchanged value would give the same coefficients. prepare() forgets
    // them (NaN), since only it changes the sample rate.
    std::array<float, numBands> designedGains {};
    double sampleRate = 0.0;
};
