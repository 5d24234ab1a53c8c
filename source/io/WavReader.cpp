/*
 * Loads a mono WAV file into floats in one forward pass over its chunks. loadWav opens the file
 * and hands it to a WavParser, whose run checks the outer identifiers and then sends each chunk to
 * a handler by its identifier. The format chunk has to come before the data chunk, since its depth
 * and encoding decide how the bytes are decoded, and the data chunk ends the pass. The first
 * problem met stops everything: it is usually printed by report and comes back as a result code,
 * which reasonFor turns into words.
 */
#include "io/WavReader.h"
#include "io/WavChunks.h"
#include "io/WavFormatChunk.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>

namespace dsp
{
namespace
{
constexpr auto formatPcm = WavFormatChunk::tagPcm;
constexpr auto formatFloat = WavFormatChunk::tagFloat;
constexpr auto formatALaw = WavFormatChunk::tagALaw;
constexpr auto formatMuLaw = WavFormatChunk::tagMuLaw;
constexpr auto formatExtensible = WavFormatChunk::tagExtensible;

// Flushes after each line, so a message is out before the caller acts on the result code.
void report (const std::string& text)
{
    std::cerr << text << std::endl;
}

// Bytes taken from the file, fit for a terminal: printable ASCII as it is,
// anything else as \xNN, so a damaged file cannot send control codes.
std::string printable (const WavChunks::Identifier& bytes)
{
    // The backslash is escaped too, so an escape in the output cannot be confused with the same
    // characters in the file. A newline byte, 0x0A, comes out as \x0A: its high half picks '0' and
    // its low half 'A'.
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const auto c : bytes)
    {
        // Where char is signed, a byte from 0x80 up would be negative and index before the start
        // of hexDigits.
        const auto byte = static_cast<unsigned char> (c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            text += c;
        else
            text += std::string ("\\x") + hexDigits[byte >> 4] + hexDigits[byte & 15];
    }
    return text;
}

// Holds references to the caller's vector and rate, so it must not outlive them. One object serves
// one run: the flags that refuse duplicate chunks are never reset.
class WavParser
{
public:
    WavParser (WavChunks::Source& source, std::vector<float>& samplesOut, double& sampleRateOut)
        : chunks (source), samples (samplesOut), sampleRate (sampleRateOut) {}

    WavLoadResult run()
    {
        // Fewer bytes than an identifier: there is nothing to read at all.
        if (chunks.length() < 4)
            return noDataChunk();
        if (! chunks.is64Bit() && std::string_view (chunks.formId().data(), 4) != "RIFF")
        {
            report ("Error: File does not start with expected RIFF chunk. Got" + printable (chunks.formId()) + " instead.");
            return WavLoadResult::NotRiff;
        }
        if (std::string_view (chunks.formType().data(), 4) != "WAVE")
        {
            report ("Error: File format is not expected 'WAVE'. Got '" + printable (chunks.formType()) + "' instead.");
            return WavLoadResult::NotWave;
        }

        // Chunks are handled in file order. An unknown chunk is passed over, but only if it ends
        // within the file; the data chunk is excused from that, because readData takes what is
        // present.
        while (const auto chunk = chunks.next())
        {
            auto result = WavLoadResult::Success;
            if (chunk->is ("RIFF"))
            {
                report ("Error: RIFF chunk already read.");
                result = WavLoadResult::InvalidFile;
            }
            else if (chunk->is ("fmt "))
                result = readFormat (*chunk);
            else if (chunk->is ("fact"))
                result = readFact (*chunk);
            else if (chunk->is ("data"))
                return readData (*chunk);
            else if (chunk->runsPastTheEnd())
                result = WavLoadResult::InvalidFile;

            if (result != WavLoadResult::Success)
                return result;
        }
        return noDataChunk();
    }

private:
    static WavLoadResult noDataChunk()
    {
        report ("Error: File does not contain expected data chunk.");
        return WavLoadResult::InvalidFile;
    }

    // Accepts one format chunk and publishes the sample rate only once every check has passed, so
    // fmtRead also means that format is usable.
    WavLoadResult readFormat (const WavChunks::Chunk& chunk)
    {
        if (fmtRead)
        {
            report ("Error: Format chunk already read.");
            return WavLoadResult::InvalidFile;
        }

        // The signed type makes a declared size of 0xFFFFFFFF turn into -1, which the minimum
        // below refuses.
        const auto chunkSize = static_cast<std::int32_t> (chunk.declaredBytes);
        if (chunkSize < 16)
        {
            report ("WAV chunk 1 size is " + std::to_string (chunkSize)
                    + ", which is smaller than the requried 16 to fit the expected information.");
            return WavLoadResult::InvalidFile;
        }
        // None: a format cut short by the end of the file.
        const auto read = WavFormatChunk::read (chunks, chunk);
        if (! read.has_value())
            return WavLoadResult::InvalidFile;
        format = *read;

        // An extensible file passes here on its outer tag alone. The encoding it wraps is judged
        // in readData, so an unsupported one is refused only when the data chunk is reached.
        if (format.formatTag != formatPcm && format.formatTag != formatFloat && format.formatTag != formatExtensible)
        {
            std::string got = "(Got unknown format " + std::to_string (format.formatTag) + ")";
            auto result = WavLoadResult::InvalidFile;
            if (format.formatTag == formatALaw)
            {
                got = "(Got: A-law)";
                result = WavLoadResult::UnsupportedALaw;
            }
            else if (format.formatTag == formatMuLaw)
            {
                got = "(Got: mu-law)";
                result = WavLoadResult::UnsupportedMuLaw;
            }
            report ("Error: Unsupported WAV format detected. " + got);
            return result;
        }

        if (format.channels != 1)
        {
            report ("Require mono (using for IR loading)");
            return WavLoadResult::NotMono;
        }

        // Counts the bytes the format accounts for, and fewer than 4 may be left over. A plain
        // chunk of 18 bytes leaves 2 and passes, one of 20 leaves 4 and is refused. An extensible
        // chunk of 40 bytes with an extension size of 22 leaves 40 - (22 + 18) = 0.
        std::int64_t consumed = 16;
        if (format.isExtensible())
        {
            // The extension needs its 24 bytes, whatever its size field says.
            if (chunk.declaredBytes < WavFormatChunk::extensibleBytes)
            {
                report ("Error: Extensible fmt chunk of " + std::to_string (chunkSize) + " bytes; it needs 40.");
                return WavLoadResult::InvalidFile;
            }
            consumed = format.extensionBytes + 18;
        }

        if (static_cast<std::int64_t> (chunkSize) - consumed >= 4)
        {
            report ("More than 4 extra bytes in fmt chunk.");
            return WavLoadResult::InvalidFile;
        }

        sampleRate = format.sampleRate;
        fmtRead = true;
        return WavLoadResult::Success;
    }

    // Only the presence of this chunk matters later, when readData meets an extensible format that
    // is neither PCM nor float.
    WavLoadResult readFact (const WavChunks::Chunk& chunk)
    {
        if (factRead)
        {
            report ("Error: Duplicate fact chunk.");
            return WavLoadResult::InvalidFile;
        }

        const auto size = static_cast<std::int32_t> (chunk.declaredBytes);
        if (size != 4)
        {
            report ("Error: Invalid fact chunk size. Only 4 is supported; got " + std::to_string (size) + " instead.");
            return WavLoadResult::InvalidFile;
        }
        if (chunk.runsPastTheEnd())
            return WavLoadResult::InvalidFile;
        factRead = true;   // the sample count is not used
        return WavLoadResult::Success;
    }

    // Checks depth and encoding before touching the samples, so the width below can only be 2, 3
    // or 4 bytes and the divisions by it never meet zero.
    WavLoadResult readData (const WavChunks::Chunk& chunk)
    {
        if (! fmtRead)
        {
            report ("Error: Tried to read data chunk before fmt chunk.");
            return WavLoadResult::InvalidFile;
        }
        // A fact chunk is required only for compressed formats; plain PCM
        // and float in the extensible format (as many editors write 24-bit
        // audio) come without one.
        if (format.formatTag == formatExtensible && ! factRead
            && format.encoding() != formatPcm && format.encoding() != formatFloat)
        {
            report ("Error: Tried to read data chunk before fact chunk for extensible format WAVE file.");
            return WavLoadResult::InvalidFile;
        }

        const auto bits = format.bitsPerSample;
        const auto effective = format.encoding();

        if (effective == formatFloat && bits != 32)
        {
            report ("Error: Unsupported bits per sample for IEEE files: " + std::to_string (bits));
            return WavLoadResult::UnsupportedBitDepth;
        }
        if (effective == formatPcm && bits != 16 && bits != 24 && bits != 32)
        {
            report ("Error: Unsupported bits per sample for PCM files: " + std::to_string (bits));
            return WavLoadResult::UnsupportedBitDepth;
        }
        if (effective != formatFloat && effective != formatPcm)
        {
            report ("Error: Unsupported audio format: " + std::to_string (effective));
            return WavLoadResult::UnsupportedFormat;
        }

        // Streaming writers leave the size at 0xFFFFFFFF, and a cut file
        // holds less than it says: only the bytes present are read.
        const auto width = static_cast<size_t> (bits / 8);
        // The division drops a partial sample at the end: 10 bytes present at 24 bits give 3
        // samples, and the last byte is ignored. No bytes at all give an empty result that still
        // counts as success.
        const auto count = static_cast<size_t> (chunk.presentBytes / width);
        samples.resize (count);

        // 12288 bytes divide evenly by 2, 3 and 4, so a full read always ends on a sample
        // boundary: 6144, 4096 or 3072 samples.
        std::array<unsigned char, 3 * 4096> bytes {};
        const auto perRead = bytes.size() / width;
        // The last round is shortened to what remains: 10000 samples at 24 bits are read as 4096,
        // 4096 and 1808.
        for (size_t done = 0; done < count; done += perRead)
        {
            const auto now = std::min (perRead, count - done);
            // A short read fails the whole load, although samples already has its full size by
            // then and is only partly filled.
            if (chunks.read (chunk, done * width, bytes.data(), now * width) != now * width)
                return WavLoadResult::InvalidFile;
            for (size_t i = 0; i < now; ++i)
                samples[done + i] = format.decode (bytes.data() + i * width);
        }
        return WavLoadResult::Success;
    }

    WavChunks chunks;
    std::vector<float>& samples;
    double& sampleRate;
    WavFormatChunk format;
    bool fmtRead = false, factRead = false;
};
} // namespace

// The switch has no default, so compilers that check enum switches can point out a result added
// without words. The return after it serves a value that names no result, such as 4, which the
// enum skips.
const char* reasonFor (WavLoadResult result)
{
    switch (result)
    {
        case WavLoadResult::Success: return "";
        case WavLoadResult::OpenFailed: return "it cannot be read";
        case WavLoadResult::NotRiff:
        case WavLoadResult::NotWave: return "it is not a WAV file";
        case WavLoadResult::InvalidFile: return "the WAV file is damaged or cut short";
        case WavLoadResult::UnsupportedALaw: return "A-law WAV files are not supported";
        case WavLoadResult::UnsupportedMuLaw: return "mu-law WAV files are not supported";
        case WavLoadResult::UnsupportedFormat: return "its WAV sample format is not supported";
        case WavLoadResult::UnsupportedBitDepth: return "its bit depth is not supported";
        case WavLoadResult::NotMono: return "it is not a mono file";
        case WavLoadResult::NotLoaded: return "it could not be loaded";
    }
    return "it could not be loaded";
}

// The file source is a local that outlives the parser made from it. When opening fails, samples
// and sampleRate are left as they were.
WavLoadResult loadWav (const std::string& path, std::vector<float>& samples, double& sampleRate)
{
    WavChunks::FileSource file (path);
    if (! file.isOpen())
    {
        report ("Error opening WAV file");
        return WavLoadResult::OpenFailed;
    }

    return WavParser (file, samples, sampleRate).run();
}
} // namespace dsp
