/*
 * Keeps recent input in a circular buffer and reads it back a chosen number of samples late.
 * listen and process advance the same write position, so calling exactly one of them per block
 * keeps the history continuous.
 */
#include "engine/BypassDelay.h"

#include <algorithm>

void BypassDelay::prepare (int largestDelay)
{
    // One slot more than the delay, because the new sample is written before the old one is read.
    history.assign (static_cast<size_t> (std::max (largestDelay, 0)) + 1, 0.0f);
    writePosition = 0;
}

void BypassDelay::listen (const float* input, int numSamples) noexcept
{
    if (history.size() <= 1)
        return;

    const auto size = static_cast<int> (history.size());
    for (int i = 0; i < numSamples; ++i)
    {
        history[static_cast<size_t> (writePosition)] = input[i];
        writePosition = (writePosition + 1) % size;
    }
}

void BypassDelay::process (juce::AudioBuffer<float>& buffer, int numOutputChannels, int delay) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    auto* channel0 = buffer.getWritePointer (0);
    const auto size = static_cast<int> (history.size());
    delay = std::clamp (delay, 0, std::max (size - 1, 0));

    if (delay > 0)
        for (int i = 0; i < numSamples; ++i)
        {
            const auto input = channel0[i];
            history[static_cast<size_t> (writePosition)] = input;
            // Adding size keeps the index from going negative: size 5, position 1 and delay 3 read
            // slot 3.
            channel0[i] = history[static_cast<size_t> ((writePosition - delay + size) % size)];
            writePosition = (writePosition + 1) % size;
        }
    else
        listen (channel0, numSamples);

    for (int channel = 1; channel < numOutputChannels; ++channel)
        buffer.copyFrom (channel, 0, buffer, 0, 0, numSamples);
}
