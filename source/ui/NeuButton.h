#pragma once

#include "ui/ScaledPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The recorder's soft transport buttons: an icon and a label on a raised
// cream surface that sinks when pressed. Each look (normal, under the mouse,
// pressed; lit or not) is drawn once at the display's scale and then copied.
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

    // Draws the button as it looks in a state: what its pictures hold.
    void drawLook (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) const;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    ScaledPictures looks { 6 };
    int picturedKind = record;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NeuButton)
};
