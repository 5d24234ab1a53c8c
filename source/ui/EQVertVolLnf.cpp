/*
 * Paints a horizontal fader in one call, back to front: track, fill between centre and thumb,
 * centre tick, thumb shadow, thumb. The centre is the middle of the width, so it marks zero only
 * for a range symmetric about zero.
 */
#include "ui/EQVertVolLnf.h"

#include <cmath>

void EQVertVolLnf::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                     float, float, juce::Slider::SliderStyle, juce::Slider&)
{
    const auto left = static_cast<float> (x);
    const auto cy = static_cast<float> (y) + static_cast<float> (height) / 2.0f;
    const auto origin = left + static_cast<float> (width) / 2.0f;
    // The thumb's height follows the row's: 18 gives 14.04, and below about 11.5 it stays at 9.
    const auto thumb = juce::jmax (0.78f * static_cast<float> (height), 9.0f);

    g.setColour (juce::Colour (0x8CC8C0A0));
    g.fillRoundedRectangle (left, cy - 1.5f, static_cast<float> (width), 3.0f, 1.2f);
    g.setColour (juce::Colour (0xCCA66B37));
    // Works on either side of the centre: with x 0 and width 100, a thumb at 30 fills 30 to 50.
    g.fillRoundedRectangle (juce::jmin (origin, sliderPos), cy - 1.5f, std::abs (sliderPos - origin), 3.0f, 1.2f);
    g.setColour (juce::Colour (0x998A6840));
    g.fillRect (juce::Rectangle<float> (origin - 0.8f, cy - 5.0f, 1.6f, 10.0f));

    g.setColour (juce::Colour (0x38000000));
    g.fillRoundedRectangle (sliderPos - 2.0f, cy - thumb / 2.0f + 1.0f, 5.0f, thumb, 2.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF3A3A3A), sliderPos, cy - thumb / 2.0f,
                                             juce::Colour (0xFF111111), sliderPos, cy + thumb / 2.0f, false));
    g.fillRoundedRectangle (sliderPos - 2.5f, cy - thumb / 2.0f, 5.0f, thumb, 2.0f);
}
