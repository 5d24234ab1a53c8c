#pragma once

#include "dsp/BodyCapture.h"

#include <juce_core/juce_core.h>

// A recording for the capture, read from a WAV file (by the render's own
// reader, so every format tambrel-render takes is read the same way).
namespace RecordingFile
{
// The pickup's samples are its first channel, the one the chain plays (its
// clipping is counted there); the microphone's are the mean of its
// channels, and a sample at full scale in any channel counts as clipped.
enum class Role { pickup, microphone };

// Named "PICKUP" or "MIC" for messages ("the first channel of PICKUP" for a
// pickup of several). A file cut short is read as far as it goes, and
// `warning` says so (it is empty otherwise). Throws ToolError (io) when
// the file cannot be read.
BodyCapture::Recording read (const juce::File& file, Role role, juce::String& warning);
} // namespace RecordingFile
