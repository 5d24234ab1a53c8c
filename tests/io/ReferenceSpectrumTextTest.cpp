/*
 * Feeds small spectrum texts to the parser and checks the points it stores, the levels read
 * between and beyond them, and the exact message for each refused text. Good texts are built from
 * a shared heading and point lines. A refused text must also leave the caller's spectrum as it
 * was.
 */
#include "io/ReferenceSpectrumText.h"

#include <gtest/gtest.h>

namespace
{
// A spectrum covering 20 Hz to 24 kHz in the files' own form, the lines
// given put in place of its points.
juce::String textWith (const juce::String& points)
{
    return "# a reference\n# frequency_hz,level_db\n" + points;
}

const juce::String goodPoints = "20.0,-24.2\n1000,0\n24005.7895,-92.069\n";
} // namespace

TEST (ReferenceSpectrumText, ReadsTheFilesForm)
{
    struct Case { juce::String text; size_t points; };
    const Case cases[] = {
        { textWith (goodPoints), 3 },
        { "frequency_hz,level_db\n" + goodPoints, 3 },                      // the header as a plain line
        { textWith ("\n  20 , -3 \r\n\n25000,1e1\n"), 2 },                   // blank lines, spaces, CR LF
        { juce::String::fromUTF8 ("\xef\xbb\xbf# with a byte-order mark\n") + goodPoints, 3 },
    };
    for (const auto& c : cases)
    {
        ReferenceSpectrum spectrum;
        const auto result = ReferenceSpectrumText::parse (c.text, spectrum);
        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage() << "\n" << c.text;
        EXPECT_EQ (spectrum.frequenciesHz.size(), c.points);
        EXPECT_EQ (spectrum.levelDb.size(), c.points);
    }

    // The levels below come from these three points. The square root of 20 * 1000 lies halfway
    // between both frequencies on a log scale, so its level is halfway from -24.2 to 0, which is
    // -12.1.
    ReferenceSpectrum spectrum;
    ASSERT_TRUE (ReferenceSpectrumText::parse (textWith (goodPoints), spectrum).wasOk());
    EXPECT_EQ (spectrum.frequenciesHz[1], 1000.0);
    EXPECT_EQ (spectrum.levelDb[2], -92.069);
    // Linear in log frequency between the points, held beyond them.
    EXPECT_NEAR (spectrum.levelDbAt (std::sqrt (20.0 * 1000.0)), -12.1, 1e-9);
    EXPECT_EQ (spectrum.levelDbAt (5.0), -24.2);
    EXPECT_EQ (spectrum.levelDbAt (40000.0), -92.069);
}

TEST (ReferenceSpectrumText, RefusesMalformedTextInPlainWords)
{
    struct Case { juce::String text; const char* message; };
    // Equal frequencies are refused like falling ones, since the order must be strictly rising.
    // "1e999" is well written but too large for a double, so it is refused as well. A column
    // heading is accepted ahead of the points, but after the first point it is read as a malformed
    // point. The range check needs both ends: 40 Hz starts too high and 19000 Hz stops too low.
    const Case cases[] = {
        { "", "the text holds 0 frequency_hz,level_db line(s); a spectrum needs at least two" },
        { "# only comments\n", "the text holds 0 frequency_hz,level_db line(s); a spectrum needs at least two" },
        { textWith ("20,1\n"), "the text holds 1 frequency_hz,level_db line(s); a spectrum needs at least two" },
        { textWith ("20,1\n1000;0\n25000,0\n"), "line 4: expected frequency_hz,level_db (two numbers and a comma), got \"1000;0\"" },
        { textWith ("20,1\n1000,0,5\n25000,0\n"), "line 4: expected frequency_hz,level_db (two numbers and a comma), got \"1000,0,5\"" },
        { textWith ("20,1\n1000,\n25000,0\n"), "line 4: \"1000,\" is not two numbers in decimal notation" },
        { textWith ("20,1\n1k,0\n25000,0\n"), "line 4: \"1k,0\" is not two numbers in decimal notation" },
        { textWith ("20,1\n1000,nan\n25000,0\n"), "line 4: \"1000,nan\" is not two numbers in decimal notation" },
        { textWith ("20,1\n1000,1e999\n25000,0\n"), "line 4: \"1000,1e999\" is not two numbers in decimal notation" },
        { textWith ("0,1\n1000,0\n25000,0\n"), "line 3: the frequency must be above 0 Hz, got 0" },
        { textWith ("-20,1\n1000,0\n25000,0\n"), "line 3: the frequency must be above 0 Hz, got -20" },
        { textWith ("20,1\n1000,0\n1000,0\n25000,0\n"), "line 5: the frequencies must rise from line to line; 1000 Hz follows 1000 Hz" },
        { textWith ("20,1\n1000,0\n500,0\n25000,0\n"), "line 5: the frequencies must rise from line to line; 500 Hz follows 1000 Hz" },
        { textWith ("20,1\nfrequency_hz,level_db\n25000,0\n"), "line 4: \"frequency_hz,level_db\" is not two numbers in decimal notation" },
        { textWith ("40,1\n25000,0\n"), "the spectrum reaches from 40 to 25000 Hz; it must reach from 30 Hz or lower to 20000 Hz or higher" },
        { textWith ("20,1\n19000,0\n"), "the spectrum reaches from 20 to 19000 Hz; it must reach from 30 Hz or lower to 20000 Hz or higher" },
    };
    for (const auto& c : cases)
    {
        ReferenceSpectrum spectrum;
        // A single value put in beforehand: a parser that cleared the spectrum or filled in points
        // before finding the error would change the size checked below.
        spectrum.frequenciesHz = { 1.0 };
        const auto result = ReferenceSpectrumText::parse (c.text, spectrum);
        EXPECT_EQ (result.getErrorMessage(), juce::String (c.message)) << c.text;
        // A text refused leaves what was there.
        EXPECT_EQ (spectrum.frequenciesHz.size(), 1u);
    }
}
