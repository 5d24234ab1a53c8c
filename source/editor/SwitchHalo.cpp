/*
 * Draws a translucent rounded plate around a button's bounds, with an outline added for the on
 * state.
 */
#include "editor/SwitchHalo.h"

namespace SwitchHalo
{
void paint (juce::Graphics& g, juce::Rectangle<int> buttonBounds, bool on)
{
    constexpr float margin = 3.0f, corner = 6.0f, edgeThickness = 1.5f;
    const auto b = buttonBounds.toFloat();
    // A 40 x 20 button at (10, 10) gets a 46 x 26 plate at (7, 7).
    const juce::Rectangle<float> halo (b.getX() - margin, b.getY() - margin, juce::jmax (0.0f, b.getWidth() + 2.0f * margin),
                                       juce::jmax (0.0f, b.getHeight() + 2.0f * margin));
    g.setColour (juce::Colour (on ? 0x24FFFFFF : 0x14FFFFFF));
    g.fillRoundedRectangle (halo, corner);
    if (on)
    {
        g.setColour (juce::Colour (0x4CA66B37));
        // A stroke is centred on its path, so the half-pixel inset keeps most of it on the plate.
        g.drawRoundedRectangle (halo.getX() + 0.5f, halo.getY() + 0.5f, juce::jmax (0.0f, halo.getWidth() - 1.0f),
                                juce::jmax (0.0f, halo.getHeight() - 1.0f), corner, edgeThickness);
    }
}
} // namespace SwitchHalo
