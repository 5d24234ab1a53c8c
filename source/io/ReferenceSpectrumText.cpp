/*
 * Turns comma-separated text into rising frequencies with a level for each, stopping at the first
 * fault. Rows gather in a local spectrum, and its size and reach are checked once all rows are in.
 * Only then is the caller's spectrum replaced, so a failed parse leaves it as it was.
 */
#include "io/ReferenceSpectrumText.h"

#include "io/DecimalNotation.h"

#include <cmath>

namespace ReferenceSpectrumText
{
namespace
{
constexpr auto header = "frequency_hz,level_db";

juce::Result failAt (int lineNumber, const juce::String& message)
{
    return juce::Result::fail ("line " + juce::String (lineNumber) + ": " + message);
}

std::optional<double> numberFrom (const juce::String& text)
{
    // Checked first because getDoubleValue takes whatever number the text starts with: "12abc"
    // would read as 12.
    if (! DecimalNotation::matches (text))
        return std::nullopt;
    const auto value = text.getDoubleValue();
    return std::isfinite (value) ? std::optional<double> (value) : std::nullopt;
}
} // namespace

juce::Result parse (const juce::String& text, ReferenceSpectrum& spectrum)
{
    ReferenceSpectrum read;
    juce::StringArray lines;
    // An editor may have put a byte-order mark before the first line.
    lines.addLines (text.startsWithChar (static_cast<juce::juce_wchar> (0xfeff)) ? text.substring (1) : text);

    auto headerAllowed = true;
    for (int i = 0; i < lines.size(); ++i)
    {
        // Blank and comment lines count too, so the number matches what an editor shows.
        const auto lineNumber = i + 1;
        const auto line = lines[i].trim();
        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;
        // Comments and blank lines may come before the header, but a row may not: after the first
        // row, or a first header, the same words fail as not two numbers.
        if (headerAllowed && line.removeCharacters (" ") == header)
        {
            headerAllowed = false;
            continue;
        }
        headerAllowed = false;

        juce::StringArray fields;
        fields.addTokens (line, ",", "");
        // A decimal comma is caught here: "31,5,-3" splits into three fields.
        if (fields.size() != 2)
            return failAt (lineNumber, "expected frequency_hz,level_db (two numbers and a comma), got \"" + line + "\"");
        const auto frequencyHz = numberFrom (fields[0].trim());
        const auto levelDb = numberFrom (fields[1].trim());
        if (! frequencyHz || ! levelDb)
            return failAt (lineNumber, "\"" + line + "\" is not two numbers in decimal notation");
        if (*frequencyHz <= 0.0)
            return failAt (lineNumber, "the frequency must be above 0 Hz, got " + fields[0].trim());
        // Equal frequencies are refused as well, so no frequency appears twice.
        if (! read.frequenciesHz.empty() && *frequencyHz <= read.frequenciesHz.back())
            return failAt (lineNumber, "the frequencies must rise from line to line; " + fields[0].trim()
                                           + " Hz follows " + juce::String (read.frequenciesHz.back()) + " Hz");
        read.frequenciesHz.push_back (*frequencyHz);
        read.levelDb.push_back (*levelDb);
    }

    // This comes before the reach check, since front and back need a spectrum that is not empty.
    if (read.frequenciesHz.size() < 2)
        return juce::Result::fail ("the text holds " + juce::String (static_cast<int> (read.frequenciesHz.size()))
                                   + " frequency_hz,level_db line(s); a spectrum needs at least two");
    // Rows from 20 to 20000 Hz pass; rows from 50 Hz fail, as 50 is above 30.
    if (read.frequenciesHz.front() > lowestCoveredHz || read.frequenciesHz.back() < highestCoveredHz)
        return juce::Result::fail ("the spectrum reaches from " + juce::String (read.frequenciesHz.front()) + " to "
                                   + juce::String (read.frequenciesHz.back()) + " Hz; it must reach from "
                                   + juce::String (lowestCoveredHz) + " Hz or lower to "
                                   + juce::String (highestCoveredHz) + " Hz or higher");
    spectrum = std::move (read);
    return juce::Result::ok();
}
} // namespace ReferenceSpectrumText
