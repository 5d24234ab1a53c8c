/*
 * Sets the reverb's parameters afresh from air for each active block, then runs it in place over
 * the first one or two channels. prepare must come first, as it gives the reverb its sample rate.
 */
#include "engine/ReverbStage.h"

ReverbStage::ReverbStage()
{
    // Holds only until the first active block, as process overwrites all six values.
    reverbParams.roomSize = 0.3f;
    reverbParams.damping = 0.7f;
    reverbParams.wetLevel = 0.0f;
    reverbParams.dryLevel = 1.0f;
    reverbParams.width = 1.0f;
    reverbParams.freezeMode = 0.0f;
    reverb.setParameters (reverbParams);
}

void ReverbStage::prepare (double sampleRate)
{
    reverb.prepare ({ sampleRate, 1, 2 });
    reverb.reset();
}

void ReverbStage::process (juce::AudioBuffer<float>& buffer, int numSamples, bool enabled, float air) noexcept
{
    if (! enabled || air <= 0.001f)
        return;

    reverbParams.roomSize = 0.4f;
    reverbParams.damping = 0.6f;
    // Air 0.5 gives 0.30 and air 1 gives 0.45; just above the threshold it starts near 0.15.
    reverbParams.wetLevel = 0.15f + 0.3f * air;
    reverbParams.dryLevel = 1.0f;
    reverbParams.width = 0.8f;
    reverbParams.freezeMode = 0.0f;
    reverb.setParameters (reverbParams);

    // The framework's reverb takes one channel as mono or two as a pair.
    const auto channels = static_cast<size_t> (juce::jmin (buffer.getNumChannels(), 2));
    juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), channels, static_cast<size_t> (numSamples));
    reverb.process (juce::dsp::ProcessContextReplacing<float> (block));
}
