/*
 * Turns the coherence per octave band into sentences a player can act on. Unmeasured bands are cut
 * from the top first, then a weak run is peeled off each end, leaving a range from low up to high
 * whose two end bands are heard. Each end that lost bands gives one sentence, and so does each
 * weak band left inside. The summary about good agreement appears only when none of these was
 * added.
 */
#include "dsp/CaptureVerdict.h"

#include "dsp/BodyCapture.h"

#include <cmath>
#include <iterator>

namespace
{
constexpr auto numBands = static_cast<int> (std::size (BodyCapture::octaveBandCentresHz));

// A band's edge, rounded as a player reads a frequency: one figure below
// 1 kHz, two above ("90 Hz", "200 Hz", "5.7 kHz").
juce::String edgeText (double hertz)
{
    const auto figures = hertz < 1000.0 ? 1.0 : 2.0;
    // The power of ten that keeps the wanted figures: 5657 Hz gives 100 and so 5700, 88.4 Hz gives
    // 10 and so 90.
    const auto magnitude = std::pow (10.0, std::floor (std::log10 (hertz)) + 1.0 - figures);
    const auto rounded = std::round (hertz / magnitude) * magnitude;
    // Tested after rounding, so 960 Hz, which rounds to 1000, reads "1 kHz". Trimming zeros and
    // then the point turns "2.0" into "2".
    if (rounded >= 1000.0)
        return juce::String (rounded / 1000.0, rounded >= 10000.0 ? 0 : 1).trimCharactersAtEnd ("0").trimCharactersAtEnd (".") + " kHz";
    return juce::String (juce::roundToInt (rounded)) + " Hz";
}

double lowerEdge (int band) { return BodyCapture::octaveBandCentresHz[band] / std::sqrt (2.0); }
double upperEdge (int band) { return BodyCapture::octaveBandCentresHz[band] * std::sqrt (2.0); }
} // namespace

juce::StringArray CaptureVerdict::describe (const std::vector<double>& octaveCoherence)
{
    // Bands above what the recordings hold (NaN) are left out.
    auto bands = juce::jmin (numBands, static_cast<int> (octaveCoherence.size()));
    // A NaN compares false with weakCoherence, so a band left in here would pass as heard.
    while (bands > 0 && std::isnan (octaveCoherence[static_cast<size_t> (bands - 1)]))
        --bands;
    // Also the way out for an empty list, as a fit leaves it.
    if (bands == 0)
        return {};
    const auto weak = [&] (int band) { return octaveCoherence[static_cast<size_t> (band)] < weakCoherence; };

    auto low = 0;
    while (low < bands && weak (low))
        ++low;
    if (low == bands)
        return { "The two recordings do not agree at any pitch: is the microphone on input 2 and the pickup on input 1, "
                 "both hearing the same guitar?" };

    // Stops above low at the latest, because band low is known not to be weak.
    auto high = bands;
    while (high > low && weak (high - 1))
        --high;

    juce::StringArray lines;
    // With only the 63 Hz band weak, its upper edge of 89 Hz is named as "90 Hz".
    if (low > 0)
        lines.add ("The microphone hears little below " + edgeText (upperEdge (low - 1))
                   + ": move it closer or play more low notes; the image leaves the bass as the chain plays it.");
    if (high < bands)
        lines.add ("The microphone hears little above " + edgeText (lowerEdge (high))
                   + ": aim it at the guitar from closer; the image leaves the treble as the chain plays it.");
    for (int band = low; band < high; ++band)
        if (weak (band))
            lines.add ("The recordings disagree around " + edgeText (BodyCapture::octaveBandCentresHz[band])
                       + ": a noisy room or a moving microphone; record again in a quiet room to be sure of it.");

    if (lines.isEmpty())
    {
        auto allGood = true;
        for (int band = 0; band < bands; ++band)
            allGood = allGood && octaveCoherence[static_cast<size_t> (band)] >= goodCoherence;
        lines.add (allGood ? "The recordings agree well at every pitch: the image is one to trust."
                           : "The recordings agree well enough at every pitch; a quieter room would make the image surer.");
    }
    return lines;
}
