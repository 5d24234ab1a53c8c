/*
 * Applies the panels' shared colours, fonts and behaviour to controls passed in by reference,
 * keeping no state of its own.
 */
#include "ui/PanelStyle.h"

#include "ui/Palette.h"

namespace PanelStyle
{
void styleButton (juce::TextButton& button, const juce::String& title, const juce::String& tooltip)
{
    button.setColour (juce::TextButton::buttonColourId, Palette::darkBrown);
    button.setColour (juce::TextButton::buttonOnColourId, Palette::darkBrown.interpolatedWith (Palette::copper, 0.55f));
    button.setColour (juce::TextButton::textColourOffId, Palette::cream);
    // The toggle state selects between the two text colours; setting both keeps the text cream
    // when the fill warms.
    button.setColour (juce::TextButton::textColourOnId, Palette::cream);
    button.setWantsKeyboardFocus (false);
    button.setTitle (title);
    button.setTooltip (tooltip);
}

void styleLabel (juce::Label& label, const juce::Font& font, juce::Colour colour, juce::Justification justification,
                 float minimumHorizontalScale)
{
    label.setFont (font);
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (justification);
    // Labels have an inner border by default, which would inset the text from the box's edges.
    label.setBorderSize ({});
    label.setMinimumHorizontalScale (minimumHorizontalScale);
}
} // namespace PanelStyle
