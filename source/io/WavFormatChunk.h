#pragma once

#include "io/WavChunks.h"

#include <cstdint>
#include <optional>

namespace dsp
{
// The "fmt " chunk of a WAV file and how its samples read as floats. Every
// reader of WAV files in the program (the responses' and images' reader,
// the render's input, the length repair) reads the chunk here, so that they
// all see the same fields; each decides for itself which formats it takes.
struct WavFormatChunk
{
    static constexpr std::uint16_t tagPcm = 1;
    static constexpr std::uint16_t tagFloat = 3;
    static constexpr std::uint16_t tagALaw = 6;
    static constexpr std::uint16_t tagMuLaw = 7;
    static constexpr std::uint16_t tagExtensible = 0xFFFE;

    // The fields every format has, and an extensible one's up to the first
    // two bytes of its sub-format GUID (the plain tag it stands for).
    static constexpr std::uint64_t plainBytes = 16;
    static constexpr std::uint64_t extensibleBytes = 40;

    std::uint64_t declaredBytes = 0;   // the chunk's size, as its header says
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t blockAlign = 0;      // bytes per frame
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extensionBytes = 0;  // an extensible chunk's cbSize
    std::uint16_t subFormat = 0;       // an extensible chunk's sub-format; 0 when it is too short to name one

    bool isExtensible() const noexcept { return formatTag == tagExtensible; }
    // The plain tag of the samples' encoding: an extensible chunk's sub-format.
    std::uint16_t encoding() const noexcept { return isExtensible() ? subFormat : formatTag; }

    // One sample as a float, for the encodings read exactly: PCM of 8
    // (unsigned, as WAV keeps it), 16, 24 or 32 bits, float of 32 or 64.
    float decode (const unsigned char* sample) const noexcept;

    // The fields of a "fmt " chunk (its first extensibleBytes at most; those
    // it does not have read as 0). None when it declares fewer than
    // plainBytes or the file ends before the bytes it declares are read.
    static std::optional<WavFormatChunk> read (WavChunks& chunks, const WavChunks::Chunk& chunk);
};
} // namespace dsp
