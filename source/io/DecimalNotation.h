#pragma once

#include <juce_core/juce_core.h>

#include <optional>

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

// A number in decimal notation as it is written: "-12.50e+3" is negative,
// "12", "50" and "+3". Any piece but the sign's may be empty (".5", "5.").
struct Pieces
{
    bool negative = false;
    juce::String wholeDigits;
    juce::String fractionDigits;
    juce::String exponent; // with its sign as written; empty for none
};

// The pieces of a text that matches, nothing for any other.
std::optional<Pieces> split (const juce::String& text);
} // namespace DecimalNotation
