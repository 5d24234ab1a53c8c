#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The pedalboard's captions ("BRILLIANCE", "GATE", the capo's latency).
namespace BoardCaption
{
// Captions use their whole box and narrow their letters rather than end in
// "..." when a small window leaves them little room. Screen readers hear
// the control's own title instead, with its value.
void setUp (juce::Label& caption);
} // namespace BoardCaption
