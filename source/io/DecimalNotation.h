#pragma once

#include <juce_core/juce_core.h>

// Numbers written in decimal notation, as people and the framework's own
// state writer write them: "-3", "0.25", ".5", "1e-2". The C library (and
// the framework's string-to-number conversion) also takes "0x10", "inf",
// "nan" or "12abc" (as 12); text read from a command line or a saved state
// must not pass for a number that way.
namespace DecimalNotation
{
// The whole text is an optional sign, digits with an optional point (or a
// point and digits), and an optional exponent; nothing else, no spaces.
// Any length: a text of millions of digits is a (huge) number.
bool matches (const juce::String& text);
} // namespace DecimalNotation
