#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The recorder's pill-shaped "Choose Save Folder" button.
class NeuFolderButton final : public juce::Button
{
public:
    NeuFolderButton() : Button ("folder") {}

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NeuFolderButton)
};
