#include "TestSupport.h"
#include "recorder/WavLengthRepair.h"

#include <gtest/gtest.h>

namespace
{
// A 24-bit WAV as the recorder writes it, cut after the given number of
// data bytes, with a header that still claims the whole take.
juce::File writeCutTake (const juce::File& file, int channels, int frames, juce::int64 keptDataBytes)
{
    TestSupport::writeWav (file, TestSupport::sine (channels, frames, 440.0f, 0.5f), 48000.0, 24);
    const auto dataStart = file.getSize() - frames * channels * 3;
    juce::FileOutputStream stream (file);
    stream.setPosition (dataStart + keptDataBytes);
    stream.truncate();
    return file;
}
} // namespace

TEST (WavLengthRepair, HeaderFollowsTheWholeFramesOnDisk)
{
    struct Case
    {
        int channels;
        juce::int64 keptDataBytes;
        juce::int64 frames;
    };
    const Case cases[] = {
        { 2, 6 * 500, 500 },     // whole frames
        { 2, 6 * 500 + 4, 500 }, // a partial frame is cut off
        { 1, 3 * 301, 300 },     // odd data: the last frame gives way to the pad byte
        { 1, 3 * 301 + 1, 301 }, // odd data with a byte to spare for the pad
        { 2, 0, 0 },
    };

    const TestSupport::ScratchFolder scratch;
    const auto original = TestSupport::sine (2, 1000, 440.0f, 0.5f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.channels) + " channel(s), " + juce::String (c.keptDataBytes) + " bytes");
        const auto file = writeCutTake (scratch.file ("take.wav"), c.channels, 1000, c.keptDataBytes);
        EXPECT_EQ (WavLengthRepair::repair (file), c.frames);

        const auto repaired = TestSupport::readWav (file);
        ASSERT_EQ (repaired.audio.getNumChannels(), c.channels);
        ASSERT_EQ (repaired.audio.getNumSamples(), c.frames);
        for (int i = 0; i < repaired.audio.getNumSamples(); ++i)
            ASSERT_NEAR (repaired.audio.getSample (0, i), original.getSample (0, i), 1.0f / 4194304.0f) << i;
        EXPECT_EQ (file.getSize() % 2, 0) << "a RIFF file has an even length";
    }
}

TEST (WavLengthRepair, RefusesAFileWithoutACompleteHeader)
{
    const TestSupport::ScratchFolder scratch;
    const auto file = scratch.file ("cut.wav");
    TestSupport::writeWav (file, TestSupport::sine (2, 100, 440.0f, 0.5f), 48000.0, 24);
    juce::FileOutputStream stream (file);
    stream.setPosition (30);
    stream.truncate();
    stream.flush();
    EXPECT_EQ (WavLengthRepair::repair (file), -1);
    EXPECT_EQ (WavLengthRepair::repair (scratch.file ("missing.wav")), -1);
}
