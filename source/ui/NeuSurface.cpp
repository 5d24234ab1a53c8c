/*
 * Builds the soft look of the buttons from plain translucent fills, without any blur. A raised
 * surface lays two shadows down before covering their middle; a pressed one has no outer shadow
 * and is shaded inside instead.
 */
#include "ui/NeuSurface.h"

void drawSoftShadow (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, float offsetX,
                     float offsetY, juce::Colour colour)
{
    constexpr int layers = 7;
    const auto alpha = colour.getFloatAlpha();
    // The layers overlap, so the colour builds up towards the middle. The outermost (t = 1)
    // spreads 4 pixels at a tenth of the colour's alpha; the innermost (t = 1/7) spreads about 0.6
    // at 0.87 of it.
    for (int i = layers; i >= 1; --i)
    {
        const auto t = static_cast<float> (i) / static_cast<float> (layers);
        const auto spread = 4.0f * t;
        g.setColour (colour.withAlpha (juce::jlimit (0.0f, 1.0f, alpha * (0.9f * (1.0f - t) + 0.1f))));
        g.fillRoundedRectangle (area.getX() + t * offsetX - spread, area.getY() + t * offsetY - spread,
                                juce::jmax (0.0f, area.getWidth() + 2.0f * spread),
                                juce::jmax (0.0f, area.getHeight() + 2.0f * spread), cornerSize + spread);
    }
}

void drawNeuSurface (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, bool pressed)
{
    if (! pressed)
    {
        drawSoftShadow (g, area, cornerSize, 4.0f, 5.0f, juce::Colour (0x55B8A878));
        drawSoftShadow (g, area, cornerSize, -3.0f, -3.5f, juce::Colour (0x80FFFFFF));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFF7F4DC), area.getCentreX(), area.getY(),
                                                 juce::Colour (0xFFEEEBCD), area.getCentreX(), area.getBottom(),
                                                 false));
        g.fillRoundedRectangle (area, cornerSize);
        return;
    }

    // The opaque base must come first: the gradient over it is translucent and fades out 55 % of
    // the way across.
    g.setColour (juce::Colour (0xFFE9E4C6));
    g.fillRoundedRectangle (area, cornerSize);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x59B8A878), area.getX(), area.getY(),
                                             juce::Colour (0x00000000), area.getX() + 0.55f * area.getWidth(),
                                             area.getY() + 0.55f * area.getHeight(), false));
    g.fillRoundedRectangle (area, cornerSize);
}
