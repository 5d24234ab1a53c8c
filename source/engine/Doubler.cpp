/*
 * Replaces a mono block with a delayed copy of itself, through one delay line that carries its
 * contents from block to block.
 */
#include "engine/Doubler.h"

void Doubler::prepare (const juce::dsp::ProcessSpec& spec)
{
    auto mono = spec;
    mono.numChannels = 1;
    doublerDelay.prepare (mono);
    doublerDelay.reset();
    doublerDelay.setMaximumDelayInSamples (static_cast<int> (0.05 * spec.sampleRate)); // 50 ms
}

void Doubler::process (float* samples, int numSamples, float spreadPercent, double sampleRate) noexcept
{
    if (spreadPercent <= 0.1f)
        return;

    // At 48 kHz and 50 percent this gives 600 samples; even 100 percent, 1200, stays within the 50
    // ms line.
    const auto delaySamples = static_cast<float> (sampleRate) * 0.025f * (spreadPercent / 100.0f);
    doublerDelay.setDelay (juce::jlimit (0.0f, static_cast<float> (doublerDelay.getMaximumDelayInSamples()), delaySamples));

    for (int i = 0; i < numSamples; ++i)
    {
        const auto delayed = doublerDelay.popSample (0);
        doublerDelay.pushSample (0, samples[i]);
        samples[i] = delayed;
    }
}
