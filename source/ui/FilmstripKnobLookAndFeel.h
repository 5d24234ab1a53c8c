#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <utility>
#include <vector>

// Rotary knobs drawn from a vertical strip of square frames, one per
// position, first frame at the minimum. Without a strip it draws the
// framework's default knob.
class FilmstripKnobLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    ~FilmstripKnobLookAndFeel() override;

    // Takes the strip; its width is the frame size, and height / width (whole
    // frames only) the frame count. An invalid or empty image changes nothing
    // but the stored image.
    void setFilmstrip (const juce::Image& image);

    int getNumFrames() const noexcept { return numFrames; }

    // The frame shown for a proportional position in 0..1.
    int frameIndexFor (float sliderPosProportional) const noexcept;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    // A frame scaled (with proper reduction) to a knob's size in physical
    // pixels, made on its first use at that size, so a repaint copies pixels
    // instead of resampling the large frame.
    const juce::Image& scaledFrame (int index, int width, int height);

    juce::Image filmstrip;
    int frameSize = 0;
    int numFrames = 0;

    static constexpr size_t maxCachedSizes = 6;
    std::map<std::pair<int, int>, std::vector<juce::Image>> scaledFrames;
};
