/*
 * Paints the folder button from one of two stored pictures, raised or pressed, which drawLook()
 * supplies. The mouse hovering over it changes nothing, so that flag is ignored.
 */
#include "ui/NeuFolderButton.h"

#include "ui/EmbeddedFonts.h"
#include "ui/PanelIcon.h"
#include "ui/NeuSurface.h"

void NeuFolderButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    looks.draw (g, shouldDrawButtonAsDown ? 1 : 0, getLocalBounds(),
                [&] (juce::Graphics& pictureGraphics) { drawLook (pictureGraphics, shouldDrawButtonAsDown); });
}

void NeuFolderButton::drawLook (juce::Graphics& g, bool shouldDrawButtonAsDown) const
{
    const auto w = static_cast<float> (juce::jmax (getWidth() - 6, 0));
    const auto h = static_cast<float> (juce::jmax (getHeight() - 6, 0));
    // A corner radius of half the height rounds the ends into semicircles, inside a 3-pixel margin
    // left for the shadow.
    drawNeuSurface (g, { 3.0f, 3.0f, w, h }, h / 2.0f, shouldDrawButtonAsDown);

    const auto typeface = EmbeddedFonts::montserratMedium();
    g.setFont (fontOf (typeface, juce::jlimit (10.0f, 14.0f, 0.42f * h)));
    g.setColour (juce::Colour (0xFF4A3020));
    g.drawText ("Choose Save Folder", juce::Rectangle<int> (3, 3, juce::roundToInt (w), juce::roundToInt (h)),
                juce::Justification::centred, false);
}
