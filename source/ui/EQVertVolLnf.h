#pragma once

#include "ui/FaderLookAndFeel.h"

// The equaliser's horizontal volume and gain faders, drawn like the band
// faders turned on their side.
class EQVertVolLnf final : public FaderLookAndFeel
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};
