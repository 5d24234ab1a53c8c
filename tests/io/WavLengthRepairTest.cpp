#include "ModelTestFiles.h"
#include "SignalSupport.h"
#include "io/WavChunks.h"
#include "io/WavLengthRepair.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
constexpr juce::int64 headerBytes = 104;   // the framework writer's header of a 24-bit take, up to its data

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

// Sets the size field at the position, as a writer cut off before it
// updated its header would have left it.
void setSizeField (const juce::File& file, juce::int64 position, juce::uint32 value)
{
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.setPosition (position));
    ASSERT_TRUE (stream.writeInt (static_cast<int> (value)));
}

// Grows a file to the length without writing: the new bytes are a hole
// that reads as zeros. False where the file system cannot.
bool growSparse (const juce::File& file, juce::int64 length)
{
    std::error_code error;
    std::filesystem::resize_file (std::filesystem::path (file.getFullPathName().toStdString()),
                                  static_cast<std::uintmax_t> (length), error);
    return ! error && file.getSize() == length;
}

// The chunk identifiers in order, and the data chunk's declared size.
std::pair<juce::StringArray, std::uint64_t> chunksOf (const juce::File& file)
{
    dsp::WavChunks::FileSource source (file.getFullPathName().toStdString());
    dsp::WavChunks chunks (source);
    juce::StringArray ids { juce::String (chunks.formId().data(), 4) };
    std::uint64_t dataBytes = 0;
    while (const auto chunk = chunks.next())
    {
        ids.add (juce::String (chunk->id.data(), 4));
        if (chunk->is ("data"))
        {
            dataBytes = chunk->declaredBytes;
            break;
        }
    }
    return { ids, dataBytes };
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
        { 1, 3 * 301, 301 },     // odd data: a pad byte is appended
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

// A take cut off by a crash: its header claims fewer frames than it holds
// (none, before the writer first updated it). Every whole frame is kept.
TEST (WavLengthRepair, HeaderClaimingTooLittleIsMadeToClaimEverything)
{
    const TestSupport::ScratchFolder scratch;
    const auto original = TestSupport::sine (2, 1000, 440.0f, 0.5f);
    for (const juce::int64 declaredFrames : { 0, 400 })
    {
        SCOPED_TRACE (declaredFrames);
        const auto file = writeCutTake (scratch.file ("take.wav"), 2, 1000, 6 * 900 + 5);
        setSizeField (file, headerBytes - 4, static_cast<juce::uint32> (declaredFrames * 6));
        setSizeField (file, 4, static_cast<juce::uint32> (headerBytes - 8 + declaredFrames * 6));

        const auto before = WavLengthRepair::measure (file);
        ASSERT_TRUE (before.has_value());
        EXPECT_EQ (before->declaredFrames, declaredFrames);
        EXPECT_EQ (before->heldFrames, 900);
        EXPECT_EQ (before->sampleRate, 48000.0);
        EXPECT_TRUE (before->hasRecorderLayout);

        EXPECT_EQ (WavLengthRepair::repair (file), 900);
        const auto repaired = TestSupport::readWav (file);
        ASSERT_EQ (repaired.audio.getNumSamples(), 900);
        for (int i = 0; i < 900; ++i)
            ASSERT_NEAR (repaired.audio.getSample (1, i), original.getSample (1, i), 1.0f / 4194304.0f) << i;
        EXPECT_EQ (file.getSize(), headerBytes + 6 * 900);
        EXPECT_EQ (WavLengthRepair::measure (file)->declaredFrames, 900);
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
    EXPECT_FALSE (WavLengthRepair::measure (file).has_value());
    EXPECT_EQ (WavLengthRepair::repair (scratch.file ("missing.wav")), -1);
    EXPECT_EQ (file.getSize(), 30) << "untouched";
}

// About four hours of 24-bit stereo at 48 kHz pass 4 GiB, where 32-bit
// sizes end. Past it the repair writes RF64: its ds64 chunk takes the place
// of the JUNK chunk the writer put first, and holds the 64-bit sizes. The
// file is a sparse one, so nothing near 4 GiB is written.
TEST (WavLengthRepair, TakePast4GiBBecomesRf64)
{
    const TestSupport::ScratchFolder scratch;
    const auto file = writeCutTake (scratch.file ("long.wav"), 2, 1000, 6 * 1000);
    constexpr juce::int64 frames = (1ll << 32) / 6 + 1000;
    if (! growSparse (file, headerBytes + 6 * frames + 5))
        GTEST_SKIP() << "no sparse files here";

    EXPECT_EQ (WavLengthRepair::measure (file)->declaredFrames, 1000);
    EXPECT_EQ (WavLengthRepair::repair (file), frames);
    EXPECT_EQ (file.getSize(), headerBytes + 6 * frames);
    EXPECT_EQ (chunksOf (file), std::make_pair (juce::StringArray { "RF64", "ds64", "JUNK", "fmt ", "data" },
                                                static_cast<std::uint64_t> (6 * frames)));

    // The framework's reader, which knows RF64, reads it whole.
    const auto readBack = [&file]
    {
        const std::unique_ptr<juce::AudioFormatReader> reader (
            juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));
        return reader != nullptr ? reader->lengthInSamples : -1;
    };
    EXPECT_EQ (readBack(), frames);
    const auto original = TestSupport::sine (2, 1000, 440.0f, 0.5f);
    juce::AudioBuffer<float> start (2, 1000);
    {
        const std::unique_ptr<juce::AudioFormatReader> reader (
            juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));
        ASSERT_NE (reader, nullptr);
        reader->read (&start, 0, 1000, 0, true, true);
    }
    for (int i = 0; i < 1000; ++i)
        ASSERT_NEAR (start.getSample (0, i), original.getSample (0, i), 1.0f / 4194304.0f) << i;

    // Cut off again further on: the ds64 chunk follows.
    const auto further = frames + 48000;
    ASSERT_TRUE (growSparse (file, headerBytes + 6 * further + 2));
    EXPECT_EQ (WavLengthRepair::measure (file)->declaredFrames, frames);
    EXPECT_TRUE (WavLengthRepair::measure (file)->hasRecorderLayout);
    EXPECT_EQ (WavLengthRepair::repair (file), further);
    EXPECT_EQ (readBack(), further);
    EXPECT_EQ (chunksOf (file).second, static_cast<std::uint64_t> (6 * further));
}

// A file past 4 GiB without room for the 64-bit sizes cannot be made
// valid; it is left exactly as it was.
TEST (WavLengthRepair, FilePast4GiBWithoutRoomForRf64IsLeftAlone)
{
    const TestSupport::ScratchFolder scratch;
    const auto file = scratch.file ("tight.wav");
    ModelTestFiles::writeFile (file.getFullPathName().toStdString(),
                               ModelTestFiles::WavBytes().format (1, 2, 48000, 16).data ("abcd").bytes());
    const auto length = (1ll << 32) + 4000;
    if (! growSparse (file, length))
        GTEST_SKIP() << "no sparse files here";

    const auto header = [&file]
    {
        juce::MemoryBlock bytes;
        file.createInputStream()->readIntoMemoryBlock (bytes, 64);
        return bytes;
    };
    const auto before = header();
    EXPECT_EQ (WavLengthRepair::repair (file), -1);
    EXPECT_EQ (file.getSize(), length);
    EXPECT_EQ (header(), before);
}
