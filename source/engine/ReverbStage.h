#pragma once

#include <juce_dsp/juce_dsp.h>

// The framework's reverb with `air` as its wet level. It runs over the whole
// buffer; in the chain the second channel is still silent at this point, so
// a stereo reverb is fed from channel 0 alone.
class ReverbStage
{
public:
    ReverbStage();

    void prepare (double sampleRate);
    void reset() noexcept { reverb.reset(); }

    // Skipped while switched off or with air at 0.001 or less.
    void process (juce::AudioBuffer<float>& buffer, int numSamples, bool enabled, float air) noexcept;

private:
    juce::dsp::Reverb reverb;
    juce::Reverb::Parameters reverbParams;
};
