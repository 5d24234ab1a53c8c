#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The footer's small knobs, drawn with vectors: a dark body on a faint track,
// with a gold value arc that grows from zero for ranges around zero.
class PremiumKnobLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
};
