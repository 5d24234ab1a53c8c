#include "io/WavWriter.h"

#include "ModelTestFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using Encoding = WavWriter::Encoding;

// A signal past full scale in both directions, with the values a
// conversion to PCM has to get right: full scale exactly, beyond it, and
// numbers that are not finite.
juce::AudioBuffer<float> testSignal (int numChannels, int numFrames)
{
    juce::AudioBuffer<float> audio (numChannels, numFrames);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numFrames; ++i)
            audio.setSample (channel, i, 1.3f * std::sin (0.01f * static_cast<float> (i * (channel + 1))));
    const float specials[] = { 1.0f, -1.0f, 1.5f, -1.5f, 0.5f / 8388608.0f, -0.0f,
                               std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN() };
    for (int i = 0; i < static_cast<int> (std::size (specials)); ++i)
        audio.setSample (0, i, specials[i]);
    return audio;
}

std::string asString (const juce::MemoryBlock& block)
{
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

// Writes the signal in blocks of varied sizes, the header updated between
// them as a recording's writer thread updates it.
std::string writtenByWavWriter (const WavWriter::Format& format, WavWriter::Layout layout,
                                const juce::AudioBuffer<float>& audio, std::initializer_list<int> blocks)
{
    juce::MemoryBlock bytes;
    {
        WavWriter writer (std::make_unique<juce::MemoryOutputStream> (bytes, false), format, layout);
        int start = 0;
        for (const auto numFrames : blocks)
        {
            const float* channels[64] {};
            for (int channel = 0; channel < audio.getNumChannels(); ++channel)
                channels[channel] = audio.getReadPointer (channel, start);
            EXPECT_TRUE (writer.write (channels, numFrames));
            EXPECT_TRUE (writer.updateHeader());
            start += numFrames;
        }
        EXPECT_EQ (writer.getFramesWritten(), start);
    }
    return asString (bytes);
}

std::string writtenByTheFramework (const WavWriter::Format& format, const juce::AudioBuffer<float>& audio,
                                   std::initializer_list<int> blocks)
{
    juce::MemoryBlock bytes;
    {
        auto stream = std::make_unique<juce::MemoryOutputStream> (bytes, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            stream.get(), format.sampleRate, static_cast<unsigned int> (format.numChannels), format.bitsPerSample, {}, 0));
        if (writer == nullptr)
            return {};
        stream.release();
        int start = 0;
        for (const auto numFrames : blocks)
        {
            writer->writeFromAudioSampleBuffer (audio, start, numFrames);
            writer->flush();
            start += numFrames;
        }
    }
    return asString (bytes);
}

std::unique_ptr<juce::AudioFormatReader> frameworkReaderOf (const std::string& bytes)
{
    return std::unique_ptr<juce::AudioFormatReader> (juce::WavAudioFormat().createReaderFor (
        std::make_unique<juce::MemoryInputStream> (bytes.data(), bytes.size(), true).release(), true));
}

// A disk that fills up: bytes it holds can be rewritten (a header), but it
// takes no more than it has room for.
class SmallDiskStream final : public juce::OutputStream
{
public:
    explicit SmallDiskStream (size_t roomBytes, juce::MemoryBlock& contents) : room (roomBytes), bytes (contents) {}

    bool write (const void* data, size_t numBytes) override
    {
        if (position + numBytes > room)
            return false;
        if (position + numBytes > bytes.getSize())
            bytes.setSize (position + numBytes, true);
        std::memcpy (static_cast<char*> (bytes.getData()) + position, data, numBytes);
        position += numBytes;
        return true;
    }
    bool setPosition (juce::int64 newPosition) override
    {
        position = static_cast<size_t> (juce::jlimit<juce::int64> (0, static_cast<juce::int64> (bytes.getSize()), newPosition));
        return true;
    }
    juce::int64 getPosition() override { return static_cast<juce::int64> (position); }
    void flush() override {}

private:
    size_t room = 0, position = 0;
    juce::MemoryBlock& bytes;
};
} // namespace

// Every format written, as the framework's own reader reads it back: its
// format, its length and its samples (PCM to within a step, clipped at full
// scale). Where the framework's writer writes the format too (the
// recorder, the render and the app wrote through it), the bytes are the
// same, however the frames come in.
TEST (WavWriter, FormatsReadBackAsWrittenAndAsTheFrameworkWritesThem)
{
    struct Case
    {
        const char* name;
        WavWriter::Format format;
        bool frameworkWritesIt;
    };
    const Case cases[] = {
        { "a recording: stereo 24-bit PCM", { 2, 44100.0, 24, Encoding::pcm }, true },
        { "mono 24-bit PCM, odd data", { 1, 48000.0, 24, Encoding::pcm }, true },
        { "a render: mono float", { 1, 48000.0, 32, Encoding::ieeeFloat }, true },
        { "stereo float", { 2, 96000.0, 32, Encoding::ieeeFloat }, true },
        { "16-bit LCR", { 3, 22050.0, 16, Encoding::pcm }, true },
        { "quadraphonic 24-bit", { 4, 32000.0, 24, Encoding::pcm }, true },
        { "5.0 float", { 5, 48000.0, 32, Encoding::ieeeFloat }, true },
        { "5.1 16-bit", { 6, 44100.0, 16, Encoding::pcm }, true },
        { "7.0 24-bit", { 7, 88200.0, 24, Encoding::pcm }, true },
        { "7.1 float", { 8, 192000.0, 32, Encoding::ieeeFloat }, true },
        { "ten channels of 16-bit PCM", { 10, 8000.0, 16, Encoding::pcm }, true },
        { "mono 32-bit PCM", { 1, 48000.0, 32, Encoding::pcm }, false },
    };
    constexpr int numFrames = 20001;   // odd, and past a chunk of the writer's
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (WavWriter::canWrite (c.format));
        const auto audio = testSignal (c.format.numChannels, numFrames);
        const auto bytes = writtenByWavWriter (c.format, WavWriter::Layout::growable, audio, { 1, 9000, 11000 });

        const auto reader = frameworkReaderOf (bytes);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (static_cast<int> (reader->numChannels), c.format.numChannels);
        EXPECT_EQ (reader->sampleRate, c.format.sampleRate);
        EXPECT_EQ (static_cast<int> (reader->bitsPerSample), c.format.bitsPerSample);
        EXPECT_EQ (reader->usesFloatingPointData, c.format.encoding == Encoding::ieeeFloat);
        ASSERT_EQ (reader->lengthInSamples, numFrames);
        juce::AudioBuffer<float> readBack (c.format.numChannels, numFrames);
        ASSERT_TRUE (reader->read (&readBack, 0, numFrames, 0, true, true));

        const auto step = c.format.encoding == Encoding::pcm ? std::ldexp (1.0f, 1 - c.format.bitsPerSample) : 0.0f;
        for (int channel = 0; channel < c.format.numChannels; ++channel)
            for (int i = 0; i < numFrames; ++i)
            {
                const auto written = audio.getSample (channel, i), read = readBack.getSample (channel, i);
                if (std::isnan (written))
                    EXPECT_TRUE (c.format.encoding == Encoding::pcm || std::isnan (read)) << i;
                else if (c.format.encoding == Encoding::ieeeFloat)
                    ASSERT_EQ (read, written) << channel << ", " << i;
                else
                    ASSERT_NEAR (read, juce::jlimit (-1.0f, 1.0f, written), step) << channel << ", " << i;
            }

        if (c.frameworkWritesIt)
        {
            EXPECT_TRUE (bytes == writtenByTheFramework (c.format, audio, { 1, 9000, 11000 }));
        }
    }
}

// The layout the design scripts write a body image in, checked against a
// file assembled field by field; data of odd size gets its pad byte.
TEST (WavWriter, TheCompactLayoutHoldsFmtFactAndDataOnly)
{
    using namespace ModelTestFiles;
    juce::AudioBuffer<float> audio (1, 3);
    audio.setSample (0, 0, 1.0f);
    audio.setSample (0, 1, -0.5f);
    audio.setSample (0, 2, 0.25f);

    struct Case
    {
        const char* name;
        WavWriter::Format format;
        std::string expected;
    };
    const Case cases[] = {
        { "a body image: mono float", { 1, 48000.0, 32, Encoding::ieeeFloat },
          WavBytes().format (3, 1, 48000, 32).fact (3).data (leFloat (1.0f) + leFloat (-0.5f) + leFloat (0.25f)).bytes() },
        { "mono 24-bit PCM", { 1, 44100.0, 24, Encoding::pcm },
          WavBytes().format (1, 1, 44100, 24).fact (3).data (le24 (8388607) + le24 (-4194304) + le24 (2097152)).bytes() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (writtenByWavWriter (c.format, WavWriter::Layout::compact, audio, { 2, 1 }), c.expected);
    }
}

// A recording's header is kept up to date while it grows: cut off after
// an update, the file is a valid WAV file of the frames written so far.
TEST (WavWriter, AnUpdatedHeaderDeclaresTheFramesWrittenSoFar)
{
    const WavWriter::Format format { 1, 48000.0, 24, Encoding::pcm };
    const auto audio = testSignal (1, 1001);
    const float* channels[] = { audio.getReadPointer (0) };

    auto stream = std::make_unique<juce::MemoryOutputStream>();
    const auto& written = *stream;   // observed, owned by the writer
    WavWriter writer (std::move (stream), format, WavWriter::Layout::growable);
    ASSERT_TRUE (writer.write (channels, 1001));
    ASSERT_TRUE (writer.updateHeader());

    const std::string cutOff (static_cast<const char*> (written.getData()), written.getDataSize());
    EXPECT_EQ (cutOff.size(), 104u + 3 * 1001 + 1);   // the header, the data and its pad byte
    const auto reader = frameworkReaderOf (cutOff);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 1001);
}

// A disk that fills up mid-file: the write that did not fit fails, nothing
// more is written, and the header claims only the frames before it.
TEST (WavWriter, AFailedWriteLeavesAFileOfTheFramesBeforeIt)
{
    const WavWriter::Format format { 2, 44100.0, 24, Encoding::pcm };
    const auto audio = testSignal (2, 300);
    const float* channels[] = { audio.getReadPointer (0), audio.getReadPointer (1) };

    juce::MemoryBlock bytes;
    {
        WavWriter writer (std::make_unique<SmallDiskStream> (104 + 6 * 250, bytes), format, WavWriter::Layout::growable);
        EXPECT_TRUE (writer.write (channels, 200));
        EXPECT_FALSE (writer.write (channels, 100));
        EXPECT_FALSE (writer.write (channels, 1));
        EXPECT_EQ (writer.getFramesWritten(), 200);
    }
    const auto reader = frameworkReaderOf (asString (bytes));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 200);
    EXPECT_EQ (bytes.getSize(), 104u + 6 * 200);
}

TEST (WavWriter, WritesTheFormatsAWavFileHoldsExactly)
{
    struct Case
    {
        WavWriter::Format format;
        bool written;
    };
    const Case cases[] = {
        { { 1, 48000.0, 16, Encoding::pcm }, true },
        { { 1, 48000.0, 24, Encoding::pcm }, true },
        { { 1, 48000.0, 32, Encoding::pcm }, true },
        { { 1, 48000.0, 32, Encoding::ieeeFloat }, true },
        { { 1, 48000.0, 8, Encoding::pcm }, false },        // unsigned, and not needed
        { { 1, 48000.0, 64, Encoding::ieeeFloat }, false },
        { { 1, 48000.0, 16, Encoding::ieeeFloat }, false },
        { { 0, 48000.0, 16, Encoding::pcm }, false },
        { { 16383, 8000.0, 32, Encoding::ieeeFloat }, true },
        { { 16384, 8000.0, 32, Encoding::ieeeFloat }, false },   // a frame past 65535 bytes
        { { 1, 0.0, 16, Encoding::pcm }, false },
        { { 1, 0.5, 16, Encoding::pcm }, false },
        { { 2, 768000.0, 32, Encoding::ieeeFloat }, true },
        { { 8, 67108864.0, 32, Encoding::ieeeFloat }, false },  // 2 GiB a second
    };
    for (const auto& c : cases)
        EXPECT_EQ (WavWriter::canWrite (c.format), c.written)
            << c.format.numChannels << " x " << c.format.bitsPerSample << " bits at " << c.format.sampleRate;
}
