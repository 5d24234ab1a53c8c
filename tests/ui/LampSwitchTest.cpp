#include "ui/LampSwitch.h"

#include "OffscreenWindow.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour footer { 0xFF4A0F14 };

// The switch painted over the footer's red at a display scale.
juce::Image paintedAt (juce::Component& component, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (scale * static_cast<float> (component.getWidth())),
                       juce::roundToInt (scale * static_cast<float> (component.getHeight())), true);
    image.clear (image.getBounds(), footer);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

struct Glow
{
    int amberPixels = 0;   // the lit lamp's colour: strong red and green, little blue
    int brightestLegend = 0;
};

// The lamp lies in the upper half of the plate, the legend in the lower.
Glow glowOf (const juce::Image& image)
{
    Glow glow;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (y < image.getHeight() / 2)
                glow.amberPixels += p.getRed() > 230 && p.getGreen() > 150 && p.getBlue() < 130 ? 1 : 0;
            else
                glow.brightestLegend = juce::jmax (glow.brightestLegend, static_cast<int> (p.getBrightness() * 255.0f));
        }
    return glow;
}
} // namespace

// On, the lamp glows amber and the legend is bright; off, neither: at the
// smallest and the default footer sizes, on ordinary and double-density
// displays.
TEST (LampSwitch, LightsItsLampAndLegendOnlyWhenOn)
{
    LampSwitch hq ("HQ");
    for (const auto size : { juce::Point<int> (31, 27), juce::Point<int> (44, 49) })
        for (const auto scale : { 1.0f, 2.0f })
        {
            hq.setSize (size.x, size.y);
            hq.setToggleState (false, juce::dontSendNotification);
            const auto off = glowOf (paintedAt (hq, scale));
            hq.setToggleState (true, juce::dontSendNotification);
            const auto on = glowOf (paintedAt (hq, scale));

            const auto where = size.toString() + " at " + juce::String (scale);
            EXPECT_EQ (off.amberPixels, 0) << where;
            EXPECT_GE (on.amberPixels, juce::roundToInt (4.0f * scale * scale)) << where;
            EXPECT_GT (on.brightestLegend, off.brightestLegend + 40) << where;
        }
}

// The pictures the switch keeps of its looks show what drawing the look
// directly shows, in every state, also after the state changed.
TEST (LampSwitch, ItsPicturesMatchItsLooksDrawnDirectly)
{
    constexpr int tolerance = 8;   // a translucent picture blended once rounds differently

    LampSwitch hq ("HQ");
    hq.setSize (44, 49);
    for (const auto scale : { 1.0f, 2.0f })
        for (const auto on : { false, true })
            for (const auto& s : buttonLooks)
            {
                hq.setToggleState (on, juce::dontSendNotification);
                hq.setState (s.state);
                paintedAt (hq, scale);   // makes the picture; the next paint copies it
                const auto cached = paintedAt (hq, scale);

                auto direct = cached.createCopy();
                direct.clear (direct.getBounds(), footer);
                juce::Graphics g (direct);
                g.addTransform (juce::AffineTransform::scale (scale));
                hq.drawLook (g, on, s.over, s.down);
                EXPECT_LE (largestDifference (cached, direct), tolerance) << "on " << on << " state " << s.state << " scale " << scale;
            }
}
