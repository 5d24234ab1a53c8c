#include "editor/EqSwitch.h"

EqSwitch::EqSwitch (juce::AudioProcessorValueTreeState& parameterTree) : juce::TextButton ("EQ"), curve (parameterTree)
{
    setClickingTogglesState (false);
    setTooltip ("Equaliser on or off (off keeps the curve for later)");
    setTitle ("Equaliser");
    on = ! curve.isAside();
    setToggleState (on, juce::dontSendNotification);
}

void EqSwitch::clicked()
{
    setOn (! on);
}

void EqSwitch::setOn (bool shouldBeOn)
{
    if (shouldBeOn == on)
        return;
    curve.setAside (! shouldBeOn);
    show (shouldBeOn);
}

void EqSwitch::refresh()
{
    if (const auto treeSaysOn = ! curve.isAside(); treeSaysOn != on)
        show (treeSaysOn);
}

void EqSwitch::show (bool isNowOn)
{
    on = isNowOn;
    setToggleState (on, juce::dontSendNotification);
    if (onSwitched)
        onSwitched (on);
}
