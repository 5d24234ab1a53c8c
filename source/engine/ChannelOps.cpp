/*
 * Stateless helpers over the first numSamples samples of a channel, so what one call leaves in the
 * samples is all the next one sees. The buffer versions either repeat the pointer version for each
 * channel or use channel 0 as the source for the others. The early returns on a cleared buffer
 * skip work on samples that are already zero and keep its silent flag, which getWritePointer would
 * drop.
 */
#include "engine/ChannelOps.h"

#include <algorithm>
#include <cmath>

namespace ChannelOps
{
float decibelsToGain (float decibels) noexcept
{
    return juce::Decibels::decibelsToGain (decibels);
}

void multiplyChannel (juce::AudioBuffer<float>& buffer, int channel, int numSamples, float gain) noexcept
{
    if (buffer.hasBeenCleared())
        return;

    juce::FloatVectorOperations::multiply (buffer.getWritePointer (channel), gain, numSamples);
}

void applyTrim (float* samples, int numSamples, float trimDb) noexcept
{
    // A trim of 0.05 dB is left alone, while -6 dB multiplies by about 0.5; a NaN trim compares
    // false and changes nothing.
    if (std::abs (trimDb) > trimThresholdDb)
        juce::FloatVectorOperations::multiply (samples, decibelsToGain (trimDb), numSamples);
}

void applyTrim (juce::AudioBuffer<float>& buffer, int numSamples, float trimDb) noexcept
{
    if (buffer.hasBeenCleared())
        return;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        applyTrim (buffer.getWritePointer (channel), numSamples, trimDb);
}

void clearOutputsAfterFirst (juce::AudioBuffer<float>& buffer, int numOutputChannels, int numSamples) noexcept
{
    if (buffer.hasBeenCleared())
        return;

    // The buffer may hold fewer channels than there are outputs: with 2 outputs and one channel,
    // lastChannel is 1 and the loop does not run.
    const auto lastChannel = juce::jmin (numOutputChannels, buffer.getNumChannels());
    for (int channel = 1; channel < lastChannel; ++channel)
        juce::FloatVectorOperations::clear (buffer.getWritePointer (channel), numSamples);
}

void copyFirstToOtherOutputs (juce::AudioBuffer<float>& buffer, int numOutputChannels, int numSamples) noexcept
{
    if (numSamples <= 0 || buffer.hasBeenCleared())
        return;

    const auto lastChannel = juce::jmin (numOutputChannels, buffer.getNumChannels());
    const auto* source = buffer.getReadPointer (0);
    for (int channel = 1; channel < lastChannel; ++channel)
        juce::FloatVectorOperations::copy (buffer.getWritePointer (channel), source, numSamples);
}

void softClip (float* samples, int numSamples) noexcept
{
    // Full scale 1.0 becomes about 0.716 and quiet samples are scaled by about 0.9; the result
    // stays within -1 .. 1.
    for (int i = 0; i < numSamples; ++i)
        samples[i] = std::tanh (0.9f * samples[i]);
}

void containSamples (float* samples, int numSamples) noexcept
{
    // The finite test has to come first, because clamp would let NaN through. 2.0e5 becomes 1.0e5,
    // but infinity becomes 0.
    for (int i = 0; i < numSamples; ++i)
        samples[i] = std::isfinite (samples[i]) ? std::clamp (samples[i], -sampleLimit, sampleLimit) : 0.0f;
}

void containSamples (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        containSamples (buffer.getWritePointer (channel), numSamples);
}

float peakOf (const float* samples, int numSamples) noexcept
{
    float peak = 0.0f;
    for (int i = 0; i < numSamples; ++i)
        peak = juce::jmax (peak, std::abs (samples[i]));
    return peak;
}
} // namespace ChannelOps
