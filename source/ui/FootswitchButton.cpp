/*
 * Paints the switch from two pairs of pictures chosen by the toggle state, which each click flips.
 * The LED takes a fixed strip along the top and the pedal a square in the rest of the height, so
 * the bounds set the pedal's size alone.
 */
#include "ui/FootswitchButton.h"

FootswitchButton::FootswitchButton (const juce::String& name, const juce::Image& pedalUp,
                                    const juce::Image& pedalDown, const juce::Image& ledOff,
                                    const juce::Image& ledOn)
    : Button (name), upImage (pedalUp), downImage (pedalDown), ledImages { ledOff, ledOn }
{
    setClickingTogglesState (true);
}

FootswitchButton::~FootswitchButton()
{
    upImage = {};
    downImage = {};
    ledImages = {};
}

void FootswitchButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto width = getWidth(), height = getHeight();
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    const auto& led = ledImages[getToggleState() ? 1 : 0];
    if (led.isValid())
        g.drawImage (led, juce::Rectangle<int> ((width - ledSize) / 2, 0, ledSize, ledSize).toFloat());

    // Latched on, the pedal stays drawn as pressed after the mouse is released.
    const auto& pedal = shouldDrawButtonAsDown || getToggleState() ? downImage : upImage;
    // At height 85 the pedal is a 60-pixel square.
    const auto pedalSize = height - pedalTop;
    if (pedal.isValid())
        g.drawImage (pedal, juce::Rectangle<int> ((width - pedalSize) / 2, pedalTop, pedalSize, pedalSize).toFloat());
}
