#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A card's title band, and the small drawing helpers the panels share.

// A panel's title-band icon from an embedded SVG resource, parsed once;
// null when the resource is missing or does not parse.
std::unique_ptr<juce::Drawable> loadPanelIcon (const char* resourceName);

// What the two cards (recorder, equaliser) share: the title band's height
// and the corner radius for a card of a height, and the thin outline.
int cardHeaderHeight (int cardHeight);
float cardCorner (int cardHeight);
void paintCardOutline (juce::Graphics& g, int width, int height, float corner);

// A box of float coordinates truncated to whole pixels, as text boxes are.
juce::Rectangle<int> truncatedBox (float x, float y, float width, float height);
// The typeface at a height, or the default font when it did not load.
juce::Font fontOf (const juce::Typeface::Ptr& typeface, float height);

// The title band's icon and title, placed as both cards place them: the icon
// 0.42 of the band high, 10 pixels in, the title beside it.
void paintPanelTitle (juce::Graphics& g, const juce::Drawable* icon, const juce::String& title,
                      juce::Typeface::Ptr typeface, int panelWidth, float headerHeight);
