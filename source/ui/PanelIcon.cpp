#include "ui/PanelIcon.h"

#include "model/resources/EmbeddedResources.h"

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
    g.setColour (juce::Colour (0xFFF2F0D5));
    const auto left = static_cast<int> (iconSize + 16.0f);
    g.drawText (title, juce::Rectangle<int> (left, static_cast<int> (iconY), panelWidth - left - 6, static_cast<int> (iconSize)),
                juce::Justification::centredLeft, false);
}
