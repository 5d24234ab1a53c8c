#pragma once

#include <juce_dsp/juce_dsp.h>

// A fixed 4:1 compressor whose amount (percent) sets both the threshold
// (0 .. -30 dB) and the make-up gain (0 .. +15 dB).
class CompressorStage
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec);

    // Skipped at 0.1 % or less.
    void process (float* samples, int numSamples, float amountPercent) noexcept;

private:
    juce::dsp::Compressor<float> compressor;
};
