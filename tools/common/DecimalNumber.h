#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// A number as the command line writes it, in decimal notation only ("-3",
// "0.25", "1e-2"; no hexadecimal, no "inf" or "nan", which the C library
// would take as well), kept exact: its digits and a power of ten, so that a
// time such as 0.29 s lands on the sample a person expects at any rate.
class DecimalNumber
{
public:
    // Nothing when the text is not in decimal notation.
    static std::optional<DecimalNumber> parse (const juce::String& text);

    bool isNegative() const noexcept { return negative && ! isZero(); }
    bool isZero() const noexcept { return digits.isEmpty(); }

    // floor (|number| x factor), exact; results of at least `limit` give
    // `limit`, so a huge number cannot overflow.
    juce::int64 floorTimes (juce::int64 factor, juce::int64 limit) const;

private:
    DecimalNumber() = default;

    bool negative = false;
    juce::String digits;            // without leading zeros; empty for zero
    juce::int64 powerOfTen = 0;     // the number is digits x 10^powerOfTen
};
