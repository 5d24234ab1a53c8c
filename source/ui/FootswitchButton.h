#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A stomp switch drawn from pictures: its status LED centred along the top,
// the pedal below it, up or pressed. Every click flips the toggle state,
// which the owner binds to a switch parameter.
class FootswitchButton final : public juce::Button
{
public:
    FootswitchButton (const juce::String& name, const juce::Image& pedalUp, const juce::Image& pedalDown,
                      const juce::Image& ledOff, const juce::Image& ledOn);
    ~FootswitchButton() override;

    static constexpr int ledSize = 20;
    static constexpr int pedalTop = 25;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Image upImage, downImage;
    std::array<juce::Image, 2> ledImages;   // off, on

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FootswitchButton)
};
