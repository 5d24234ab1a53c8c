/*
 * Checks the ChannelOps helpers one at a time on small buffers and arrays filled with known
 * values. Each test calls a helper and compares the samples with numbers worked out beforehand.
 * Most of the weight is on the edges: the trim's dead zone, the decibel floor, the limit on output
 * channels and an empty array.
 */
#include "engine/ChannelOps.h"

#include <gtest/gtest.h>

TEST (ChannelOps, TrimAppliesOnlyBeyondFiveHundredthsOfADecibel)
{
    struct Case
    {
        float trimDb;
        bool applied;
    };
    const Case cases[] = { { 0.0f, false },  { 0.05f, false }, { -0.05f, false }, { 0.06f, true },
                           { -0.06f, true }, { 6.0f, true },   { -24.0f, true } };

    for (const auto& c : cases)
    {
        juce::AudioBuffer<float> buffer (2, 8);
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.5f, 8);

        // The dead zone includes both of its ends: 0.05 dB must leave 0.5 untouched, while 6 dB
        // gives 0.5 * 10^(6 / 20), about 0.998.
        ChannelOps::applyTrim (buffer, 8, c.trimDb);

        const auto expected = c.applied ? 0.5f * std::pow (10.0f, c.trimDb / 20.0f) : 0.5f;
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_FLOAT_EQ (buffer.getSample (channel, 7), expected) << c.trimDb << " dB, channel " << channel;
    }
}

TEST (ChannelOps, DecibelsBelowTheFloorAreSilence)
{
    EXPECT_EQ (ChannelOps::decibelsToGain (-100.0f), 0.0f);
    EXPECT_EQ (ChannelOps::decibelsToGain (-120.0f), 0.0f);
    // Just above the floor the ordinary formula still holds: 10^(-99.9 / 20) is about 1.0116e-5.
    EXPECT_NEAR (ChannelOps::decibelsToGain (-99.9f), 1.0116e-5f, 1e-9f);
    EXPECT_FLOAT_EQ (ChannelOps::decibelsToGain (20.0f), 10.0f);
}

TEST (ChannelOps, SilentBufferStaysFlaggedSilent)
{
    juce::AudioBuffer<float> buffer (2, 16);
    buffer.clear();
    // JUCE drops the cleared flag as soon as a write pointer is taken, so a helper that touches a
    // silent buffer that way would fail the check at the end.
    ChannelOps::multiplyChannel (buffer, 0, 16, 4.0f);
    ChannelOps::applyTrim (buffer, 16, 6.0f);
    ChannelOps::clearOutputsAfterFirst (buffer, 2, 16);
    ChannelOps::copyFirstToOtherOutputs (buffer, 2, 16);
    EXPECT_TRUE (buffer.hasBeenCleared());
}

TEST (ChannelOps, CopyAndClearStayWithinTheOutputChannels)
{
    // Three buffer channels, two of them outputs: the third is never written.
    juce::AudioBuffer<float> buffer (3, 4);
    for (int channel = 0; channel < 3; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), static_cast<float> (channel + 1), 4);

    ChannelOps::clearOutputsAfterFirst (buffer, 2, 4);
    EXPECT_EQ (buffer.getSample (1, 3), 0.0f);
    EXPECT_EQ (buffer.getSample (2, 3), 3.0f);

    ChannelOps::copyFirstToOtherOutputs (buffer, 2, 4);
    EXPECT_EQ (buffer.getSample (1, 3), 1.0f);
    EXPECT_EQ (buffer.getSample (2, 3), 3.0f);
}

TEST (ChannelOps, SoftClipIsTanhOfNineTenths)
{
    float samples[] = { 0.0f, 0.5f, -0.5f, 1.0f, 10.0f, -1000.0f };
    ChannelOps::softClip (samples, 6);
    EXPECT_EQ (samples[0], 0.0f);
    EXPECT_FLOAT_EQ (samples[1], std::tanh (0.45f));
    EXPECT_FLOAT_EQ (samples[2], -std::tanh (0.45f));
    EXPECT_FLOAT_EQ (samples[3], std::tanh (0.9f));
    // 0.9 * 10 = 9, and tanh (9) is so near 1 that it rounds to 1 as a float.
    EXPECT_FLOAT_EQ (samples[4], 1.0f);
    EXPECT_FLOAT_EQ (samples[5], -1.0f);
}

TEST (ChannelOps, PeakIsTheLargestMagnitude)
{
    const float samples[] = { 0.1f, -0.7f, 0.3f };
    EXPECT_FLOAT_EQ (ChannelOps::peakOf (samples, 3), 0.7f);
    EXPECT_EQ (ChannelOps::peakOf (samples, 0), 0.0f);
}
