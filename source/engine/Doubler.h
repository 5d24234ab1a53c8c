#pragma once

#include <juce_dsp/juce_dsp.h>

// Widens the mono signal into a stereo pair by delaying the second output
// channel by up to 25 ms (`doubler_spread` percent of 25 ms).
class Doubler
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec);

    // Replaces the samples by a delayed copy of themselves; skipped at 0.1 %
    // or less, when the delay line is neither read nor written.
    void process (float* samples, int numSamples, float spreadPercent, double sampleRate) noexcept;

private:
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> doublerDelay { 2400 };
};
