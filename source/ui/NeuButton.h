#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The recorder's soft transport buttons: an icon and a label on a raised
// cream surface that sinks when pressed.
class NeuButton final : public juce::Button
{
public:
    enum Kind
    {
        record = 0,
        pause = 1,
        stop = 2
    };

    NeuButton() : Button ({}) {}

    int kind = record;   // set once by the owner
    bool lit = false;    // the record dot glows while a recording runs

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NeuButton)
};
