#include "io/WavReader.h"
#include "io/WavChunks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

namespace dsp
{
namespace
{
constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatFloat = 3;
constexpr std::uint16_t formatALaw = 6;
constexpr std::uint16_t formatMuLaw = 7;
constexpr std::uint16_t formatExtensible = 0xFFFE;

void report (const std::string& text)
{
    std::cerr << text << std::endl;
}

// Bytes taken from the file, fit for a terminal: printable ASCII as it is,
// anything else as \xNN, so a damaged file cannot send control codes.
std::string printable (const WavChunks::Identifier& bytes)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const auto c : bytes)
    {
        const auto byte = static_cast<unsigned char> (c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            text += c;
        else
            text += std::string ("\\x") + hexDigits[byte >> 4] + hexDigits[byte & 15];
    }
    return text;
}

struct WavFormat
{
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::array<unsigned char, 16> subFormat {};

    std::uint16_t effectiveFormat() const
    {
        return formatTag == formatExtensible ? WavChunks::littleEndian16 (subFormat.data()) : formatTag;
    }
};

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

    WavLoadResult readFormat (const WavChunks::Chunk& chunk)
    {
        if (fmtRead)
        {
            report ("Error: Format chunk already read.");
            return WavLoadResult::InvalidFile;
        }

        const auto chunkSize = static_cast<std::int32_t> (chunk.declaredBytes);
        if (chunkSize < 16)
        {
            report ("WAV chunk 1 size is " + std::to_string (chunkSize)
                    + ", which is smaller than the requried 16 to fit the expected information.");
            return WavLoadResult::InvalidFile;
        }
        // A format cut short by the end of the file.
        std::array<unsigned char, 40> body {};
        const auto wanted = std::min<std::uint64_t> (chunk.declaredBytes, body.size());
        if (chunks.read (chunk, 0, body.data(), static_cast<size_t> (wanted)) != wanted)
            return WavLoadResult::InvalidFile;

        format.formatTag = WavChunks::littleEndian16 (body.data());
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

        format.channels = WavChunks::littleEndian16 (body.data() + 2);
        if (format.channels != 1)
        {
            report ("Require mono (using for IR loading)");
            return WavLoadResult::NotMono;
        }

        format.sampleRate = WavChunks::littleEndian32 (body.data() + 4);
        format.bitsPerSample = WavChunks::littleEndian16 (body.data() + 14);
        std::int64_t consumed = 16;

        if (format.formatTag == formatExtensible)
        {
            // The extension needs its 24 bytes, whatever its size field says.
            if (chunk.declaredBytes < body.size())
            {
                report ("Error: Extensible fmt chunk of " + std::to_string (chunkSize) + " bytes; it needs 40.");
                return WavLoadResult::InvalidFile;
            }
            std::copy (body.begin() + 24, body.end(), format.subFormat.begin());
            consumed = WavChunks::littleEndian16 (body.data() + 16) + 18;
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
            && format.effectiveFormat() != formatPcm && format.effectiveFormat() != formatFloat)
        {
            report ("Error: Tried to read data chunk before fact chunk for extensible format WAVE file.");
            return WavLoadResult::InvalidFile;
        }

        const auto bits = format.bitsPerSample;
        const auto effective = format.effectiveFormat();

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
        const auto count = static_cast<size_t> (chunk.presentBytes / width);
        samples.resize (count);

        std::array<unsigned char, 3 * 4096> bytes {};
        const auto perRead = bytes.size() / width;
        for (size_t done = 0; done < count; done += perRead)
        {
            const auto now = std::min (perRead, count - done);
            if (chunks.read (chunk, done * width, bytes.data(), now * width) != now * width)
                return WavLoadResult::InvalidFile;
            for (size_t i = 0; i < now; ++i)
                samples[done + i] = convert (bytes.data() + i * width, effective, bits);
        }
        return WavLoadResult::Success;
    }

    static float convert (const unsigned char* b, std::uint16_t effective, std::uint16_t bits)
    {
        if (effective == formatFloat)
        {
            const auto word = WavChunks::littleEndian32 (b);
            float value;
            std::memcpy (&value, &word, sizeof value);
            return value;
        }
        if (bits == 16)
            return static_cast<float> (static_cast<std::int16_t> (b[0] | (b[1] << 8))) * (1.0f / 32768.0f);
        if (bits == 24)
        {
            auto value = static_cast<std::int32_t> (b[0] | (b[1] << 8) | (b[2] << 16));
            if ((b[2] & 0x80) != 0)
                value -= 1 << 24;
            return static_cast<float> (value) * (1.0f / 8388608.0f);
        }
        return static_cast<float> (static_cast<double> (static_cast<std::int32_t> (WavChunks::littleEndian32 (b))) / 2147483648.0);
    }

    WavChunks chunks;
    std::vector<float>& samples;
    double& sampleRate;
    WavFormat format;
    bool fmtRead = false, factRead = false;
};
} // namespace

const char* nameOf (WavLoadResult result)
{
    switch (result)
    {
        case WavLoadResult::Success: return "Success";
        case WavLoadResult::OpenFailed: return "OpenFailed";
        case WavLoadResult::NotRiff: return "NotRiff";
        case WavLoadResult::NotWave: return "NotWave";
        case WavLoadResult::InvalidFile: return "InvalidFile";
        case WavLoadResult::UnsupportedALaw: return "UnsupportedALaw";
        case WavLoadResult::UnsupportedMuLaw: return "UnsupportedMuLaw";
        case WavLoadResult::UnsupportedFormat: return "UnsupportedFormat";
        case WavLoadResult::UnsupportedBitDepth: return "UnsupportedBitDepth";
        case WavLoadResult::NotMono: return "NotMono";
        case WavLoadResult::NotLoaded: return "NotLoaded";
    }
    return "Unknown";
}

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
