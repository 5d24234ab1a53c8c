#include "editor/PedalboardBackdrop.h"

#include <gtest/gtest.h>

namespace
{
juce::Image picture (juce::Image::PixelFormat format, int width, int height, juce::Colour top, juce::Colour bottom)
{
    juce::Image image (format, width, height, true);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, static_cast<float> (height), false));
    g.fillAll();
    return image;
}

// Paints the backdrop over a transparent picture: how many pixels it left
// not fully covered.
int uncoveredPixels (PedalboardBackdrop& backdrop, juce::Rectangle<int> window, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (scale * static_cast<float> (window.getWidth())),
                       juce::roundToInt (scale * static_cast<float> (window.getHeight())), true);
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        backdrop.paint (g);
    }
    int uncovered = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            uncovered += image.getPixelAt (x, y).getAlpha() < 255 ? 1 : 0;
    return uncovered;
}
} // namespace

// The window is opaque: whatever the backdrop draws covers it, sharp at the
// first paint, stretched while a resize goes on.
TEST (PedalboardBackdrop, CoversTheWindowAndWaitsForTheSizeToSettleBeforeRescaling)
{
    juce::Component window;
    PedalboardBackdrop backdrop (window);
    backdrop.setPictures (picture (juce::Image::RGB, 480, 320, juce::Colours::brown, juce::Colours::black),
                          picture (juce::Image::ARGB, 120, 180, juce::Colours::red.withAlpha (0.5f), juce::Colours::darkred));

    const juce::Rectangle<int> first (0, 0, 400, 300), second (0, 0, 380, 290);
    backdrop.setLayout (first, { 150, 40, 100, 150 });
    EXPECT_FALSE (backdrop.isSharpFor (1.0f));
    EXPECT_EQ (uncoveredPixels (backdrop, first, 1.0f), 0);
    EXPECT_TRUE (backdrop.isSharpFor (1.0f));

    backdrop.setLayout (second, { 140, 38, 96, 146 });
    EXPECT_EQ (uncoveredPixels (backdrop, second, 1.0f), 0);
    EXPECT_FALSE (backdrop.isSharpFor (1.0f));   // not before the size has settled
    EXPECT_EQ (uncoveredPixels (backdrop, second, 2.0f), 0);
}

// On a display of two pixels per point the picture is made for its pixels.
TEST (PedalboardBackdrop, MakesItsPictureAtTheDisplaysScale)
{
    juce::Component window;
    PedalboardBackdrop backdrop (window);
    backdrop.setPictures (picture (juce::Image::RGB, 480, 320, juce::Colours::brown, juce::Colours::black), {});
    const juce::Rectangle<int> area (0, 0, 200, 150);
    backdrop.setLayout (area, {});
    EXPECT_EQ (uncoveredPixels (backdrop, area, 2.0f), 0);
    EXPECT_TRUE (backdrop.isSharpFor (2.0f));
    EXPECT_FALSE (backdrop.isSharpFor (1.0f));
}
