#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Makes a take whose header does not match what it holds valid again: one
// cut short by a full disk (its header claims more than reached the disk),
// or cut off by a crash, a kill or a power cut (its header, updated while it
// is written, claims up to a second less). The data chunk is set to the
// whole frames the file holds, a partial frame at the end is cut off, and
// the RIFF size follows. A file past 4 GiB becomes RF64: a take (laid out
// as WavWriter's growable files are, and the framework's) starts with a
// JUNK chunk of at least 28 bytes, and the ds64 chunk of 64-bit sizes takes
// its place. Only sizes are rewritten
// (and a pad byte appended after odd-sized data), so no whole frame is lost.
namespace WavLengthRepair
{
// The largest file whose RIFF size fits in 32 bits.
inline constexpr juce::int64 largestRiffFileBytes = 0xFFFFFFFFLL + 8;

struct Lengths
{
    juce::int64 declaredFrames = 0;   // by the data chunk's size, or the ds64 chunk's
    juce::int64 heldFrames = 0;       // whole frames from the data chunk's start to the end of the file
    double sampleRate = 0.0;
    // Laid out as the recorder writes a take: the room for 64-bit sizes
    // (a JUNK chunk, or the ds64 chunk) first, then "fmt " and "data".
    bool hasRecorderLayout = false;
};

// What a WAV file declares and holds; none when it does not even hold a
// complete header up to its data chunk.
std::optional<Lengths> measure (const juce::File& file);

// The number of frames the repaired file holds, or -1 when it has no
// complete header up to its data chunk, or cannot be repaired (too large
// for 32-bit sizes without room for 64-bit ones, or not writable).
juce::int64 repair (const juce::File& file);
} // namespace WavLengthRepair
