#pragma once

#include <juce_graphics/juce_graphics.h>

// The soft plate behind the footer's tuner and equaliser switches, a few
// pixels beyond the button, brighter and edged in copper while it is on.
namespace SwitchHalo
{
void paint (juce::Graphics& g, juce::Rectangle<int> buttonBounds, bool on);
} // namespace SwitchHalo
