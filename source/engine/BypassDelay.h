#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// What a host's bypass plays: the guitar on every output, as late as the
// processor's reported latency, so that switching the bypass does not move
// the sound in time. It hears the input of every block, bypassed or not, so
// a bypass that starts plays the guitar at once.
class BypassDelay
{
public:
    // Room for delays up to this many samples.
    void prepare (int largestDelay);

    // Remembers channel 0 of a block the processor plays.
    void listen (const float* input, int numSamples) noexcept;

    // Replaces every output channel by channel 0 of the input, `delay`
    // samples late (limited to the prepared room).
    void process (juce::AudioBuffer<float>& buffer, int numOutputChannels, int delay) noexcept;

private:
    std::vector<float> history;
    int writePosition = 0;
};
