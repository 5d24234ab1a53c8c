/*
 * Turns the equaliser off by saving its parameter values in a child of the parameter tree and
 * setting them to zero, and on by writing them back and deleting that child. The child's presence
 * is the real state; `on` is a copy of it, which refresh() brings up to date after the tree was
 * replaced. Both setOn and refresh end in show(), which updates the button and then calls
 * onSwitched.
 */
#include "editor/EqSwitch.h"

#include "engine/ParamIDs.h"

#include <cmath>

namespace
{
// The twelve parameters the switch puts aside and brings back.
const char* const eqParameterIds[] = { ParamIDs::eq31, ParamIDs::eq62, ParamIDs::eq125, ParamIDs::eq250,
                                       ParamIDs::eq500, ParamIDs::eq1k, ParamIDs::eq2k, ParamIDs::eq4k,
                                       ParamIDs::eq8k, ParamIDs::eq16k, ParamIDs::eqVol, ParamIDs::eqGain };
} // namespace

const juce::Identifier EqSwitch::asideType { "EqualiserAside" };

EqSwitch::EqSwitch (juce::AudioProcessorValueTreeState& parameterTree) : juce::TextButton ("EQ"), parameters (parameterTree)
{
    // The button must not flip itself: its toggle state is set from `on` alone, here and in
    // show().
    setClickingTogglesState (false);
    setTooltip ("Equaliser on or off (off keeps the curve for later)");
    setTitle ("Equaliser");
    on = ! parameters.state.getChildWithName (asideType).isValid();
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

    auto& state = parameters.state;
    if (shouldBeOn)
    {
        const auto aside = state.getChildWithName (asideType);
        // An id with no parameter, no saved value or a value that is not finite is skipped, so
        // that parameter keeps its current value.
        for (const auto* id : eqParameterIds)
            if (auto* parameter = parameters.getParameter (id))
                if (const auto* value = aside.getPropertyPointer (id))
                    if (const auto plain = static_cast<double> (*value); std::isfinite (plain))
                        parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> (plain)));
        state.removeChild (aside, nullptr);
    }
    else
    {
        juce::ValueTree aside (asideType);
        for (const auto* id : eqParameterIds)
            if (auto* parameter = parameters.getParameter (id))
            {
                // Stored in the parameter's own units, not as 0 to 1, which is why switching on
                // converts back.
                aside.setProperty (id, parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValue())), nullptr);
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (0.0f));
            }
        state.removeChild (state.getChildWithName (asideType), nullptr);
        state.appendChild (aside, nullptr);
    }
    show (shouldBeOn);
}

void EqSwitch::refresh()
{
    const auto treeSaysOn = ! parameters.state.getChildWithName (asideType).isValid();
    if (treeSaysOn != on)
        show (treeSaysOn);
}

void EqSwitch::show (bool isNowOn)
{
    on = isNowOn;
    setToggleState (on, juce::dontSendNotification);
    if (onSwitched)
        onSwitched (on);
}
