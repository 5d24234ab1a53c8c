/*
 * Draws an arrow over the look and feel's button background, with resized() shaping the path and
 * paintButton() only stroking it.
 */
#include "ui/ChevronButton.h"

#include "ui/Palette.h"
#include "ui/PanelStyle.h"

ChevronButton::ChevronButton (int stepDirection, const juce::String& title, const juce::String& tooltip) : direction (stepDirection)
{
    PanelStyle::styleButton (*this, title, tooltip);
}

void ChevronButton::resized()
{
    const auto centre = getLocalBounds().toFloat().getCentre();
    // The smaller side sets the scale: a 30 by 30 button with direction 1 gets half = 5.4, its tip
    // at x 17.7 and its ends at x 12.3, from y 9.6 to 20.4. Direction -1 swaps the two x values.
    const auto half = 0.18f * static_cast<float> (juce::jmin (getWidth(), getHeight()));
    const auto tipX = centre.x + 0.5f * half * static_cast<float> (direction);
    const auto backX = centre.x - 0.5f * half * static_cast<float> (direction);
    chevron.clear();
    chevron.startNewSubPath (backX, centre.y - half);
    chevron.lineTo (tipX, centre.y);
    chevron.lineTo (backX, centre.y + half);
}

void ChevronButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    getLookAndFeel().drawButtonBackground (g, *this, Palette::darkBrown, highlighted, down);
    g.setColour (Palette::cream.withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    g.strokePath (chevron, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
