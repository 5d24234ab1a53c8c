/*
 * Draws a magnitude curve on a log frequency axis and, when the agreement is shown, a row of bars
 * for the octave bands below it. show takes the data over and resized sets the two areas; both
 * then rebuild the path, since it is kept in pixels and depends on data and size alike. paint only
 * reads that state, drawing the grid first, then the curve or a hint, then the bars.
 */
#include "ui/CaptureCurveView.h"

#include "dsp/CaptureVerdict.h"
#include "ui/Palette.h"

#include <cmath>
#include <utility>

namespace
{
const juce::Colour weakRed { 0xFFE0705A };
const juce::Colour fairAmber { 0xFFE0A84A };
const juce::Colour goodGreen { 0xFF9DBF6A };

// gapHeight must leave room for the bars' caption, which paint draws 17 pixels above them.
constexpr float axisLabelHeight = 14.0f, barsShare = 0.30f, gapHeight = 22.0f, leftAxisWidth = 34.0f;

juce::String hertzLabel (double hertz)
{
    return hertz >= 1000.0 ? juce::String (hertz / 1000.0, 0) + "k" : juce::String (juce::roundToInt (hertz));
}

juce::Colour coherenceColour (double value)
{
    // A value exactly on a threshold gets the better colour.
    return value < CaptureVerdict::weakCoherence ? weakRed : value < CaptureVerdict::goodCoherence ? fairAmber : goodGreen;
}
} // namespace

CaptureCurveView::CaptureCurveView()
{
    setOpaque (false);
    // Clicks pass through to whatever lies behind, for the view has nothing to press.
    setInterceptsMouseClicks (false, false);
    setTitle ("The captured image's curve");
}

void CaptureCurveView::show (std::vector<double> frequencies, std::vector<double> db, std::vector<double> octaveCoherence,
                             std::vector<int> bandCentres)
{
    frequenciesHz = std::move (frequencies);
    curveDb = std::move (db);
    coherence = std::move (octaveCoherence);
    centresHz = std::move (bandCentres);
    // Data may come before the view has a size: resized builds the path again once the graph has
    // its place.
    rebuildPath();
    repaint();
}

void CaptureCurveView::clear()
{
    // Empty vectors leave an empty path, which makes paint show the hint, and make hasCurve false.
    show ({}, {}, {}, {});
}

float CaptureCurveView::xOf (double hertz) const noexcept
{
    // The axis spans three decades, so 200 Hz lies at log 10 / log 1000, a third of the way
    // across, and 2000 Hz at two thirds. The frequency must be above zero.
    const auto share = std::log (hertz / lowestHz) / std::log (highestHz / lowestHz);
    return graph.getX() + graph.getWidth() * static_cast<float> (share);
}

float CaptureCurveView::yOf (double db) const noexcept
{
    // +18 dB is the top and 0 dB the middle; +6 dB gives 12 / 36, a third of the way down. Values
    // beyond the range are held at the edge instead of leaving the graph.
    const auto share = (rangeDb - static_cast<float> (db)) / (2.0f * rangeDb);
    return graph.getY() + graph.getHeight() * juce::jlimit (0.0f, 1.0f, share);
}

void CaptureCurveView::setShowsAgreement (bool shows)
{
    if (shows == agreementShown)
        return;
    agreementShown = shows;
    // The component's own size has not changed, so the framework would not call this by itself.
    resized();
    repaint();
}

void CaptureCurveView::resized()
{
    auto area = getLocalBounds().toFloat();
    area.removeFromLeft (leftAxisWidth);
    area.removeFromRight (6.0f);
    // The order of the cuts sets the layout from the bottom up. A view 300 high gives 90 to the
    // bars, 22 to the gap, 14 to the axis labels and 6 to the top margin, which leaves 168 for the
    // graph; without the agreement the graph gets 280.
    bars = agreementShown ? area.removeFromBottom (area.getHeight() * barsShare) : juce::Rectangle<float>();
    area.removeFromBottom (agreementShown ? gapHeight : 0.0f);
    area.removeFromBottom (axisLabelHeight);
    graph = area.withTrimmedTop (6.0f);
    rebuildPath();
}

void CaptureCurveView::rebuildPath()
{
    curvePath.clear();
    auto started = false;
    // Stops at the shorter of the two lists, so lists of unequal length are not read past their
    // end.
    for (size_t i = 0; i < frequenciesHz.size() && i < curveDb.size(); ++i)
    {
        const auto hertz = frequenciesHz[i];
        // A point left out does not break the curve: the next good one is joined to the last good
        // one by a straight line.
        if (hertz < lowestHz || hertz > highestHz || ! std::isfinite (curveDb[i]))
            continue;
        const juce::Point<float> point { xOf (hertz), yOf (curveDb[i]) };
        if (started)
            curvePath.lineTo (point);
        else
            curvePath.startNewSubPath (point);
        started = true;
    }
}

void CaptureCurveView::paint (juce::Graphics& g)
{
    // Without a graph area, as before the first layout, there is nothing to draw on.
    if (graph.isEmpty())
        return;

    g.setColour (Palette::darkBrown.withAlpha (0.55f));
    g.fillRoundedRectangle (graph.expanded (2.0f), 4.0f);

    // The grid: decades and their halves across, 6 dB steps down.
    g.setFont (juce::Font (10.5f));
    for (const auto hertz : { 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0 })
    {
        // A whole pixel position keeps the one-pixel line from blurring over two columns.
        const auto x = std::round (xOf (hertz));
        const auto decade = hertz == 100.0 || hertz == 1000.0 || hertz == 10000.0;
        g.setColour (Palette::cream.withAlpha (decade ? 0.16f : 0.08f));
        g.fillRect (juce::Rectangle<float> (x, graph.getY(), 1.0f, graph.getHeight()));
        g.setColour (Palette::cream.withAlpha (0.55f));
        g.drawText (hertzLabel (hertz), juce::Rectangle<float> (x - 20.0f, graph.getBottom() + 3.0f, 40.0f, axisLabelHeight),
                    juce::Justification::centred, false);
    }
    // A short graph labels every other line from 0 dB out, so that the labels never touch.
    constexpr float gridStepDb = 6.0f, labelHeight = 14.0f;
    // Grid lines in a graph 168 high lie 28 pixels apart, so each gets a label. At 72 high they
    // are 12 apart, less than a label's 14, so the labels go to -12, 0 and +12 only.
    const auto labelStepDb = graph.getHeight() * gridStepDb / (2.0f * rangeDb) < labelHeight ? 2.0f * gridStepDb : gridStepDb;
    // Steps of 6 from -18 are exact in float, so the loop does reach +18 and the tests against
    // zero hold.
    for (auto db = -rangeDb; db <= rangeDb; db += gridStepDb)
    {
        const auto y = std::round (yOf (db));
        g.setColour (Palette::cream.withAlpha (db == 0.0f ? 0.3f : 0.08f));
        g.fillRect (juce::Rectangle<float> (graph.getX(), y, graph.getWidth(), 1.0f));
        if (std::fmod (db, labelStepDb) != 0.0f)
            continue;
        g.setColour (Palette::cream.withAlpha (0.55f));
        g.drawText ((db > 0.0f ? "+" : "") + juce::String (juce::roundToInt (db)),
                    juce::Rectangle<float> (0.0f, y - 0.5f * labelHeight, leftAxisWidth - 6.0f, labelHeight),
                    juce::Justification::centredRight, false);
    }

    // A path without a line counts as empty, so the hint also shows when fewer than two points
    // fall inside the axes.
    if (curvePath.isEmpty())
    {
        g.setColour (Palette::cream.withAlpha (0.45f));
        g.setFont (juce::Font (13.0f));
        g.drawFittedText ("The image's curve shows here once a take is computed.", graph.reduced (20.0f).toNearestInt(),
                          juce::Justification::centred, 2);
    }
    else
    {
        // The wide translucent stroke goes first, as a glow under the thin one.
        g.setColour (Palette::copper.withAlpha (0.35f));
        g.strokePath (curvePath, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (Palette::cream);
        g.strokePath (curvePath, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    if (bars.isEmpty())
        return;

    // The agreement per octave band: a slot for each, filled to its coherence.
    g.setColour (Palette::copper);
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.drawText ("AGREEMENT PER OCTAVE", bars.withHeight (14.0f).translated (0.0f, -17.0f), juce::Justification::centredLeft, false);
    // Before a capture there are no centres, so eight empty slots hold the place.
    const auto numBands = static_cast<int> (centresHz.size() > 0 ? centresHz.size() : 8);
    const auto slotWidth = bars.getWidth() / static_cast<float> (numBands);
    auto slotsArea = bars.withTrimmedBottom (axisLabelHeight + 2.0f);
    for (int band = 0; band < numBands; ++band)
    {
        // A slot gives up 18 % of its width on each side: of 80 pixels, 51.2 stay.
        const auto slot = juce::Rectangle<float> (bars.getX() + slotWidth * static_cast<float> (band), slotsArea.getY(),
                                                  slotWidth, slotsArea.getHeight())
                              .reduced (slotWidth * 0.18f, 0.0f);
        g.setColour (Palette::darkBrown.withAlpha (0.55f));
        g.fillRoundedRectangle (slot, 3.0f);
        // A band with no value, or one that is not finite, keeps its dark slot and gets no bar.
        if (static_cast<size_t> (band) < coherence.size() && std::isfinite (coherence[static_cast<size_t> (band)]))
        {
            const auto value = juce::jlimit (0.0, 1.0, coherence[static_cast<size_t> (band)]);
            // The fill stands on the slot's floor, 2 pixels in. A slot 44 high has 40 inside, so
            // at 0.75 the top 10 are trimmed and 30 are filled.
            const auto filled = slot.reduced (2.0f).withTrimmedTop ((slot.getHeight() - 4.0f) * static_cast<float> (1.0 - value));
            g.setColour (coherenceColour (value));
            g.fillRoundedRectangle (filled, 2.0f);
        }
        if (static_cast<size_t> (band) < centresHz.size())
        {
            g.setColour (Palette::cream.withAlpha (0.55f));
            g.setFont (juce::Font (10.5f));
            // The label reaches 6 pixels past the narrowed slot on both sides, to fit its text.
            g.drawText (hertzLabel (centresHz[static_cast<size_t> (band)]),
                        juce::Rectangle<float> (slot.getX() - 6.0f, bars.getBottom() - axisLabelHeight, slot.getWidth() + 12.0f, axisLabelHeight),
                        juce::Justification::centred, false);
        }
    }
}
