/*
 * Turns linear peaks into a decibel bar that jumps up at once and sinks at a steady rate, beside a
 * clip lamp run by a countdown. show advances both by the elapsed time, and paint draws what it
 * left. setAbsent overlays a separate state that hides level and lamp in paint.
 */
#include "ui/InputLevelMeter.h"

#include "ui/Palette.h"

#include <cmath>

namespace
{
const juce::Colour clipRed { 0xFFFF5A4A };
const juce::Colour meterGreen { 0xFF9DBF6A };
const juce::Colour meterAmber { 0xFFE0A84A };

// With the 4 pixel gap in paint, caption and bar need 32 pixels of height; with less, the bar is
// cut.
constexpr float captionHeight = 16.0f, barHeight = 12.0f, lampWidth = 40.0f;
// Guitar levels for a capture: healthy peaks between -18 and -6 dBFS.
constexpr float amberFromDb = -6.0f;

float toDb (float peak)
{
    // Zero has no logarithm, so silence maps straight to the floor. A peak of 0.5 gives about -6
    // dB; 0.0001 would be -80 and is held at -60.
    return peak > 0.0f ? juce::jmax (InputLevelMeter::floorDb, 20.0f * std::log10 (peak)) : InputLevelMeter::floorDb;
}
} // namespace

InputLevelMeter::InputLevelMeter (const juce::String& captionText) : caption (captionText)
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    setTitle (captionText);
}

void InputLevelMeter::show (float peak, bool clippedNow, double secondsSinceLast)
{
    const auto fallen = shownDb - fallDbPerSecond * static_cast<float> (secondsSinceLast);
    // The loudest of new peak, decayed level and floor wins. From -10 dB, silence for 0.05 s gives
    // -11.2 dB.
    const auto newDb = juce::jmax (toDb (peak), fallen, floorDb);
    // Must be read before the countdown changes below, or the lamp going on or off would go
    // unnoticed.
    const auto wasLit = isClipLit();
    // Another clip restarts the full hold time rather than adding to it.
    clipSecondsLeft = clippedNow ? clipHoldSeconds : juce::jmax (0.0, clipSecondsLeft - secondsSinceLast);

    if (std::abs (newDb - shownDb) < 0.05f && wasLit == isClipLit())
        return;
    shownDb = newDb;
    repaint();
}

void InputLevelMeter::setAbsent (bool isAbsent, const juce::String& why)
{
    // The reason is compared only while absent, since it is not drawn otherwise.
    if (absent == isAbsent && (! absent || whyAbsent == why))
        return;
    absent = isAbsent;
    whyAbsent = why;
    shownDb = floorDb;
    repaint();
}

void InputLevelMeter::paint (juce::Graphics& g)
{
    auto area = getLocalBounds().toFloat();
    auto top = area.removeFromTop (captionHeight);
    area.removeFromTop (4.0f);
    auto bar = area.removeFromTop (barHeight);
    auto lamp = bar.removeFromRight (lampWidth);
    bar.removeFromRight (8.0f);

    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.setColour (Palette::copper.withMultipliedAlpha (absent ? 0.5f : 1.0f));
    g.drawText (caption, top, juce::Justification::centredLeft, true);
    g.setFont (juce::Font (11.5f));
    g.setColour (Palette::cream.withAlpha (absent ? 0.4f : 0.75f));
    const auto reading = absent ? whyAbsent
                         : shownDb <= floorDb ? juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x93\xe2\x88\x9e dB"))
                                              : juce::String (shownDb, 1) + " dB";
    // Trimmed by the lamp's width and its gap, so the reading ends above the bar's right end.
    g.drawText (reading, top.withTrimmedRight (lampWidth + 8.0f), juce::Justification::centredRight, true);

    g.setColour (Palette::darkBrown.withAlpha (0.85f));
    g.fillRoundedRectangle (bar, 3.0f);
    if (! absent && shownDb > floorDb)
    {
        // Maps the floor to 0 and 0 dB to 1: -18 dB fills 42 / 60 = 0.7 of the inner width.
        const auto share = (shownDb - floorDb) / -floorDb;
        const auto filled = bar.reduced (2.0f).withWidth ((bar.getWidth() - 4.0f) * share);
        g.setColour (shownDb >= amberFromDb ? meterAmber : meterGreen);
        g.fillRoundedRectangle (filled, 2.0f);
    }
    // Ticks at -48, -36, -24, -12 and -6 dB help read where the peaks sit.
    g.setColour (Palette::cream.withAlpha (0.18f));
    for (const auto tickDb : { -48.0f, -36.0f, -24.0f, -12.0f, -6.0f })
    {
        // Same mapping as the fill, so ticks and level agree: -6 dB sits at 0.9.
        const auto x = bar.getX() + 2.0f + (bar.getWidth() - 4.0f) * (tickDb - floorDb) / -floorDb;
        g.fillRect (juce::Rectangle<float> (std::round (x), bar.getY() + 2.0f, 1.0f, bar.getHeight() - 4.0f));
    }
    g.setColour (Palette::darkBrown);
    g.drawRoundedRectangle (bar.reduced (0.5f), 3.0f, 1.0f);

    const auto lit = isClipLit() && ! absent;
    g.setColour (lit ? clipRed : Palette::darkBrown.withAlpha (0.85f));
    g.fillRoundedRectangle (lamp, 3.0f);
    g.setColour (lit ? juce::Colours::white : Palette::cream.withAlpha (0.3f));
    g.setFont (juce::Font (10.5f, juce::Font::bold));
    g.drawText ("CLIP", lamp, juce::Justification::centred, false);
}
