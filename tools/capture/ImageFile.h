#pragma once

#include "OutputFile.h"

#include <juce_core/juce_core.h>

#include <vector>

// A body image as a file: a mono 32-bit float WAV with fmt, fact and data
// chunks, and nothing that changes from one run to the next (the same
// samples always give the same bytes).
namespace ImageFile
{
juce::MemoryBlock wavBytes (const std::vector<float>& samples, int sampleRate);

// Writes into the output's stream; the caller commits the output. Throws
// ToolError (io) when the write fails.
void write (const OutputFile& output, const std::vector<float>& samples, int sampleRate);
} // namespace ImageFile
