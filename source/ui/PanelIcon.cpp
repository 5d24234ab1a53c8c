/*
 * Holds the sizing rules, outline, font fallback and title band that the panels draw with. Sizes
 * follow from the card's height and are clamped, so tall and short cards keep similar proportions
 * within fixed limits. A missing icon or title typeface is tolerated: that part of the band is
 * left out.
 */
#include "ui/PanelIcon.h"

#include "model/resources/EmbeddedResources.h"
#include "ui/Palette.h"

int cardHeaderHeight (int cardHeight)
{
    // Integer arithmetic rounds down: 300 gives 42, while 200 gives 28 and is raised to 32.
    return juce::jlimit (32, 48, cardHeight * 14 / 100);
}

float cardCorner (int cardHeight)
{
    return juce::jlimit (6.0f, 14.0f, 0.04f * static_cast<float> (cardHeight));
}

void paintCardOutline (juce::Graphics& g, int width, int height, float corner)
{
    g.setColour (Palette::cardOutline);
    // Inset by half a pixel so the one-pixel stroke covers whole pixels instead of blurring over
    // two; the size never goes below zero.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (static_cast<float> (width) - 1.0f, 0.0f),
                            juce::jmax (static_cast<float> (height) - 1.0f, 0.0f), corner, 1.0f);
}

juce::Rectangle<int> truncatedBox (float x, float y, float width, float height)
{
    return { static_cast<int> (x), static_cast<int> (y), static_cast<int> (width), static_cast<int> (height) };
}

juce::Font fontOf (const juce::Typeface::Ptr& typeface, float height)
{
    return (typeface != nullptr ? juce::Font (typeface) : juce::Font()).withHeight (height);
}

std::unique_ptr<juce::Drawable> loadPanelIcon (const char* resourceName)
{
    int size = 0;
    const auto* data = findResource (resourceName, size);
    return data != nullptr ? juce::Drawable::createFromImageData (data, static_cast<size_t> (size)) : nullptr;
}

void paintPanelTitle (juce::Graphics& g, const juce::Drawable* icon, const juce::String& title,
                      juce::Typeface::Ptr typeface, int panelWidth, float headerHeight)
{
    const auto iconSize = 0.42f * headerHeight;
    const auto iconY = (headerHeight - iconSize) / 2.0f + 9.0f;
    if (icon != nullptr)
        icon->drawWithin (g, { 10.0f, iconY, iconSize, iconSize }, juce::RectanglePlacement::centred, 1.0f);

    if (typeface == nullptr)
        return;
    g.setFont (juce::Font (typeface).withHeight (juce::jlimit (13.0f, 22.0f, 0.58f * headerHeight)));
    g.setColour (Palette::cream);
    // The icon ends at iconSize + 10, so the title starts about 6 pixels after it; a band of 42
    // gives 33.
    const auto left = static_cast<int> (iconSize + 16.0f);
    g.drawText (title, juce::Rectangle<int> (left, static_cast<int> (iconY), panelWidth - left - 6, static_cast<int> (iconSize)),
                juce::Justification::centredLeft, false);
}
