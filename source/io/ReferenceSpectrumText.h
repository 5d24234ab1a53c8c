#pragma once

#include "dsp/ReferenceSpectrum.h"

#include <juce_core/juce_core.h>

// A reference spectrum as resources/acoustic keeps it: UTF-8 text, lines
// starting with "#" are comments, an optional "frequency_hz,level_db" line,
// then one "frequency_hz,level_db" pair a line in decimal notation, the
// frequencies rising and above 0, reaching from at most lowestCoveredHz to
// at least highestCoveredHz. Blank lines and spaces around the numbers are
// allowed.
namespace ReferenceSpectrumText
{
inline constexpr double lowestCoveredHz = 30.0;
inline constexpr double highestCoveredHz = 20000.0;

// The spectrum, or the first thing wrong with the text, with its line
// number ("line 14: ..."), in words a person who edits the file can act on.
juce::Result parse (const juce::String& text, ReferenceSpectrum& spectrum);
} // namespace ReferenceSpectrumText
