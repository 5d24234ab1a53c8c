/*
 * Builds small WAV files byte by byte, opens them with WavInputFile and compares what it reads or
 * the reason it gives for refusing. The files fall into three groups: those read in full, those
 * whose data chunk promises more than is there, and those refused. WavBytes puts the chunks
 * together in the order of the calls, and cases that need a broken layout add raw bytes by hand.
 * The fixture writes every case under one name in its scratch folder, so each reader is finished
 * with before the next file is written.
 */
#include "ModelTestFiles.h"
#include "TestSupport.h"
#include "ToolError.h"
#include "WavInputFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using ModelTestFiles::le16;
using ModelTestFiles::le24;
using ModelTestFiles::le32;
using ModelTestFiles::leFloat;
using ModelTestFiles::WavBytes;

namespace
{
// The cast keeps the bit pattern of a negative sample: -8192 becomes 57344, or 0xE000, which is
// how 16-bit PCM stores it.
std::string pcm16 (std::initializer_list<std::int16_t> values)
{
    std::string bytes;
    for (const auto value : values)
        bytes += le16 (static_cast<std::uint16_t> (value));
    return bytes;
}

std::string float64 (double value)
{
    // Copies the double as it lies in memory, so the test counts on a little-endian machine, the
    // byte order of a RIFF file.
    std::string bytes (8, '\0');
    std::memcpy (bytes.data(), &value, 8);
    return bytes;
}

class WavInput : public ::testing::Test
{
protected:
    // Returns the same path each time; a later call takes the place of the earlier file.
    juce::File write (const std::string& bytes)
    {
        const auto file = scratch.file ("input.wav");
        ModelTestFiles::writeFile (file.getFullPathName().toStdString(), bytes);
        return file;
    }

    // Every frame of the file, channel by channel.
    static std::vector<std::vector<float>> readAll (WavInputFile& input)
    {
        // Sized for the whole file, so one read is enough. That suits the few frames used here,
        // and the reader should be freshly opened, so that it starts at the first frame.
        juce::AudioBuffer<float> buffer (input.getNumChannels(), static_cast<int> (input.getLengthInFrames()));
        input.readNext (buffer, buffer.getNumSamples());
        std::vector<std::vector<float>> channels;
        // The two pointers mark the start and end of a channel, and the vector copies what lies
        // between them, so the result outlives the buffer.
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            channels.emplace_back (buffer.getReadPointer (channel), buffer.getReadPointer (channel) + buffer.getNumSamples());
        return channels;
    }

    TestSupport::ScratchFolder scratch;
};
} // namespace

TEST_F (WavInput, ReadsEveryEncodingAndUnusualButReadableLayouts)
{
    // Full scale is 32768, so these two samples read as 16384 / 32768 = 0.5 and -8192 / 32768 =
    // -0.25.
    const auto halfAndMinusQuarter = pcm16 ({ 16384, -8192 });
    const auto format16 = WavBytes().format (1, 1, 44100, 16);
    struct Case
    {
        const char* name;
        std::string file;
        std::vector<std::vector<float>> channels;
    };
    // The samples are fractions that a float holds exactly. In 8 bits the middle is 128, so 0xC0
    // gives (192 - 128) / 128 = 0.5. In the row with the small RIFF size, substr (12) drops the
    // second file's RIFF header, so its data chunk lies past the size the first header states. The
    // partial frame is "xy": stereo 16-bit frames take 4 bytes, so 6 bytes hold one frame and the
    // rest is ignored.
    const Case cases[] = {
        { "8-bit PCM is unsigned", WavBytes().format (1, 1, 44100, 8).data ("\xC0\x40\x80").bytes(), { { 0.5f, -0.5f, 0.0f } } },
        { "16-bit PCM under a RIFF size that is too small", format16.bytes() + WavBytes().data (halfAndMinusQuarter).bytes().substr (12), { { 0.5f, -0.25f } } },
        { "24-bit PCM", WavBytes().format (1, 1, 44100, 24).data (le24 (-8388608) + le24 (4194304)).bytes(), { { -1.0f, 0.5f } } },
        { "32-bit PCM", WavBytes().format (1, 1, 44100, 32).data (le32 (1u << 30)).bytes(), { { 0.5f } } },
        { "32-bit float", WavBytes().format (3, 1, 44100, 32).data (leFloat (0.75f)).bytes(), { { 0.75f } } },
        { "64-bit float", WavBytes().format (3, 1, 44100, 64).data (float64 (-0.125)).bytes(), { { -0.125f } } },
        { "stereo, interleaved", WavBytes().format (1, 2, 44100, 16).data (pcm16 ({ 16384, -16384, 8192, -8192 })).bytes(),
          { { 0.5f, 0.25f }, { -0.5f, -0.25f } } },
        { "three channels", WavBytes().format (1, 3, 44100, 16).data (pcm16 ({ 16384, -16384, 8192 })).bytes(),
          { { 0.5f }, { -0.5f }, { 0.25f } } },
        { "extensible PCM without fact", WavBytes().extensibleFormat (1, 44100, 16).data (halfAndMinusQuarter).bytes(),
          { { 0.5f, -0.25f } } },
        { "extensible float", WavBytes().extensibleFormat (3, 44100, 32).data (leFloat (0.25f)).bytes(), { { 0.25f } } },
        { "an empty chunk before data", WavBytes().format (1, 1, 44100, 16).chunk ("JUNK", "").data (halfAndMinusQuarter).bytes(),
          { { 0.5f, -0.25f } } },
        { "odd LIST chunk without its pad byte",
          WavBytes().format (1, 1, 44100, 16).bytes() + "LIST" + le32 (3) + "abc" + "data" + le32 (4) + halfAndMinusQuarter,
          { { 0.5f, -0.25f } } },
        { "odd chunk with its pad byte", WavBytes().chunk ("LIST", "abc").format (1, 1, 44100, 16).data (halfAndMinusQuarter).bytes(),
          { { 0.5f, -0.25f } } },
        { "data before fmt", WavBytes().data (halfAndMinusQuarter).format (1, 1, 44100, 16).bytes(), { { 0.5f, -0.25f } } },
        { "a partial frame at the end", WavBytes().format (1, 2, 44100, 16).data (pcm16 ({ 16384, -16384 }) + "xy").bytes(),
          { { 0.5f }, { -0.5f } } },
        { "chunks after data", WavBytes().format (1, 1, 44100, 16).data (halfAndMinusQuarter).chunk ("LIST", "info").bytes(),
          { { 0.5f, -0.25f } } },
    };

    for (const auto& c : cases)
    {
        // Puts the row's name into any failure below, including those raised in the helpers.
        SCOPED_TRACE (c.name);
        WavInputFile input (write (c.file));
        EXPECT_EQ (input.getSampleRate(), 44100.0);
        // Holds for the partial frame too: leftover bytes are not a truncated file, as the chunk
        // is as long as it says.
        EXPECT_FALSE (input.isTruncated());
        // Compares the floats exactly, without a tolerance, and the number of channels and frames
        // with them.
        EXPECT_EQ (readAll (input), c.channels);
    }
}

TEST_F (WavInput, DataChunkLongerThanTheFileReadsWhatIsThereAndSaysSo)
{
    // Four bytes of audio follow in each case, two frames of 2 bytes. A declared 8 means 4 frames;
    // 0xFFFFFFFF is odd, and the division drops the half frame to give 2147483647.
    for (const auto declared : { 0xFFFFFFFFu, 8u, 0x7FFFFFF0u })
    {
        SCOPED_TRACE (declared);
        // The data header is written by hand, because its size has to differ from the bytes that
        // follow it.
        WavInputFile input (write (WavBytes().format (1, 1, 48000, 16).bytes() + "data" + le32 (declared) + pcm16 ({ 16384, 8192 })));
        EXPECT_EQ (input.getLengthInFrames(), 2);
        EXPECT_TRUE (input.isTruncated());
        EXPECT_EQ (input.getDeclaredFrames(), declared / 2);
        EXPECT_EQ (readAll (input), (std::vector<std::vector<float>> { { 0.5f, 0.25f } }));
    }
}

TEST_F (WavInput, RefusesWhatItCannotReadExactlyWithTheReason)
{
    // Four samples make 8 bytes, the size written by hand in the oversized fmt row.
    const auto someAudio = pcm16 ({ 1, 2, 3, 4 });
    struct Case
    {
        const char* name;
        std::string file;
        // Only a part of the message, so the wording around it may change.
        const char* reason;
    };
    // Most rows spoil one thing in a file that would otherwise be readable. In the oversized fmt
    // row, substr (20) skips the RIFF header and the fmt chunk's own name and size (12 + 8 bytes),
    // leaving the format fields to follow the false size. The block align row says 4 bytes a frame
    // where mono 16-bit needs 2. 65 channels is the first count past the limit of 64.
    const Case cases[] = {
        { "text", "this is not audio", "RIFF/WAVE header" },
        { "no data chunk", WavBytes().format (1, 1, 48000, 16).bytes(), "no data chunk" },
        { "no fmt chunk", WavBytes().data (someAudio).bytes(), "no fmt chunk" },
        { "empty data", WavBytes().format (1, 1, 48000, 16).data ("").bytes(), "no audio frames" },
        { "less than a frame", WavBytes().format (1, 2, 48000, 16).data ("ab").bytes(), "no audio frames" },
        { "fmt claiming 0xFFFFFFF0 bytes", "RIFF" + le32 (100) + "WAVE" + "fmt " + le32 (0xFFFFFFF0u)
                                                + WavBytes().format (1, 1, 48000, 16).bytes().substr (20) + "data" + le32 (8) + someAudio,
          "more than the file holds" },
        { "short fmt", WavBytes().chunk ("fmt ", le16 (1) + le16 (1)).data (someAudio).bytes(), "fewer than the 16" },
        { "16-bit float", WavBytes().format (3, 1, 48000, 16).data (someAudio).bytes(), "16-bit float is not supported" },
        { "12-bit header over 16-bit data", WavBytes().format (1, 1, 48000, 12, "").data (someAudio).bytes(), "12-bit PCM" },
        { "65535 bits", WavBytes().format (1, 1, 48000, 65535).data (someAudio).bytes(), "65535-bit PCM" },
        { "block align that lies", WavBytes().chunk ("fmt ", le16 (1) + le16 (1) + le32 (48000) + le32 (96000) + le16 (4) + le16 (16))
                                       .data (someAudio).bytes(), "inconsistent" },
        { "A-law", WavBytes().format (6, 1, 8000, 8).data (someAudio).bytes(), "not PCM or float" },
        { "65535 channels", WavBytes().format (1, 65535, 48000, 16).data (someAudio).bytes(), "65535 channels" },
        { "65 channels", WavBytes().format (1, 65, 48000, 16).data (someAudio).bytes(), "at most 64" },
        { "no channels", WavBytes().format (1, 0, 48000, 16).data (someAudio).bytes(), "no channels" },
        { "1 Hz", WavBytes().format (1, 1, 1, 16).data (someAudio).bytes(), "outside 8000 to 768000 Hz" },
        { "100 Hz", WavBytes().format (1, 1, 100, 16).data (someAudio).bytes(), "outside 8000 to 768000 Hz" },
        { "1 MHz", WavBytes().format (1, 1, 1000000, 16).data (someAudio).bytes(), "outside 8000 to 768000 Hz" },
    };

    for (const auto& c : cases)
    {
        try
        {
            // The constructor itself has to refuse; nothing is read here.
            WavInputFile input (write (c.file));
            // Records the failure without leaving the loop, so the remaining rows are still tried.
            ADD_FAILURE() << c.name << " was accepted";
        }
        catch (const ToolError& error)
        {
            // 1 marks a problem with the file, as opposed to the 2 of a usage error.
            EXPECT_EQ (error.exitCode(), 1) << c.name;
            EXPECT_NE (std::string (error.what()).find (c.reason), std::string::npos) << c.name << ": " << error.what();
        }
    }
}
