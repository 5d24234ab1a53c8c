#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The footer's tuner switch: the tuning fork, brighter while the tuner is on.
// A click toggles it; what the tuner does is its owner's.
class TunerButton final : public juce::ImageButton
{
public:
    explicit TunerButton (const juce::Image& tuningFork);

    // The picture's opacities for on or off.
    void showOn (bool on);

private:
    juce::Image picture;
};
