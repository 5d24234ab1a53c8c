/*
 * Measures the doubler's delay by sending an impulse through it block by block and finding where
 * it comes out, and checks that a spread of 0.1 % changes nothing.
 */
#include "engine/Doubler.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Index of the first non-zero sample after an impulse at sample 0.
int delayOf (float spreadPercent, double sampleRate, int blockSize = 256)
{
    Doubler doubler;
    doubler.prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), 2 });
    std::vector<float> samples (4096, 0.0f);
    samples[0] = 1.0f;
    // The block size has to divide 4096, or the last call would run past the end of the vector.
    for (int start = 0; start < 4096; start += blockSize)
        doubler.process (samples.data() + start, blockSize, spreadPercent, sampleRate);

    // An impulse left at index 0 would be found first, so the expected 1200 also shows that no
    // undelayed signal remains.
    for (size_t i = 0; i < samples.size(); ++i)
        if (samples[i] != 0.0f)
            return static_cast<int> (i);
    return -1;
}
} // namespace

TEST (Doubler, SpreadIsAShareOfTwentyFiveMilliseconds)
{
    EXPECT_EQ (delayOf (100.0f, 48000.0), 1200);
    EXPECT_EQ (delayOf (50.0f, 48000.0), 600);
    EXPECT_EQ (delayOf (100.0f, 44100.0), 1102); // 1102.5: the interpolation starts one sample early
    EXPECT_EQ (delayOf (100.0f, 48000.0, 64), 1200);
}

TEST (Doubler, SwitchedOffLeavesTheChannelAlone)
{
    Doubler doubler;
    doubler.prepare ({ 48000.0, 64, 2 });
    std::vector<float> samples { 0.5f, -0.5f, 0.25f };
    const auto input = samples;
    doubler.process (samples.data(), 3, 0.1f, 48000.0);
    EXPECT_EQ (samples, input);
}
