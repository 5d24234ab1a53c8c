#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's size limits: a minimum size, and window proportions kept
// between a narrowest and a widest shape, the range in which the pedalboard's
// layout holds (a tall, narrow window would stack the footer's controls and
// push the side panels off the stage). Hosts and the standalone window ask
// it while the player drags a corner or an edge.
class EditorSizeLimits final : public juce::ComponentBoundsConstrainer
{
public:
    static constexpr int minimumWidth = 800, minimumHeight = 500;
    // width / height. The footer's controls meet below about 1.06 (800x760);
    // 1.25 leaves a margin and still fills a 5:4 screen. Wider than 4 (past
    // a 32:9 screen) the stage would be a strip in the middle.
    static constexpr double narrowestAspect = 1.25, widestAspect = 4.0;

    EditorSizeLimits();

    // The size nearest to width x height that the limits allow, keeping the
    // width where it can (a drag of the bottom edge moves the height).
    static juce::Rectangle<int> limit (juce::Rectangle<int> bounds, bool keepHeight);

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;
};
