/*
 * Paints a transport button through a small store of finished pictures, one for each look.
 * paintButton() works out which look applies and hands over drawLook() as the way to draw it;
 * drawLook() puts the surface down first, then the icon and label for the current kind. Because
 * the pictures are reused, whatever changes the drawing must either be part of the look's number
 * or cause the pictures to be forgotten.
 */
#include "ui/NeuButton.h"

#include "ui/EmbeddedFonts.h"
#include "ui/PanelIcon.h"
#include "ui/NeuSurface.h"

namespace
{
// An unknown kind gets an empty label, which makes drawLook() stop after the bare surface.
juce::String labelFor (int kind)
{
    switch (kind)
    {
        case NeuButton::record: return "REC";
        case NeuButton::pause: return "Pause";
        case NeuButton::stop: return "Stop";
        default: return {};
    }
}

juce::Font labelFont (float height)
{
    const auto typeface = EmbeddedFonts::montserratSemiBold();
    return fontOf (typeface, height);
}
} // namespace

void NeuButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The look's number says nothing about the kind, so pictures of the former kind would
    // otherwise be shown again.
    if (kind != picturedKind)
    {
        looks.forget();
        picturedKind = kind;
    }
    // Pressed wins over under the mouse, and lit adds 3: a pressed, lit button is 2 + 3 = 5, the
    // last of the six looks.
    const auto look = (shouldDrawButtonAsDown ? 2 : (shouldDrawButtonAsHighlighted ? 1 : 0)) + (lit ? 3 : 0);
    looks.draw (g, look, getLocalBounds(),
                [&] (juce::Graphics& pictureGraphics)
                { drawLook (pictureGraphics, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown); });
}

void NeuButton::drawLook (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) const
{
    // Leaves 4 pixels on each side for the shadow; a button smaller than that gets a size of zero,
    // not a negative one.
    const auto w = static_cast<float> (juce::jmax (getWidth() - 8, 0));
    const auto h = static_cast<float> (juce::jmax (getHeight() - 8, 0));
    drawNeuSurface (g, { 4.0f, 4.0f, w, h }, juce::jlimit (6.0f, 12.0f, 0.28f * h), shouldDrawButtonAsDown);

    const auto fontHeight = juce::jlimit (9.0f, 13.0f, 0.32f * h);
    const auto font = labelFont (fontHeight);
    const auto label = labelFor (kind);
    if (label.isEmpty())
        return;

    const auto textWidth = font.getStringWidthFloat (label);
    const auto alpha = shouldDrawButtonAsDown ? 0.6f : (shouldDrawButtonAsHighlighted ? 0.85f : 1.0f);

    // The icon, a 5-pixel gap and the label, centred as one row.
    const auto icon = juce::jlimit (9.0f, 16.0f, 0.38f * h);
    // With w = 92, an icon of 12 and a text width of 33, the row is 50 wide around x = 50: the
    // icon starts at 25 and the label at 42.
    const auto iconX = (4.0f + w / 2.0f) - (icon + 5.0f + textWidth) / 2.0f;
    const auto centreY = 4.0f + h / 2.0f;
    const auto iconY = centreY - icon / 2.0f;

    switch (kind)
    {
        case record:
            // The halo goes first, reaching 2 pixels beyond the dot, which then covers its middle.
            if (lit)
            {
                g.setColour (juce::Colour (0x40CC2222));
                g.fillEllipse (iconX - 2.0f, iconY - 2.0f, juce::jmax (icon + 4.0f, 0.0f), juce::jmax (icon + 4.0f, 0.0f));
            }
            g.setColour (juce::Colour (lit ? 0xFFCC2222 : 0xFF8B2020).withAlpha (alpha));
            g.fillEllipse (iconX, iconY, icon, icon);
            break;

        case pause:
        {
            // Both bars and their gap span 0.78 of the icon's width, centred in the square the
            // other icons fill. For an icon of 10, the bars are 3 wide and start 1.1 and 5.9 from
            // its left edge.
            const auto barWidth = 0.3f * icon, barGap = 0.18f * icon;
            const auto firstX = iconX + icon / 2.0f - (0.6f * icon + barGap) / 2.0f;
            g.setColour (juce::Colour (0xFF4A3020).withAlpha (alpha));
            g.fillRoundedRectangle (firstX, iconY, barWidth, icon, 1.5f);
            g.fillRoundedRectangle (firstX + barWidth + barGap, iconY, barWidth, icon, 1.5f);
            break;
        }

        case stop:
            g.setColour (juce::Colour (0x2E7A2020));
            g.fillRoundedRectangle (iconX - 2.0f, iconY - 2.0f, juce::jmax (icon + 4.0f, 0.0f),
                                    juce::jmax (icon + 4.0f, 0.0f), 3.0f);
            g.setColour (juce::Colour (0xFF7A2020).withAlpha (alpha));
            g.fillRoundedRectangle (iconX, iconY, icon, icon, 2.5f);
            break;

        default:
            break;
    }

    g.setColour (juce::Colour (0xFF3A2010).withAlpha (alpha));
    g.setFont (font);
    // The 2 extra pixels make up for the fractions cut off by the conversion to whole numbers.
    g.drawText (label,
                juce::Rectangle<int> (static_cast<int> (iconX + icon + 5.0f), static_cast<int> (centreY - 0.6f * fontHeight),
                                      static_cast<int> (textWidth + 2.0f), static_cast<int> (1.3f * fontHeight)),
                juce::Justification::centredLeft, false);
}
