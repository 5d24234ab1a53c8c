/*
 * Checks how a format chunk is read from a WAV file and how its fields then turn sample bytes into
 * floats. The files are built in memory and walked chunk by chunk until "fmt " is found, and the
 * chunk is then read through the same walker. The decoding test skips the file and sets the fields
 * by hand.
 */
#include "io/WavFormatChunk.h"

#include "ModelTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>

using dsp::WavChunks;
using dsp::WavFormatChunk;
using ModelTestFiles::le16;
using ModelTestFiles::le32;
using ModelTestFiles::WavBytes;

namespace
{
// Serves a string as a file, with reads cut at its end, so that a file can be shortened by a
// single byte.
class Bytes : public WavChunks::Source
{
public:
    explicit Bytes (std::string fileBytes) : bytes (std::move (fileBytes)) {}

    std::uint64_t length() override { return bytes.size(); }

    std::size_t readAt (std::uint64_t position, void* destination, std::size_t numBytes) override
    {
        if (position >= bytes.size())
            return 0;
        const auto count = std::min<std::size_t> (numBytes, bytes.size() - static_cast<std::size_t> (position));
        std::memcpy (destination, bytes.data() + position, count);
        return count;
    }

private:
    std::string bytes;
};

// The "fmt " chunk of a file, as the readers find it.
std::optional<WavFormatChunk> formatOf (const std::string& file)
{
    Bytes source (file);
    WavChunks chunks (source);
    while (const auto chunk = chunks.next())
        if (chunk->is ("fmt "))
            return WavFormatChunk::read (chunks, *chunk);
    return std::nullopt;
}
} // namespace

// The fields of plain and extensible chunks, as the writers of the formats
// the program reads lay them out; what a chunk is too short to hold is 0.
TEST (WavFormatChunk, ReadsTheFieldsOfPlainAndExtensibleChunks)
{
    struct Case
    {
        const char* name;
        std::string file;
        WavFormatChunk expected;
    };
    const std::string guidTail ("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    // The expected values are declared size, tag, channels, rate, block size, bits, extension size
    // and sub-format. Block size is channels times bytes per sample, so six channels of 16 bits
    // give 12. The short extensible chunk has 16 + 2 + 2 + 4 = 24 bytes and ends where the
    // sub-format would start, so that field is 0 although 22 extension bytes are declared. The
    // rate -65536 is stored in 32 bits and read back unsigned as 4294901760.
    const Case cases[] = {
        { "mono 16-bit PCM", WavBytes().format (1, 1, 44100, 16).bytes(), { 16, 1, 1, 44100, 2, 16, 0, 0 } },
        { "stereo float", WavBytes().format (3, 2, 48000, 32).bytes(), { 16, 3, 2, 48000, 8, 32, 0, 0 } },
        { "plain with an empty extension", WavBytes().format (1, 2, 96000, 24, le16 (0)).bytes(), { 18, 1, 2, 96000, 6, 24, 0, 0 } },
        { "extensible 24-bit PCM", WavBytes().extensibleFormat (1, 48000, 24).bytes(), { 40, 0xFFFE, 1, 48000, 3, 24, 22, 1 } },
        { "extensible float", WavBytes().extensibleFormat (3, 8000, 32).bytes(), { 40, 0xFFFE, 1, 8000, 4, 32, 22, 3 } },
        { "extensible, too short to name its encoding",
          WavBytes().format (0xFFFE, 6, 44100, 16, le16 (22) + le16 (16) + le32 (0x3F)).bytes(),
          { 24, 0xFFFE, 6, 44100, 12, 16, 22, 0 } },
        { "A-law", WavBytes().format (6, 1, 8000, 8).bytes(), { 16, 6, 1, 8000, 1, 8, 0, 0 } },
        { "a rate past 2^31", WavBytes().format (3, 1, -65536, 32).bytes(), { 16, 3, 1, 4294901760u, 4, 32, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto format = formatOf (c.file);
        ASSERT_TRUE (format.has_value());
        EXPECT_EQ (format->declaredBytes, c.expected.declaredBytes);
        EXPECT_EQ (format->formatTag, c.expected.formatTag);
        EXPECT_EQ (format->channels, c.expected.channels);
        EXPECT_EQ (format->sampleRate, c.expected.sampleRate);
        EXPECT_EQ (format->blockAlign, c.expected.blockAlign);
        EXPECT_EQ (format->bitsPerSample, c.expected.bitsPerSample);
        EXPECT_EQ (format->extensionBytes, c.expected.extensionBytes);
        EXPECT_EQ (format->subFormat, c.expected.subFormat);
        // The encoding is the tag itself, unless the tag is 0xFFFE, in which case the sub-format
        // gives it.
        EXPECT_EQ (format->encoding(), c.expected.formatTag == 0xFFFE ? c.expected.subFormat : c.expected.formatTag);
    }
}

// A chunk that declares less than a format, or more than the file holds
// of the fields, reads as none.
TEST (WavFormatChunk, AChunkShortOfItsFieldsReadsAsNone)
{
    // Two fields of two bytes make a chunk of 4 bytes, well short of the 16 that a plain format
    // needs.
    EXPECT_FALSE (formatOf (WavBytes().chunk ("fmt ", le16 (1) + le16 (1)).bytes()).has_value());
    const auto plain = WavBytes().format (1, 1, 44100, 16).bytes();
    // The chunk still declares 16 bytes, but the last byte of the bits field is missing.
    EXPECT_FALSE (formatOf (plain.substr (0, plain.size() - 1)).has_value());
    const auto extensible = WavBytes().extensibleFormat (1, 48000, 24).bytes();
    // 30 of the 40 declared bytes remain. The cut falls inside the sub-format, which starts at
    // offset 24.
    EXPECT_FALSE (formatOf (extensible.substr (0, extensible.size() - 10)).has_value());
}

// Every encoding read exactly, at its extremes and in between.
TEST (WavFormatChunk, DecodesEveryEncodingReadExactly)
{
    const auto floatBytes = [] (float value) { return ModelTestFiles::leFloat (value); };
    // Copies the value in the machine's own byte order, which matches the file's order on a
    // little-endian machine.
    const auto doubleBytes = [] (double value)
    {
        std::string bytes (8, '\0');
        std::memcpy (bytes.data(), &value, 8);
        return bytes;
    };
    struct Case
    {
        const char* name;
        std::uint16_t tag, bits;
        std::string sample;
        float expected;
    };
    // Integer samples are divided by half their range: 0x2000 is 8192, and 8192 / 32768 = 0.25.
    // Eight-bit samples are unsigned with silence at 128, so 255 gives 127 / 128. Float samples
    // pass unchanged, and 1.5 is not clipped to full scale.
    const Case cases[] = {
        { "8-bit PCM, unsigned: the lowest", 1, 8, std::string (1, '\x00'), -1.0f },
        { "8-bit PCM: silence", 1, 8, std::string (1, '\x80'), 0.0f },
        { "8-bit PCM: the highest", 1, 8, std::string (1, '\xFF'), 127.0f / 128.0f },
        { "16-bit PCM: the lowest", 1, 16, le16 (0x8000), -1.0f },
        { "16-bit PCM: a quarter", 1, 16, le16 (0x2000), 0.25f },
        { "24-bit PCM: the lowest", 1, 24, ModelTestFiles::le24 (-8388608), -1.0f },
        { "24-bit PCM: the highest", 1, 24, ModelTestFiles::le24 (8388607), 8388607.0f / 8388608.0f },
        { "24-bit PCM: minus one step", 1, 24, ModelTestFiles::le24 (-1), -1.0f / 8388608.0f },
        { "32-bit PCM: the lowest", 1, 32, le32 (0x80000000u), -1.0f },
        { "32-bit PCM: a half", 1, 32, le32 (0x40000000u), 0.5f },
        { "32-bit float, past full scale", 3, 32, floatBytes (1.5f), 1.5f },
        { "64-bit float", 3, 64, doubleBytes (-0.125), -0.125f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        WavFormatChunk format;
        format.formatTag = c.tag;
        format.bitsPerSample = c.bits;
        // The comparison is exact on purpose: the expected values fit a float without rounding,
        // even 8388607 / 8388608 with its 23 significant bits.
        EXPECT_EQ (format.decode (reinterpret_cast<const unsigned char*> (c.sample.data())), c.expected);

        // The same in an extensible chunk, which names it by its sub-format.
        format.formatTag = WavFormatChunk::tagExtensible;
        format.subFormat = c.tag;
        EXPECT_EQ (format.decode (reinterpret_cast<const unsigned char*> (c.sample.data())), c.expected);
    }
}
