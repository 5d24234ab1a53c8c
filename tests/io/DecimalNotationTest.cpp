#include "io/DecimalNotation.h"

#include <gtest/gtest.h>

TEST (DecimalNotation, TakesDecimalNumbersOnly)
{
    for (const auto* text : { "0", "-3", "+3", "0.25", ".5", "5.", "1e-2", "-1E+30", "007" })
        EXPECT_TRUE (DecimalNotation::matches (text)) << text;
    for (const auto* text : { "", " ", "-", ".", "e5", "1e", "1e+", "0x10", "inf", "nan", "12abc", " 5", "5 ", "1,5", "--1", "1.2.3" })
        EXPECT_FALSE (DecimalNotation::matches (text)) << text;
}

TEST (DecimalNotation, ReadsAnyLengthWithoutRecursion)
{
    // A state may hold a value of millions of digits; a regular expression
    // engine that recurses per character would overflow the stack on it.
    EXPECT_TRUE (DecimalNotation::matches (juce::String::repeatedString ("9", 4 * 1024 * 1024)));
    EXPECT_FALSE (DecimalNotation::matches (juce::String::repeatedString ("9", 4 * 1024 * 1024) + "x"));
}
