#include "ui/LampSwitch.h"

#include "ui/Palette.h"

namespace
{
// The footswitches' lamp, in paint: a hot amber core or a dark red one.
const juce::Colour lampHot { 0xFFFFF3C2 };
const juce::Colour lampAmber { 0xFFFFB21E };
const juce::Colour lampDarkTop { 0xFF5E1A13 };
const juce::Colour lampDarkBottom { 0xFF1A0403 };
const juce::Colour lampRim { 0xCC120303 };
const juce::Colour bezel { 0x59E6E0D0 };
// The smallest lamp, in pixels, that shows a bezel and a wide glow.
constexpr float bezelFrom = 8.0f;
// As the equaliser switch's text when it is off.
const juce::Colour dimLegend { 0x99F2F0D5 };

void drawLamp (juce::Graphics& g, juce::Point<float> centre, float diameter, bool on)
{
    const auto radius = diameter / 2.0f;
    const auto lamp = juce::Rectangle<float> (diameter, diameter).withCentre (centre);

    if (on)
    {
        // The glow it spills on the plate, then the core, hottest a little
        // above left, where the light of the knobs' highlights comes from.
        const auto glow = (diameter < bezelFrom ? 1.9f : 2.3f) * radius;
        g.setGradientFill (juce::ColourGradient (lampAmber.withAlpha (0.5f), centre, lampAmber.withAlpha (0.0f),
                                                 centre.translated (glow, 0.0f), true));
        g.fillEllipse (juce::Rectangle<float> (2.0f * glow, 2.0f * glow).withCentre (centre));
        const auto hotSpot = centre.translated (-0.2f * radius, -0.25f * radius);
        g.setGradientFill (juce::ColourGradient (lampHot, hotSpot, lampAmber, hotSpot.translated (0.0f, 1.1f * radius), true));
        g.fillEllipse (lamp);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (lampDarkTop, lamp.getTopLeft(), lampDarkBottom, lamp.getBottomRight(), false));
        g.fillEllipse (lamp);
        g.setColour (juce::Colours::white.withAlpha (0.3f));
        g.fillEllipse (juce::Rectangle<float> (0.4f * diameter, 0.3f * diameter)
                           .withCentre (centre.translated (-0.22f * radius, -0.45f * radius)));
    }

    // A dark rim and, on a lamp big enough to show one, just outside it the
    // thin light ring of a bezel (on a small one it only blurs the edge).
    const auto ring = juce::jmax (0.8f, 0.12f * diameter);
    g.setColour (lampRim);
    g.drawEllipse (lamp, ring);
    if (diameter >= bezelFrom)
    {
        g.setColour (bezel);
        g.drawEllipse (lamp.expanded (ring), 0.5f * ring);
    }
}
} // namespace

LampSwitch::LampSwitch (const juce::String& legendText) : juce::Button (legendText), legend (legendText)
{
    setClickingTogglesState (true);
}

void LampSwitch::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto on = getToggleState();
    const auto look = (shouldDrawButtonAsDown ? 2 : (shouldDrawButtonAsHighlighted ? 1 : 0)) + (on ? 3 : 0);
    looks.draw (g, look, getLocalBounds(),
                [&] (juce::Graphics& pictureGraphics)
                { drawLook (pictureGraphics, on, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown); });
}

void LampSwitch::drawLook (juce::Graphics& g, bool on, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) const
{
    const auto plate = getLocalBounds().toFloat().reduced (0.75f);
    const auto w = plate.getWidth(), h = plate.getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;

    // The plate: the translucent white of the footer's buttons, a little
    // more under the mouse and less while pressed; on, their copper edge.
    const auto corner = juce::jlimit (3.0f, 6.0f, 0.16f * juce::jmin (w, h));
    auto fillAlpha = on ? 0.14f : 0.08f;
    if (shouldDrawButtonAsDown)
        fillAlpha *= 0.6f;
    else if (shouldDrawButtonAsHighlighted)
        fillAlpha += 0.05f;
    g.setColour (juce::Colours::white.withAlpha (fillAlpha));
    g.fillRoundedRectangle (plate, corner);
    if (on)
    {
        g.setColour (Palette::copper.withAlpha (0.6f));
        g.drawRoundedRectangle (plate, corner, 1.3f);
    }

    // The lamp over the legend, centred as one block; pressed, both sink.
    const juce::Font font (juce::jlimit (9.0f, 13.0f, 0.3f * h), juce::Font::bold);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, legend, 0.0f, 0.0f);
    juce::Path letters;
    glyphs.createPath (letters);
    const auto letterBox = letters.getBounds();

    const auto lamp = juce::jlimit (6.5f, 10.0f, 0.21f * h);
    const auto gap = juce::jmax (2.5f, 0.12f * h);
    const auto block = lamp + gap + letterBox.getHeight();
    const auto top = plate.getY() + (h - block) / 2.0f + (shouldDrawButtonAsDown ? 0.5f : 0.0f);
    const auto cx = plate.getCentreX();

    drawLamp (g, { cx, top + lamp / 2.0f }, lamp, on);

    letters.applyTransform (juce::AffineTransform::translation (cx - letterBox.getCentreX(),
                                                                top + lamp + gap - letterBox.getY()));
    g.setColour (on ? Palette::cream : dimLegend);
    g.fillPath (letters);
}
