#include "app/EqualiserCurveAside.h"

#include "engine/ParamIDs.h"

#include <cmath>

namespace
{
// The ten bands, the equaliser's volume and its gain.
const char* const parameterIds[] = { ParamIDs::eq31, ParamIDs::eq62, ParamIDs::eq125, ParamIDs::eq250,
                                     ParamIDs::eq500, ParamIDs::eq1k, ParamIDs::eq2k, ParamIDs::eq4k,
                                     ParamIDs::eq8k, ParamIDs::eq16k, ParamIDs::eqVol, ParamIDs::eqGain };
} // namespace

const juce::Identifier EqualiserCurveAside::asideType { "EqualiserAside" };

EqualiserCurveAside::EqualiserCurveAside (juce::AudioProcessorValueTreeState& parameterTree) : parameters (parameterTree) {}

bool EqualiserCurveAside::isAside() const
{
    return parameters.state.getChildWithName (asideType).isValid();
}

void EqualiserCurveAside::setAside (bool shouldBeAside)
{
    if (shouldBeAside == isAside())
        return;
    if (shouldBeAside)
        putAside();
    else
        bringBack();
}

void EqualiserCurveAside::putAside()
{
    juce::ValueTree aside (asideType);
    for (const auto* id : parameterIds)
        if (auto* parameter = parameters.getParameter (id))
        {
            aside.setProperty (id, parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValue())), nullptr);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (0.0f));
        }
    parameters.state.appendChild (aside, nullptr);
}

void EqualiserCurveAside::bringBack()
{
    auto& state = parameters.state;
    const auto aside = state.getChildWithName (asideType);
    for (const auto* id : parameterIds)
        if (auto* parameter = parameters.getParameter (id))
            if (const auto* value = aside.getPropertyPointer (id))
                if (const auto plain = static_cast<double> (*value); std::isfinite (plain))
                    parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> (plain)));
    state.removeChild (aside, nullptr);
}
