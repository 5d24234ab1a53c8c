#pragma once

#include "app/EqualiserCurveAside.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The footer's "EQ" switch over the equaliser's curve aside: off puts the
// curve aside, on brings it back. The switch shows whatever the tree says: a
// preset or a state loaded with the curve aside shows it off.
class EqSwitch final : public juce::TextButton
{
public:
    explicit EqSwitch (juce::AudioProcessorValueTreeState& parameterTree);

    bool isOn() const noexcept { return on; }
    void setOn (bool shouldBeOn);
    // Follows the tree after it was replaced (a preset, a restored state).
    void refresh();

    // After the switch changed, by a click or by the tree.
    std::function<void (bool on)> onSwitched;

protected:
    void clicked() override;

private:
    void show (bool isNowOn);

    EqualiserCurveAside curve;
    bool on = true;
};
