/*
 * Checks dsp::loadWav from the outside: WAV files are assembled byte by byte, written to disk and
 * loaded, then the result code, samples, sample rate and stderr text are compared with what is
 * expected. The fixture's load makes that round trip for the tests that have bytes to load, while
 * the missing-file test calls the loader itself. One table holds files that must load without a
 * message, another holds files that must be refused with a given code and text. A further test
 * covers data chunks that claim more bytes than the file has.
 */
#include "ModelTestFiles.h"
#include "SignalSupport.h"
#include "io/WavReader.h"

#include <gtest/gtest.h>

using dsp::WavLoadResult;
using ModelTestFiles::le16;
using ModelTestFiles::le24;
using ModelTestFiles::le32;
using ModelTestFiles::leFloat;
using ModelTestFiles::WavBytes;

namespace
{
// GoogleTest builds a new fixture object for each TEST_F, so the tests share no scratch member and
// can run in any order.
class WavReader : public ::testing::Test
{
protected:
    struct Loaded
    {
        WavLoadResult result;
        std::vector<float> samples;
        double sampleRate = 0.0;
        std::string errorText;
    };

    // Goes through a real file because the loader takes a path. Calls within one test reuse the
    // same file name, so a result has to be taken from the returned value, not from the file
    // afterwards.
    Loaded load (const std::string& bytes)
    {
        const auto path = scratch.file ("test.wav").getFullPathName().toStdString();
        ModelTestFiles::writeFile (path, bytes);
        Loaded loaded;
        // The capture encloses the loader call alone, so errorText holds what was printed during
        // loading. GoogleTest allows one stderr capture at a time, so each must be ended by
        // GetCapturedStderr before the next load starts.
        testing::internal::CaptureStderr();
        loaded.result = dsp::loadWav (path, loaded.samples, loaded.sampleRate);
        loaded.errorText = testing::internal::GetCapturedStderr();
        return loaded;
    }

    TestSupport::ScratchFolder scratch;
};

// Takes raw 16-bit patterns rather than signed numbers: 0x8000 stands for -32768 and loads as
// -1.0, 0xC000 for -16384 and loads as -0.5.
std::string pcm16 (std::initializer_list<std::uint16_t> values)
{
    std::string bytes;
    for (const auto value : values)
        bytes += le16 (value);
    return bytes;
}
} // namespace

TEST_F (WavReader, ConvertsEverySupportedFormat)
{
    struct Case
    {
        const char* name;
        std::string file;
        std::vector<float> samples;
    };
    // Integer samples are expected as value / 2^(bits - 1), for example 0x4000 = 16384 / 32768 =
    // 0.5. In the RF64 case substr (12) drops the 12-byte RIFF header to leave the fmt chunk. Its
    // ds64 chunk gives 4 data bytes, which is two samples; the trailing "more" would show up as
    // extra samples if the 0xFFFFFFFF in the data chunk were taken as the size.
    const Case cases[] = {
        { "16-bit", WavBytes().format (1, 1, 44100, 16).data (pcm16 ({ 0x8000, 0x7FFF, 0x0000, 0x4000 })).bytes(),
          { -1.0f, 32767.0f / 32768.0f, 0.0f, 0.5f } },
        { "24-bit", WavBytes().format (1, 1, 44100, 24).data (le24 (-8388608) + le24 (8388607) + le24 (-1)).bytes(),
          { -1.0f, 8388607.0f / 8388608.0f, -1.0f / 8388608.0f } },
        { "32-bit PCM", WavBytes().format (1, 1, 44100, 32).data (le32 (1u << 30) + le32 (0x80000000u) + le32 (0xFFFFFFFFu)).bytes(),
          { 0.5f, -1.0f, static_cast<float> (-1.0 / 2147483648.0) } },
        { "float", WavBytes().format (3, 1, 44100, 32).data (leFloat (0.25f) + leFloat (-1.5f)).bytes(), { 0.25f, -1.5f } },
        { "extensible PCM with fact", WavBytes().extensibleFormat (1, 44100, 16).fact (2).data (pcm16 ({ 0x4000, 0xC000 })).bytes(),
          { 0.5f, -0.5f } },
        { "extensible float with fact", WavBytes().extensibleFormat (3, 44100, 32).fact (1).data (leFloat (0.75f)).bytes(), { 0.75f } },
        // A fact chunk is only required for compressed formats.
        { "extensible 24-bit PCM without fact", WavBytes().extensibleFormat (1, 44100, 24).data (le24 (4194304)).bytes(), { 0.5f } },
        { "extensible float without fact", WavBytes().extensibleFormat (3, 44100, 32).data (leFloat (-0.25f)).bytes(), { -0.25f } },
        // An unknown chunk of odd size 5 is followed by a pad byte.
        { "odd chunk", WavBytes().chunk ("JUNK", "abcde").format (1, 1, 44100, 16).data (pcm16 ({ 0x4000 })).bytes(), { 0.5f } },
        { "fmt with 2 extra bytes", WavBytes().format (1, 1, 44100, 16, le16 (0)).data (pcm16 ({ 0x4000 })).bytes(), { 0.5f } },
        // Some writers leave the pad byte out; the chunk that follows is found all the same.
        { "odd chunk without its pad byte",
          WavBytes().format (1, 1, 44100, 16).bytes() + "LIST" + le32 (3) + "abc" + "data" + le32 (2) + pcm16 ({ 0x4000 }), { 0.5f } },
        // The 64-bit form: the data chunk's size is in the ds64 chunk first.
        { "RF64", "RF64" + le32 (0xFFFFFFFFu) + "WAVE" + "ds64" + le32 (28) + le32 (56) + le32 (0) + le32 (4) + le32 (0)
                      + le32 (2) + le32 (0) + le32 (0) + WavBytes().format (1, 1, 44100, 16).bytes().substr (12) + "data"
                      + le32 (0xFFFFFFFFu) + pcm16 ({ 0x4000, 0xC000 }) + "more",
          { 0.5f, -0.5f } },
        // Only whole samples; chunks after the data chunk are never read.
        { "partial sample and trailing chunk",
          WavBytes().format (1, 1, 44100, 16).data (pcm16 ({ 0x4000 }) + "x").chunk ("LIST", "whatever").bytes(), { 0.5f } },
        { "empty data", WavBytes().format (1, 1, 44100, 16).data ("").bytes(), {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto loaded = load (c.file);
        // A failed load ends the whole test here, since comparing samples would then mean little;
        // the trace names the case that stopped it.
        ASSERT_EQ (loaded.result, WavLoadResult::Success) << loaded.errorText;
        EXPECT_EQ (loaded.sampleRate, 44100.0);
        // Exact comparison works because the expected values in the table all fit a float without
        // rounding, even 8388607 / 8388608, which needs 24 significant bits.
        EXPECT_EQ (loaded.samples, c.samples);
        EXPECT_EQ (loaded.errorText, "");
    }

    // Kept out of the table because 2147483647 / 2^31 needs 31 significant bits and a float has
    // 24. Using at() makes an empty result throw, which fails the test, instead of reading past
    // the end.
    const auto largest = load (WavBytes().format (1, 1, 44100, 32).data (le32 (0x7FFFFFFFu)).bytes());
    EXPECT_NEAR (largest.samples.at (0), 1.0f, 1e-7f) << "2^31 - 1 rounds to the nearest float";
}

TEST_F (WavReader, RefusalsReturnTheirCodeAndText)
{
    // Has a fmt chunk but no data chunk, so it serves as the base for bad headers and, unchanged,
    // as the "no data chunk" case.
    const auto mono16 = WavBytes().format (1, 1, 44100, 16);
    struct Case
    {
        const char* name;
        std::string file;
        WavLoadResult result;
        std::string text;
    };
    // Texts are compared character for character, so rewording a message in the loader means
    // changing it here too. Several cases mark a boundary with the accepted files: 2 extra fmt
    // bytes load but 4 are refused, and extensible PCM loads without a fact chunk but format 2
    // does not. The JUNK chunk that claims 1000 bytes and holds 3 is refused with a code and no
    // text.
    const Case cases[] = {
        { "RIFX", mono16.bytes ("RIFX"), WavLoadResult::NotRiff,
          "Error: File does not start with expected RIFF chunk. GotRIFX instead.\n" },
        { "not WAVE", mono16.bytes ("RIFF", "AVI "), WavLoadResult::NotWave,
          "Error: File format is not expected 'WAVE'. Got 'AVI ' instead.\n" },
        { "stereo", WavBytes().format (1, 2, 44100, 16).data (pcm16 ({ 1, 2 })).bytes(), WavLoadResult::NotMono,
          "Require mono (using for IR loading)\n" },
        { "8-bit", WavBytes().format (1, 1, 44100, 8).data ("ab").bytes(), WavLoadResult::UnsupportedBitDepth,
          "Error: Unsupported bits per sample for PCM files: 8\n" },
        { "64-bit float", WavBytes().format (3, 1, 44100, 64).data (std::string (8, '\0')).bytes(),
          WavLoadResult::UnsupportedBitDepth, "Error: Unsupported bits per sample for IEEE files: 64\n" },
        { "A-law", WavBytes().format (6, 1, 8000, 8).bytes(), WavLoadResult::UnsupportedALaw,
          "Error: Unsupported WAV format detected. (Got: A-law)\n" },
        { "mu-law", WavBytes().format (7, 1, 8000, 8).bytes(), WavLoadResult::UnsupportedMuLaw,
          "Error: Unsupported WAV format detected. (Got: mu-law)\n" },
        { "ADPCM", WavBytes().format (2, 1, 8000, 4).bytes(), WavLoadResult::InvalidFile,
          "Error: Unsupported WAV format detected. (Got unknown format 2)\n" },
        { "extensible A-law", WavBytes().extensibleFormat (6, 8000, 16).fact (1).data (pcm16 ({ 1 })).bytes(),
          WavLoadResult::UnsupportedFormat, "Error: Unsupported audio format: 6\n" },
        { "compressed extensible without fact", WavBytes().extensibleFormat (2, 44100, 16).data (pcm16 ({ 1 })).bytes(),
          WavLoadResult::InvalidFile, "Error: Tried to read data chunk before fact chunk for extensible format WAVE file.\n" },
        // Bytes from the file reach the terminal escaped, never as control codes.
        { "escape sequence instead of RIFF", mono16.bytes ("\x1b[2J"), WavLoadResult::NotRiff,
          "Error: File does not start with expected RIFF chunk. Got\\x1B[2J instead.\n" },
        { "bell and backslash instead of WAVE", mono16.bytes ("RIFF", "\a\\\xff\x9b"), WavLoadResult::NotWave,
          "Error: File format is not expected 'WAVE'. Got '\\x07\\x5C\\xFF\\x9B' instead.\n" },
        { "fmt with 4 extra bytes", WavBytes().format (1, 1, 44100, 16, le32 (0)).data (pcm16 ({ 1 })).bytes(),
          WavLoadResult::InvalidFile, "More than 4 extra bytes in fmt chunk.\n" },
        { "short fmt", WavBytes().chunk ("fmt ", le16 (1) + le16 (1)).bytes(), WavLoadResult::InvalidFile,
          "WAV chunk 1 size is 4, which is smaller than the requried 16 to fit the expected information.\n" },
        { "data before fmt", WavBytes().data (pcm16 ({ 1 })).bytes(), WavLoadResult::InvalidFile,
          "Error: Tried to read data chunk before fmt chunk.\n" },
        { "two fmt chunks", WavBytes().format (1, 1, 44100, 16).format (1, 1, 44100, 16).bytes(),
          WavLoadResult::InvalidFile, "Error: Format chunk already read.\n" },
        { "two RIFF chunks", WavBytes().chunk ("RIFF", "WAVE").bytes(), WavLoadResult::InvalidFile,
          "Error: RIFF chunk already read.\n" },
        { "fact of 8 bytes", WavBytes().format (1, 1, 44100, 16).chunk ("fact", le32 (1) + le32 (1)).bytes(),
          WavLoadResult::InvalidFile, "Error: Invalid fact chunk size. Only 4 is supported; got 8 instead.\n" },
        { "two fact chunks", WavBytes().fact (1).fact (1).bytes(), WavLoadResult::InvalidFile,
          "Error: Duplicate fact chunk.\n" },
        { "no data chunk", mono16.bytes(), WavLoadResult::InvalidFile,
          "Error: File does not contain expected data chunk.\n" },
        { "chunk running past the end", mono16.bytes() + "JUNK" + le32 (1000) + "abc", WavLoadResult::InvalidFile, "" },
        { "empty file", "", WavLoadResult::InvalidFile, "Error: File does not contain expected data chunk.\n" },
    };

    for (const auto& c : cases)
    {
        // Both checks are EXPECTs, so one wrong refusal does not hide the cases after it.
        const auto loaded = load (c.file);
        EXPECT_EQ (loaded.result, c.result) << c.name << ": " << dsp::reasonFor (loaded.result);
        EXPECT_EQ (loaded.errorText, c.text) << c.name;
    }
}

// Unlike the JUNK chunk above, a data chunk that runs past the end of the file is accepted, and
// the bytes present decide the length.
TEST_F (WavReader, DataChunkLongerThanTheFileYieldsTheSamplesPresent)
{
    // 0xFFFFFFFF comes here without a ds64 chunk, so it is just another size that is too large;
    // 0x7FFFFFF0 lies just below the signed 32-bit limit.
    for (const auto declared : { 1000u, 0xFFFFFFFFu, 0x7FFFFFF0u })
    {
        // Seven data bytes follow the header: two 24-bit samples and one byte over. 7 / 3 gives 2
        // whole samples, 4194304 / 8388608 = 0.5 and its negative, and the last byte is dropped.
        const auto bytes = WavBytes().format (1, 1, 48000, 24).bytes() + "data" + le32 (declared)
                           + le24 (4194304) + le24 (-4194304) + "\x01";
        const auto loaded = load (bytes);
        ASSERT_EQ (loaded.result, WavLoadResult::Success) << declared;
        // The parentheses around the vector are needed: the preprocessor would otherwise split the
        // macro argument at the comma inside the braces.
        EXPECT_EQ (loaded.samples, (std::vector<float> { 0.5f, -0.5f })) << declared;
    }
}

// Cannot use load, which would create the file first.
TEST_F (WavReader, MissingFileCannotBeOpened)
{
    std::vector<float> samples;
    double sampleRate = 0.0;
    testing::internal::CaptureStderr();
    // An EXPECT rather than an ASSERT, so a failure still reaches the line that ends the stderr
    // capture.
    EXPECT_EQ (dsp::loadWav (scratch.file ("nope.wav").getFullPathName().toStdString(), samples, sampleRate),
               WavLoadResult::OpenFailed);
    EXPECT_EQ (testing::internal::GetCapturedStderr(), "Error opening WAV file\n");
}
