/*
 * Decodes a mono RIFF/WAVE file into floats and gives its sample rate; a file it cannot use comes
 * back as a result code. loadWav opens the file and hands the stream to a parser, whose loop reads
 * a chunk identifier, picks the matching handler and stops once the data chunk is decoded. The
 * handlers share one format record and a set of flags, which is how fmt is made to come before
 * data. Bytes arrive through a reader whose failure flag stays set, so a handler can read several
 * fields in a row and leave the check to the loop.
 */
#include "model/dsp/WavReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>

namespace dsp
{
namespace
{
constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatFloat = 3;
// Recognised only so that readFormat can return a result of their own for them; neither is
// decoded.
constexpr std::uint16_t formatALaw = 6;
constexpr std::uint16_t formatMuLaw = 7;
constexpr std::uint16_t formatExtensible = 0xFFFE;

std::uint32_t littleEndian32 (const unsigned char* b)
{
    // Built byte by byte, so the result does not depend on the host's byte order: 78 56 34 12
    // gives 0x12345678. The casts come before the shifts because b[3] << 24 as an int could reach
    // the sign bit.
    return static_cast<std::uint32_t> (b[0]) | (static_cast<std::uint32_t> (b[1]) << 8)
           | (static_cast<std::uint32_t> (b[2]) << 16) | (static_cast<std::uint32_t> (b[3]) << 24);
}

void report (const std::string& text)
{
    std::cerr << text << std::endl;
}

// Bytes taken from the file, fit for a terminal: printable ASCII as it is,
// anything else as \xNN, so a damaged file cannot send control codes.
std::string printable (const std::string& bytes)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const auto c : bytes)
    {
        // char may be signed; without the cast, bytes from 0x80 up would be negative and index
        // outside hexDigits.
        const auto byte = static_cast<unsigned char> (c);
        // The backslash is escaped too, as \x5C, so an escape in the output cannot be confused
        // with the same characters in the file.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            text += c;
        else
            text += std::string ("\\x") + hexDigits[byte >> 4] + hexDigits[byte & 15];
    }
    return text;
}

// Little-endian reads from the file; a read past the end marks the reader
// failed and yields zeros.
class ChunkReader
{
public:
    explicit ChunkReader (std::ifstream& file) : stream (file)
    {
        stream.seekg (0, std::ios::end);
        // tellg gives -1 on failure, which counts as an empty file here instead of wrapping to a
        // huge unsigned size.
        fileSize = static_cast<std::uint64_t> (std::max<std::streamoff> (stream.tellg(), 0));
        stream.seekg (0, std::ios::beg);
    }

    bool read (void* destination, size_t numBytes)
    {
        stream.read (static_cast<char*> (destination), static_cast<std::streamsize> (numBytes));
        if (static_cast<size_t> (stream.gcount()) == numBytes)
            return true;
        failed = true;
        // A short read may have filled part of the destination; clearing it all keeps half-read
        // values from reaching the caller.
        std::memset (destination, 0, numBytes);
        return false;
    }

    std::uint32_t u32() { return static_cast<std::uint32_t> (little (4)); }
    std::int32_t i32() { return static_cast<std::int32_t> (u32()); }
    std::uint16_t u16() { return static_cast<std::uint16_t> (little (2)); }

    std::string identifier()
    {
        std::array<char, 4> text {};
        read (text.data(), text.size());
        return { text.data(), text.size() };
    }

    std::uint64_t position() { return static_cast<std::uint64_t> (std::max<std::streamoff> (stream.tellg(), 0)); }
    // The flag is tested first because tellg returns -1 on a failed stream; position() would turn
    // that into 0 and the whole file would seem to be left.
    std::uint64_t remaining() { return failed ? 0 : fileSize - std::min (position(), fileSize); }

    // Skips bytes; false when that runs past the end of the file.
    bool skip (std::uint64_t numBytes)
    {
        // Checked before seeking, since a file stream can seek past its end without an error and
        // the overrun would only show at a later read.
        if (failed || numBytes > remaining())
        {
            failed = true;
            return false;
        }
        stream.seekg (static_cast<std::streamoff> (numBytes), std::ios::cur);
        return true;
    }

    // Set by a short read or a refused skip and never cleared, so one test after several reads
    // covers them all.
    bool failed = false;

private:
    std::uint64_t little (size_t numBytes)
    {
        // Eight bytes is the most numBytes may ask for. The loop below takes the highest byte
        // first: 44 AC becomes 0xAC, then 0xAC44, which is 44100.
        std::array<unsigned char, 8> bytes {};
        read (bytes.data(), numBytes);
        std::uint64_t value = 0;
        for (size_t i = numBytes; i-- > 0;)
            value = (value << 8) | bytes[i];
        return value;
    }

    std::ifstream& stream;
    std::uint64_t fileSize = 0;
};

// The fields of the fmt chunk. Those from extensionSize on are filled only for the extensible
// format and stay zero otherwise.
struct WavFormat
{
    std::int32_t chunkSize = 0;
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::int32_t sampleRate = 0;
    std::int32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extensionSize = 0;
    std::uint16_t validBitsPerSample = 0;
    std::uint32_t channelMask = 0;
    std::array<unsigned char, 16> subFormat {};

    // The format that decides how samples are decoded. An extensible file carries the real tag in
    // the first two bytes of its sub-format, low byte first, so 03 00 there means float.
    std::uint16_t effectiveFormat() const
    {
        return formatTag == formatExtensible ? static_cast<std::uint16_t> (subFormat[0] | (subFormat[1] << 8)) : formatTag;
    }
};

class WavParser
{
public:
    WavParser (std::ifstream& file, std::vector<float>& samplesOut, double& sampleRateOut)
        : reader (file), samples (samplesOut), sampleRate (sampleRateOut) {}

    // Handles one chunk per turn. Anything after the data chunk is not looked at, so fmt, and fact
    // where it is needed, must come earlier.
    WavLoadResult run()
    {
        while (! dataRead)
        {
            const auto id = reader.identifier();
            // One to three stray bytes at the end also count as the end. An empty file leaves here
            // too, and so gives InvalidFile, not NotRiff.
            if (reader.failed)
                break; // the file has ended

            if (! riffSeen && id != "RIFF")
            {
                report ("Error: File does not start with expected RIFF chunk. Got" + printable (id) + " instead.");
                return WavLoadResult::NotRiff;
            }

            // Chunks of other kinds are skipped by their size plus a pad byte when it is odd: size
            // 5 skips 6. The sum is 64-bit, so 0xFFFFFFFF plus its pad byte does not wrap to 0.
            auto result = WavLoadResult::Success;
            if (id == "RIFF")
                result = readRiff();
            else if (id == "fmt ")
                result = readFormat();
            else if (id == "fact")
                result = readFact();
            else if (id == "data")
                result = readData();
            else if (const auto size = reader.u32(); ! reader.skip (static_cast<std::uint64_t> (size) + (size & 1u)))
                result = WavLoadResult::InvalidFile;

            if (result == WavLoadResult::Success && reader.failed)
                result = WavLoadResult::InvalidFile; // a chunk cut short by the end of the file
            if (result != WavLoadResult::Success)
                return result;
        }

        if (! dataRead)
        {
            report ("Error: File does not contain expected data chunk.");
            return WavLoadResult::InvalidFile;
        }
        return WavLoadResult::Success;
    }

private:
    WavLoadResult readRiff()
    {
        if (riffSeen)
        {
            report ("Error: RIFF chunk already read.");
            return WavLoadResult::InvalidFile;
        }

        reader.u32(); // the RIFF size is not relied on
        const auto form = reader.identifier();
        if (form != "WAVE")
        {
            report ("Error: File format is not expected 'WAVE'. Got '" + printable (form) + "' instead.");
            return WavLoadResult::NotWave;
        }
        // Set only after WAVE is confirmed; until then run accepts no other chunk.
        riffSeen = true;
        return WavLoadResult::Success;
    }

    WavLoadResult readFormat()
    {
        if (fmtRead)
        {
            report ("Error: Format chunk already read.");
            return WavLoadResult::InvalidFile;
        }

        // Read as signed, so sizes from 0x80000000 up turn negative and fail the minimum below.
        format.chunkSize = reader.i32();
        if (reader.failed)
            return WavLoadResult::InvalidFile;
        if (format.chunkSize < 16)
        {
            report ("WAV chunk 1 size is " + std::to_string (format.chunkSize)
                    + ", which is smaller than the requried 16 to fit the expected information.");
            return WavLoadResult::InvalidFile;
        }

        format.formatTag = reader.u16();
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

        format.channels = reader.u16();
        if (format.channels != 1)
        {
            report ("Require mono (using for IR loading)");
            return WavLoadResult::NotMono;
        }

        format.sampleRate = reader.i32();
        format.byteRate = reader.i32();
        format.blockAlign = reader.u16();
        format.bitsPerSample = reader.u16();
        // The six fields read so far: 2 + 2 + 4 + 4 + 2 + 2 bytes.
        std::int64_t consumed = 16;

        if (format.formatTag == formatExtensible)
        {
            format.extensionSize = reader.u16();
            format.validBitsPerSample = reader.u16();
            format.channelMask = reader.u32();
            reader.read (format.subFormat.data(), format.subFormat.size());
            // 18 is the 16 common bytes plus the 2 of the extension size itself. The usual
            // extension of 22 gives 40, which is also what has been read: 16 + 2 + 2 + 4 + 16.
            consumed = format.extensionSize + 18;
        }

        // Up to three spare bytes are skipped and four or more refused. A PCM chunk of 18 bytes
        // leaves 2, which are skipped; one of 20 leaves 4 and is refused.
        const auto extra = static_cast<std::int64_t> (format.chunkSize) - consumed;
        if (extra >= 4)
        {
            report ("More than 4 extra bytes in fmt chunk.");
            return WavLoadResult::InvalidFile;
        }
        if (extra > 0)
            reader.skip (static_cast<std::uint64_t> (extra));

        // This writes straight to the caller's variable, so the rate stays changed even if a later
        // chunk makes the load fail.
        sampleRate = format.sampleRate;
        fmtRead = true;
        return WavLoadResult::Success;
    }

    WavLoadResult readFact()
    {
        if (factRead)
        {
            report ("Error: Duplicate fact chunk.");
            return WavLoadResult::InvalidFile;
        }

        const auto size = reader.i32();
        if (size != 4)
        {
            report ("Error: Invalid fact chunk size. Only 4 is supported; got " + std::to_string (size) + " instead.");
            return WavLoadResult::InvalidFile;
        }
        reader.u32(); // the sample count is not used
        factRead = true;
        return WavLoadResult::Success;
    }

    WavLoadResult readData()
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

        const auto declaredSize = reader.u32();
        const auto bits = format.bitsPerSample;
        const auto effective = format.effectiveFormat();

        // These three checks leave only 32-bit float and 16, 24 or 32-bit PCM, which is what
        // convert can decode. They run before samples is touched.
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
        const auto available = std::min<std::uint64_t> (declaredSize, reader.remaining());
        // width is 2, 3 or 4 here, so the division never meets zero. A trailing partial sample is
        // dropped: 10 bytes of 24-bit audio give 3 samples. No bytes give an empty vector and
        // still Success.
        const auto count = static_cast<size_t> (available / width);
        samples.resize (count);

        // 12288 bytes divide evenly by each width (6144, 4096 or 3072 samples), so no sample
        // straddles two reads.
        std::array<unsigned char, 3 * 4096> bytes {};
        const auto perRead = bytes.size() / width;
        for (size_t done = 0; done < count; done += perRead)
        {
            const auto now = std::min (perRead, count - done);
            reader.read (bytes.data(), now * width);
            for (size_t i = 0; i < now; ++i)
                samples[done + i] = convert (bytes.data() + i * width, effective, bits);
        }

        dataRead = true;
        return WavLoadResult::Success;
    }

    // Turns one little-endian sample into a float. PCM is divided by its negative full scale, so
    // the lowest value becomes exactly -1; float samples pass through unscaled and unclamped.
    static float convert (const unsigned char* b, std::uint16_t effective, std::uint16_t bits)
    {
        if (effective == formatFloat)
        {
            // The bits are copied, not converted: 00 00 80 3F becomes the word 0x3F800000, which
            // is 1.0f.
            const auto word = littleEndian32 (b);
            float value;
            std::memcpy (&value, &word, sizeof value);
            return value;
        }
        if (bits == 16)
            return static_cast<float> (static_cast<std::int16_t> (b[0] | (b[1] << 8))) * (1.0f / 32768.0f);
        if (bits == 24)
        {
            auto value = static_cast<std::int32_t> (b[0] | (b[1] << 8) | (b[2] << 16));
            // The three bytes form a value from 0 to 16777215, so the sign is applied by hand: FF
            // FF FF is 16777215 - 16777216 = -1.
            if ((b[2] & 0x80) != 0)
                value -= 1 << 24;
            return static_cast<float> (value) * (1.0f / 8388608.0f);
        }
        // A double holds any 32-bit integer exactly, so rounding happens once, at the conversion
        // to float. The highest value, 2147483647, rounds to 1.0f.
        return static_cast<float> (static_cast<double> (static_cast<std::int32_t> (littleEndian32 (b))) / 2147483648.0);
    }

    ChunkReader reader;
    // Both references belong to the caller of loadWav and must outlive the parser.
    std::vector<float>& samples;
    double& sampleRate;
    WavFormat format;
    bool riffSeen = false, fmtRead = false, factRead = false, dataRead = false;
};
} // namespace

const char* nameOf (WavLoadResult result)
{
    // Without a default label, compilers that check enum switches can warn when a new result has
    // no name here.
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
    // Binary mode matters: text translation on some platforms would change sample bytes and upset
    // the sizes and positions the reader relies on.
    std::ifstream file (path, std::ios::binary);
    if (! file.is_open())
    {
        report ("Error opening WAV file");
        return WavLoadResult::OpenFailed;
    }

    return WavParser (file, samples, sampleRate).run();
}
} // namespace dsp
