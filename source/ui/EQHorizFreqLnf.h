#pragma once

#include "ui/FaderLookAndFeel.h"

// The equaliser's vertical band faders: a thin track, a copper fill from the
// 0 dB centre to the thumb, a centre tick and a small dark thumb.
class EQHorizFreqLnf final : public FaderLookAndFeel
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};
