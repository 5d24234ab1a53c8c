/*
 * Runs one channel through the compressor sample by sample, then adds make-up gain; prepare has to
 * come before process.
 */
#include "engine/CompressorStage.h"
#include "engine/ChannelOps.h"

void CompressorStage::prepare (const juce::dsp::ProcessSpec& spec)
{
    compressor.prepare (spec);
}

void CompressorStage::process (float* samples, int numSamples, float amountPercent) noexcept
{
    if (amountPercent <= 0.1f)
        return;

    const auto amount = amountPercent / 100.0f;
    // An amount of 50 % gives a threshold of -15 dB and 7.5 dB of make-up.
    compressor.setThreshold (-30.0f * amount);
    compressor.setRatio (4.0f);
    compressor.setAttack (5.0f);
    compressor.setRelease (150.0f);

    for (int i = 0; i < numSamples; ++i)
        samples[i] = compressor.processSample (0, samples[i]);

    juce::FloatVectorOperations::multiply (samples, ChannelOps::decibelsToGain (15.0f * amount), numSamples);
}
