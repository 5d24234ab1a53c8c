/*
 * Picks the fields of a WAV format chunk out of its raw bytes and turns single samples into floats
 * by them. decode() relies on the fields read() filled in and refuses nothing: whatever is not
 * float takes the integer path, and an unlisted depth is read as 32 bits, so callers must first
 * choose the formats they accept.
 */
#include "io/WavFormatChunk.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace dsp
{
std::optional<WavFormatChunk> WavFormatChunk::read (WavChunks& chunks, const WavChunks::Chunk& chunk)
{
    if (chunk.declaredBytes < plainBytes)
        return std::nullopt;
    // Zeroed, so the extension size of a 16-byte chunk, whose bytes stop just before it, reads as
    // 0.
    std::array<unsigned char, extensibleBytes> body {};
    const auto wanted = static_cast<std::size_t> (std::min<std::uint64_t> (chunk.declaredBytes, body.size()));
    if (chunks.read (chunk, 0, body.data(), wanted) != wanted)
        return std::nullopt;

    WavFormatChunk format;
    format.declaredBytes = chunk.declaredBytes;
    format.formatTag = WavChunks::littleEndian16 (body.data());
    format.channels = WavChunks::littleEndian16 (body.data() + 2);
    format.sampleRate = WavChunks::littleEndian32 (body.data() + 4);
    format.blockAlign = WavChunks::littleEndian16 (body.data() + 12);
    format.bitsPerSample = WavChunks::littleEndian16 (body.data() + 14);
    format.extensionBytes = WavChunks::littleEndian16 (body.data() + 16);
    if (format.isExtensible() && chunk.declaredBytes >= extensibleBytes)
        format.subFormat = WavChunks::littleEndian16 (body.data() + 24);
    return format;
}

float WavFormatChunk::decode (const unsigned char* sample) const noexcept
{
    if (encoding() == tagFloat)
    {
        if (bitsPerSample == 64)
        {
            // The word is assembled by value and its bits then copied, so the file's byte order
            // need not match the machine's.
            const auto word = WavChunks::littleEndian64 (sample);
            double value = 0.0;
            std::memcpy (&value, &word, sizeof value);
            return static_cast<float> (value);
        }
        const auto word = WavChunks::littleEndian32 (sample);
        float value = 0.0f;
        std::memcpy (&value, &word, sizeof value);
        return value;
    }

    switch (bitsPerSample)
    {
        // Unsigned with its middle at 128: 0 gives -1, 128 gives 0 and 255 gives 0.9921875.
        case 8: return static_cast<float> (static_cast<int> (sample[0]) - 128) / 128.0f;
        case 16: return static_cast<float> (static_cast<std::int16_t> (WavChunks::littleEndian16 (sample))) / 32768.0f;
        case 24:
        {
            auto value = static_cast<std::int32_t> (sample[0] | (sample[1] << 8) | (sample[2] << 16));
            // Bit 23 is the sign: FF FF FF assembles to 16777215, and less 16777216 that is -1.
            if ((sample[2] & 0x80) != 0)
                value -= 1 << 24;
            return static_cast<float> (value) / 8388608.0f;
        }
        // A float cannot hold all 32 bits: the largest value, 2147483647, rounds to exactly 1.0.
        default: return static_cast<float> (static_cast<double> (static_cast<std::int32_t> (WavChunks::littleEndian32 (sample))) / 2147483648.0);
    }
}
} // namespace dsp
