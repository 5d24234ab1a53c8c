/*
 * Fixes which texts count as decimal numbers and how such a text is cut into sign, whole digits,
 * fraction digits and exponent. Tables of good and bad texts go through matches, and split must
 * answer a bad one with an empty optional.
 */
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
    // The wrong character comes last, so the answer depends on reading to the very end of the long
    // text.
    EXPECT_FALSE (DecimalNotation::matches (juce::String::repeatedString ("9", 4 * 1024 * 1024) + "x"));
}

TEST (DecimalNotation, SplitsANumberAsItIsWritten)
{
    struct Case { const char* text; bool negative; const char* whole; const char* fraction; const char* exponent; };
    // Pieces stay text as written: "-12.50e+3" keeps the fraction's last zero and the exponent's
    // plus, while the number's own sign goes into negative. A missing part is an empty string, not
    // "0".
    const Case cases[] = {
        { "0", false, "0", "", "" },
        { "-12.50e+3", true, "12", "50", "+3" },
        { "+.5", false, "", "5", "" },
        { "5.", false, "5", "", "" },
        { "-0007E-20", true, "0007", "", "-20" },
        { "1e2", false, "1", "", "2" },
    };
    for (const auto& c : cases)
    {
        const auto pieces = DecimalNotation::split (c.text);
        ASSERT_TRUE (pieces.has_value()) << c.text;
        EXPECT_EQ (pieces->negative, c.negative) << c.text;
        EXPECT_EQ (pieces->wholeDigits, c.whole) << c.text;
        EXPECT_EQ (pieces->fractionDigits, c.fraction) << c.text;
        EXPECT_EQ (pieces->exponent, c.exponent) << c.text;
    }
    for (const auto* text : { "", "-", ".", "e5", "1e", "1e+", "0x10", "inf", "12abc", " 5", "1,5", "1.2.3" })
        EXPECT_FALSE (DecimalNotation::split (text).has_value()) << text;
}
