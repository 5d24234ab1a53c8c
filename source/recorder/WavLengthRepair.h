#pragma once

#include <juce_core/juce_core.h>

// Makes a WAV file whose writing stopped short (a full disk) valid again:
// its data chunk is set to the whole frames the file really holds, a
// partial frame at the end is cut off, and the RIFF size follows. Only the
// header's size fields are rewritten, so this needs no free space.
namespace WavLengthRepair
{
// The number of frames the repaired file holds, or -1 when the file does
// not even hold a complete header up to its data chunk.
juce::int64 repair (const juce::File& file);
} // namespace WavLengthRepair
