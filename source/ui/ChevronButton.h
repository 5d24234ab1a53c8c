#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// "<" or ">": a chevron on a list button's background, for stepping back
// (direction -1) or on (+1).
class ChevronButton final : public juce::TextButton
{
public:
    ChevronButton (int stepDirection, const juce::String& title, const juce::String& tooltip);

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    int direction;
    juce::Path chevron;
};
