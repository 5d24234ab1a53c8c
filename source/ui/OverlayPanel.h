#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What the full-editor overlays (presets, settings, voicing, capture) share: a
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

// The panel's title at its top left, with a rule under it.
void paintTitle (juce::Graphics& g, juce::Rectangle<float> panel, const juce::String& title);

// A card inside the panel: darker, with a dark outline.
inline constexpr float cardCornerRadius = 8.0f;
void paintCard (juce::Graphics& g, juce::Rectangle<float> card);
// A card's small copper caption ("BODY IMAGE").
void paintCaption (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& caption);

// The status window along the panel's bottom: a lamp (copper after a
// change, warm red after a refusal) and what the last action did, or the
// hint while there is nothing to report.
void paintStatus (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::String& message, bool isError,
                  const juce::String& hint);
} // namespace OverlayPanel
