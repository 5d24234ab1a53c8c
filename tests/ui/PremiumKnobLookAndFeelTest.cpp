#include "ui/PremiumKnobLookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int size = 100;
constexpr float startAngle = -2.4f, endAngle = 2.4f;

// Paints a knob of the range at the value and returns the colour on the
// track (radius 0.45 of the size) at the angle.
juce::Colour trackColourAt (double minimum, double maximum, double value, float angle)
{
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setRange (minimum, maximum);
    slider.setValue (value);
    PremiumKnobLookAndFeel lnf;
    juce::Image canvas (juce::Image::ARGB, size, size, true);
    juce::Graphics g (canvas);
    const auto position = static_cast<float> ((value - minimum) / (maximum - minimum));
    lnf.drawRotarySlider (g, 0, 0, size, size, position, startAngle, endAngle, slider);

    const auto radius = 0.45f * size;
    return canvas.getPixelAt (juce::roundToInt (50.0f + radius * std::sin (angle)),
                              juce::roundToInt (50.0f - radius * std::cos (angle)));
}

bool isGold (juce::Colour c)
{
    return c.getAlpha() > 200 && c.getRed() > 180 && c.getBlue() < 170;
}
} // namespace

TEST (PremiumKnobLookAndFeel, ValueArcStartsAtZeroForRangesAroundZero)
{
    struct Case
    {
        double minimum, maximum, value;
        float probeAngle;
        bool gold;
    };
    const Case cases[] = {
        { 0.0, 1.0, 0.5, -1.8f, true },     // from the start up to the value
        { 0.0, 1.0, 0.5, 1.0f, false },     // beyond the value: bare track
        { -12.0, 12.0, -6.0, -0.6f, true }, // from the midpoint back towards the start
        { -12.0, 12.0, -6.0, -1.8f, false },
        { -12.0, 12.0, 0.0, -0.3f, false }, // at zero: no value arc at all
        { -12.0, 12.0, 0.0, 0.3f, false },
        { -24.0, 24.0, 12.0, 0.6f, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isGold (trackColourAt (c.minimum, c.maximum, c.value, c.probeAngle)), c.gold)
            << c.minimum << ".." << c.maximum << " at " << c.value << ", probe " << c.probeAngle;
}
