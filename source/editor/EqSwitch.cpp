#include "editor/EqSwitch.h"

#include "ui/Palette.h"

EqSwitch::EqSwitch (juce::AudioProcessorValueTreeState& parameterTree) : juce::TextButton ("EQ"), curve (parameterTree)
{
    setClickingTogglesState (false);
    setTooltip ("Equaliser on or off (off keeps the curve for later)");
    setTitle ("Equaliser");
    // Only its text shows: the halo behind it is the editor's.
    setColour (juce::TextButton::buttonColourId, Palette::transparent);
    setColour (juce::TextButton::buttonOnColourId, Palette::transparent);
    setColour (juce::TextButton::textColourOffId, Palette::cream.withAlpha (0.6f));
    setColour (juce::TextButton::textColourOnId, Palette::cream);
    setColour (juce::ComboBox::outlineColourId, Palette::transparent);
    // The button draws neither fill nor outline, so its corners never show;
    // marking its edges connected only narrows the framework's text indents,
    // so "EQ" still fits (instead of "...") when the window is small.
    setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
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
