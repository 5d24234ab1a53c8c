/*
 * Holds DecimalNumber to DecimalNotation on which texts are numbers at all, then checks the
 * products it rounds down, with the sign reported apart from them.
 */
#include "DecimalNumber.h"

#include "io/DecimalNotation.h"

#include <gtest/gtest.h>

// A number is what decimal notation takes, nothing more and nothing less.
TEST (DecimalNumber, TakesWhatDecimalNotationTakes)
{
    for (const auto* text : { "0", "-3", "+3", "0.25", ".5", "5.", "1e-2", "-1E+30", "007", "", " ", "-", ".", "e5", "1e",
                              "1e+", "0x10", "inf", "nan", "12abc", " 5", "5 ", "1,5", "--1", "1.2.3" })
        EXPECT_EQ (DecimalNumber::parse (text).has_value(), DecimalNotation::matches (text)) << text;
}

// The second argument of floorTimes caps the result: 12.5 x 44100 = 551250 stays under 1000000,
// while 1e99999999999 ends on it. A result of 0 does not settle the sign: -1e-9 gives 0, not -1,
// and still counts as negative, but -0 does not.
TEST (DecimalNumber, KeepsTheNumberExact)
{
    struct Case { const char* text; juce::int64 factor; juce::int64 expected; bool negative; };
    const Case cases[] = {
        { "0.29", 48000, 13920, false },       // 0.29 x 48000, which floating point gets wrong by one
        { "12.5", 44100, 551250, false },
        { "-0", 48000, 0, false },
        { "-1e-9", 48000, 0, true },
        { "1e1", 100, 1000, false },
        { "+.5", 3, 1, false },
        { "000.000", 9, 0, false },
        { "1e99999999999", 48000, 1000000, false },   // past the limit
        { "1e-99999999999", 48000, 0, false },
    };
    for (const auto& c : cases)
    {
        const auto number = DecimalNumber::parse (c.text);
        ASSERT_TRUE (number.has_value()) << c.text;
        EXPECT_EQ (number->floorTimes (c.factor, 1000000), c.expected) << c.text;
        EXPECT_EQ (number->isNegative(), c.negative) << c.text;
    }
}
