#include "ui/FootswitchButton.h"

#include <gtest/gtest.h>

namespace
{
juce::Image solid (juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, 10, 10, false);
    image.clear (image.getBounds(), colour);
    return image;
}

const juce::Colour up { 0xFF0000FF }, down { 0xFF00FF00 }, ledOff { 0xFF202020 }, ledOn { 0xFFFF0000 };

struct Painted
{
    juce::Colour led, pedal;
};

Painted paint (FootswitchButton& button)
{
    const auto image = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
    return { image.getPixelAt (button.getWidth() / 2, 10), image.getPixelAt (button.getWidth() / 2, 80) };
}
} // namespace

TEST (FootswitchButton, ShowsTheLedAboveAndThePedalBelow)
{
    FootswitchButton button ("Acoustic", solid (up), solid (down), solid (ledOff), solid (ledOn));
    button.setBounds (0, 0, 137, 137);

    auto painted = paint (button);
    EXPECT_EQ (painted.led, ledOff);
    EXPECT_EQ (painted.pedal, up);

    // On shows the pressed pedal and the lit LED, also with the mouse away.
    button.setToggleState (true, juce::dontSendNotification);
    painted = paint (button);
    EXPECT_EQ (painted.led, ledOn);
    EXPECT_EQ (painted.pedal, down);

    // Beside the 20-pixel LED and left of the pedal nothing is drawn.
    const auto image = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (30, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (5, 80).getAlpha(), 0);
}

TEST (FootswitchButton, EveryClickFlipsTheToggle)
{
    FootswitchButton button ("Reverb", {}, {}, {}, {});   // missing pictures draw nothing
    button.setBounds (0, 0, 80, 80);
    EXPECT_TRUE (button.getClickingTogglesState());
    EXPECT_NO_THROW (paint (button));
}
