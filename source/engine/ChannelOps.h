#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The small whole-buffer steps of the block callback. Every multiply is
// skipped when the buffer is flagged as silent, as the framework's own gain
// operations do.
namespace ChannelOps
{
// Trims smaller than this (in dB, either sign) are not applied at all.
inline constexpr float trimThresholdDb = 0.05f;

// 10^(dB / 20), or 0 at -100 dB and below.
float decibelsToGain (float decibels) noexcept;

void multiplyChannel (juce::AudioBuffer<float>& buffer, int channel, int numSamples, float gain) noexcept;

// Multiplies the samples by the trim's gain when |trimDb| exceeds the threshold.
void applyTrim (float* samples, int numSamples, float trimDb) noexcept;

// The same for every channel of the buffer.
void applyTrim (juce::AudioBuffer<float>& buffer, int numSamples, float trimDb) noexcept;

// Zeroes channels 1 .. numOutputChannels-1.
void clearOutputsAfterFirst (juce::AudioBuffer<float>& buffer, int numOutputChannels, int numSamples) noexcept;

// Copies channel 0 into channels 1 .. numOutputChannels-1.
void copyFirstToOtherOutputs (juce::AudioBuffer<float>& buffer, int numOutputChannels, int numSamples) noexcept;

// x -> tanh(0.9 x): the chain's final soft clipper.
void softClip (float* samples, int numSamples) noexcept;

// No sample a real signal reaches comes near this (+100 dB above full
// scale), and every stage's arithmetic stays finite below it, whatever the
// gains: squares, filter states and the reverb's sums included.
inline constexpr float sampleLimit = 1.0e5f;

// Replaces NaN and infinite samples by 0 and limits the others to
// +-sampleLimit. Such input (a faulty driver or plug-in before us, a model
// that overflows) would otherwise stay in the filters' and the reverb's
// state for good.
void containSamples (float* samples, int numSamples) noexcept;

// The same for every channel of the buffer.
void containSamples (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

// The largest |x| of the samples, 0 for none.
float peakOf (const float* samples, int numSamples) noexcept;
} // namespace ChannelOps
