#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What the two full-editor overlays (presets, audio settings) share: a
// panel centred on the dimmed editor that closes on a press beside it.
namespace OverlayPanel
{
// 85 % of the overlay, at most maxWidth x maxHeight, centred.
juce::Rectangle<int> centred (int width, int height, int maxWidth, int maxHeight);

// The right and bottom edges count as outside.
bool isOutside (juce::Rectangle<float> panel, juce::Point<float> position);

// The "X" in the panel's top-right corner: cream on nothing, announced as
// "Close <what>", calling close when pressed.
void setUpCloseButton (juce::TextButton& button, const juce::String& what, std::function<void()> close);

// Dims the editor and draws the burgundy panel with a thin outline.
void paintBackdrop (juce::Graphics& g, juce::Rectangle<float> panel, juce::Colour outline);
} // namespace OverlayPanel
