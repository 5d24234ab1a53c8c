#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// The footer's "EQ" switch. Off puts the equaliser's twelve values aside and
// zeroes them; on brings them back. The values aside live in the parameter
// tree, so the curve outlives the window, and the state (and a preset saved
// meanwhile) keeps it across restarts. The switch shows whatever the tree
// says: a preset or a state loaded with the curve aside shows it off.
class EqSwitch final : public juce::TextButton
{
public:
    explicit EqSwitch (juce::AudioProcessorValueTreeState& parameterTree);

    // The tree's child holding the values aside, one property per parameter.
    static const juce::Identifier asideType;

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

    juce::AudioProcessorValueTreeState& parameters;
    bool on = true;
};
