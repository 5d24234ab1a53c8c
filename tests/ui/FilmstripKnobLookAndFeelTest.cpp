/*
 * Checks which frame of a filmstrip image the knob draws for a slider position, by painting onto a
 * small canvas and reading a pixel back. The strips are made so that a pixel's grey level is its
 * frame number, and without a strip the knob must still draw something.
 */
#include "ui/FilmstripKnobLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// A strip whose frame i is filled with grey level i, so a drawn frame tells its index.
juce::Image numberedStrip (int frameSize, int frames, int extraRows = 0)
{
    // Frames are stacked downwards. The image starts transparent, so the extra rows stay empty.
    // Grey levels tell at most 256 frames apart.
    juce::Image strip (juce::Image::ARGB, frameSize, frameSize * frames + extraRows, true);
    juce::Graphics g (strip);
    for (int i = 0; i < frames; ++i)
    {
        g.setColour (juce::Colour (static_cast<juce::uint8> (i), static_cast<juce::uint8> (i), static_cast<juce::uint8> (i)));
        g.fillRect (0, i * frameSize, frameSize, frameSize);
    }
    return strip;
}

int drawnFrame (FilmstripKnobLookAndFeel& lnf, double value)
{
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    // With a range of 0 to 1 the value equals the proportional position passed to
    // drawRotarySlider.
    slider.setRange (0.0, 1.0);
    slider.setValue (value);
    juce::Image canvas (juce::Image::ARGB, 30, 20, true);
    juce::Graphics g (canvas);
    lnf.drawRotarySlider (g, 0, 0, 30, 20, static_cast<float> (value), -2.4f, 2.4f, slider);
    // The canvas is wider than it is high, and its middle lies inside a frame drawn centred.
    return canvas.getPixelAt (15, 10).getRed();
}
} // namespace

TEST (FilmstripKnobLookAndFeel, PicksTheFrameForThePosition)
{
    FilmstripKnobLookAndFeel lnf;
    lnf.setFilmstrip (numberedStrip (8, 128));
    ASSERT_EQ (lnf.getNumFrames(), 128);

    // Over 127 steps, 0.5 falls on 63.5 and 0.25 on 31.75; cutting off the fraction would give 63
    // and 31 instead of the expected 64 and 32.
    const std::pair<double, int> cases[] = { { 0.0, 0 }, { 1.0, 127 }, { 0.5, 64 }, { 0.25, 32 } };
    for (const auto& [position, frame] : cases)
        EXPECT_EQ (drawnFrame (lnf, position), frame) << position;
}

TEST (FilmstripKnobLookAndFeel, IgnoresRowsBeyondTheLastWholeFrame)
{
    FilmstripKnobLookAndFeel lnf;
    // The strip is 85 rows high: ten frames of 8 and 5 rows left over, which must not count as an
    // eleventh.
    lnf.setFilmstrip (numberedStrip (8, 10, 5));
    EXPECT_EQ (lnf.getNumFrames(), 10);
    EXPECT_EQ (drawnFrame (lnf, 1.0), 9);
}

TEST (FilmstripKnobLookAndFeel, WithoutAStripDrawsTheDefaultKnob)
{
    FilmstripKnobLookAndFeel lnf;
    lnf.setFilmstrip ({});
    EXPECT_EQ (lnf.getNumFrames(), 0);

    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    // The canvas starts fully transparent, so a single pixel with some alpha proves that the knob
    // was drawn.
    juce::Image canvas (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (canvas);
    lnf.drawRotarySlider (g, 0, 0, 40, 40, 0.5f, -2.4f, 2.4f, slider);
    bool drewSomething = false;
    for (int y = 0; y < 40 && ! drewSomething; ++y)
        for (int x = 0; x < 40 && ! drewSomething; ++x)
            drewSomething = canvas.getPixelAt (x, y).getAlpha() > 0;
    EXPECT_TRUE (drewSomething);
}
