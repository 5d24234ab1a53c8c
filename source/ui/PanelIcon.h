#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A panel's title-band icon from an embedded SVG resource, parsed once;
// null when the resource is missing or does not parse.
std::unique_ptr<juce::Drawable> loadPanelIcon (const char* resourceName);

// The title band's icon and title, placed as both cards place them: the icon
// 0.42 of the band high, 10 pixels in, the title beside it.
void paintPanelTitle (juce::Graphics& g, const juce::Drawable* icon, const juce::String& title,
                      juce::Typeface::Ptr typeface, int panelWidth, float headerHeight);
