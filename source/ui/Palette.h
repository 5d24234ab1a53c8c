#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The pedalboard's colours, and the look of the small windows its controls
// open (value readouts while a knob moves, tooltips) in them.
namespace Palette
{
inline const juce::Colour cream { 0xFFF2F0D5 };
inline const juce::Colour darkBrown { 0xFF340A0D };
inline const juce::Colour copper { 0xFFA66B37 };
// The footer knobs' value arcs and the figures beside them.
inline const juce::Colour gold { 0xFFD9B88F };
inline const juce::Colour transparent { 0x00000000 };
inline const juce::Colour cardOutline { 0xFFD4CFBA };
// Refusals and failures on the dark panels.
inline const juce::Colour warmRed { 0xFFFF9A7A };

// Readouts and tooltips drawn by a look-and-feel: a dark card with a copper
// edge and cream text.
inline void styleReadouts (juce::LookAndFeel& look)
{
    look.setColour (juce::BubbleComponent::backgroundColourId, darkBrown.withAlpha (0.94f));
    look.setColour (juce::BubbleComponent::outlineColourId, copper);
    look.setColour (juce::TooltipWindow::backgroundColourId, darkBrown.withAlpha (0.96f));
    look.setColour (juce::TooltipWindow::outlineColourId, copper);
    look.setColour (juce::TooltipWindow::textColourId, cream);
}
} // namespace Palette
