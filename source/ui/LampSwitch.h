#pragma once

#include "ui/ScaledPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A mini latching switch for the footer: a small translucent plate with a
// lamp over a short legend ("HQ"). On, the lamp glows amber, as the
// footswitches' lamps do, the legend turns cream and the plate takes the
// copper edge of the footer's lit buttons; off, the lamp is dark and the
// legend dim. Every click flips the toggle state, which the owner binds to a
// switch parameter. Each look (normal, under the mouse, pressed; on or off)
// is drawn once at the display's scale and then copied.
class LampSwitch final : public juce::Button
{
public:
    explicit LampSwitch (const juce::String& legendText);

    // Draws the switch as it looks in a state: what its pictures hold.
    void drawLook (juce::Graphics& g, bool on, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) const;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    const juce::String legend;
    ScaledPictures looks { 6 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LampSwitch)
};
