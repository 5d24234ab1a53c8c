/*
 * Paints a vertical fader in one call, back to front: track, fill between centre and thumb, centre
 * tick, thumb shadow, thumb. It reads only the thumb's pixel position, not the slider's value or
 * range.
 */
#include "ui/EQHorizFreqLnf.h"

#include <cmath>

void EQHorizFreqLnf::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float, float, juce::Slider::SliderStyle, juce::Slider&)
{
    const auto cx = static_cast<float> (x) + static_cast<float> (width) / 2.0f;
    const auto top = static_cast<float> (y);
    const auto middle = top + static_cast<float> (height) / 2.0f;   // 0 dB of the symmetric range

    g.setColour (juce::Colour (0x8CC8C0A0));
    g.fillRoundedRectangle (cx - 1.5f, top, 3.0f, static_cast<float> (height), 1.2f);
    g.setColour (juce::Colour (0xCCA66B37));
    // Starting at the upper of the two points makes the fill work both ways: with y 0 and height
    // 100, a thumb at 20 fills 20 to 50, one at 70 fills 50 to 70.
    g.fillRoundedRectangle (cx - 1.5f, juce::jmin (middle, sliderPos), 3.0f, std::abs (sliderPos - middle), 1.2f);
    g.setColour (juce::Colour (0x998A6840));
    g.fillRect (juce::Rectangle<float> (cx - 5.0f, middle - 0.8f, 10.0f, 1.6f));

    g.setColour (juce::Colour (0x40000000));
    g.fillRoundedRectangle (cx - 6.5f, sliderPos - 1.5f, 14.0f, 5.0f, 2.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF3A3A3A), cx, sliderPos - 2.5f,
                                             juce::Colour (0xFF111111), cx, sliderPos + 2.5f, false));
    g.fillRoundedRectangle (cx - 7.0f, sliderPos - 2.5f, 14.0f, 5.0f, 2.0f);
}
