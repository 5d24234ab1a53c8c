#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How the dark overlay panels (voicing, capture) dress their text buttons and
// labels, so the panels look like one family.
namespace PanelStyle
{
// Cream on dark brown, warmed towards copper while toggled on; out of the
// keyboard's Tab order. The title is what screen readers announce.
void styleButton (juce::TextButton& button, const juce::String& title, const juce::String& tooltip);

// Text from edge to edge of the label's box, which narrows its letters down
// to minimumHorizontalScale before it ends in "...".
void styleLabel (juce::Label& label, const juce::Font& font, juce::Colour colour, juce::Justification justification,
                 float minimumHorizontalScale);
} // namespace PanelStyle
