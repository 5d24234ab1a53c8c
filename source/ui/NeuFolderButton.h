#pragma once

#include "ui/ScaledPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The recorder's pill-shaped "Choose Save Folder" button. Its two looks
// (raised, pressed) are drawn once at the display's scale and then copied.
class NeuFolderButton final : public juce::Button
{
public:
    NeuFolderButton() : Button ("folder") {}

    // Draws the button as it looks in a state: what its pictures hold.
    void drawLook (juce::Graphics& g, bool shouldDrawButtonAsDown) const;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    ScaledPictures looks { 2 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NeuFolderButton)
};
