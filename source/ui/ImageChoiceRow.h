#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A choice of body image: a dot (copper while it plays), the name, and while
// it plays its length and rate; drawn on the list buttons' dark brown. The
// toggle state says whether it plays.
class ImageChoiceRow final : public juce::TextButton
{
public:
    // pathToPlay: empty for the built-in steel-string image.
    ImageChoiceRow (const juce::String& name, juce::String pathToPlay, const juce::String& tooltip);

    const juce::String& getPath() const noexcept { return path; }

    void showPlaying (bool playing, const juce::String& lengthAndRateText);

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::String path, details;
};
