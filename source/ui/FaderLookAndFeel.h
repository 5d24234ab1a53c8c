#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Base of the equaliser's fader look-and-feels: a fader is drawn whole by
// drawLinearSlider, so the framework's separate background and thumb
// drawing is switched off.
class FaderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float,
                                     juce::Slider::SliderStyle, juce::Slider&) override {}
    void drawLinearSliderThumb (juce::Graphics&, int, int, int, int, float, float, float,
                                juce::Slider::SliderStyle, juce::Slider&) override {}
};
