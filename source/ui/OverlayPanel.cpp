#include "ui/OverlayPanel.h"

#include "ui/Palette.h"

namespace OverlayPanel
{
juce::Rectangle<int> centred (int width, int height, int maxWidth, int maxHeight)
{
    const auto panelWidth = juce::jmin (static_cast<int> (0.85f * static_cast<float> (width)), maxWidth);
    const auto panelHeight = juce::jmin (static_cast<int> (0.85f * static_cast<float> (height)), maxHeight);
    return { (width - panelWidth) / 2, (height - panelHeight) / 2, panelWidth, panelHeight };
}

bool isOutside (juce::Rectangle<float> panel, juce::Point<float> position)
{
    return position.x < panel.getX() || position.y < panel.getY() || position.x >= panel.getRight()
           || position.y >= panel.getBottom();
}

void setUpCloseButton (juce::TextButton& button, const juce::String& what, std::function<void()> close)
{
    button.setButtonText ("X");
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.setColour (juce::TextButton::textColourOffId, Palette::cream);
    button.setTitle ("Close " + what);
    button.setTooltip ("Close (Escape)");
    button.onClick = std::move (close);
}

void paintBackdrop (juce::Graphics& g, juce::Rectangle<float> panel, juce::Colour outline)
{
    g.fillAll (juce::Colour (0x99000000));
    g.setColour (juce::Colour (0xFF61191E));
    g.fillRoundedRectangle (panel, 12.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (panel.getX() + 0.5f, panel.getY() + 0.5f, juce::jmax (0.0f, panel.getWidth() - 1.0f),
                            juce::jmax (0.0f, panel.getHeight() - 1.0f), 12.0f, 1.0f);
}
} // namespace OverlayPanel
