#include "app/FactoryPresets.h"

#include "engine/ParamIDs.h"

namespace
{
struct Preset
{
    const char* name;
    float inputGain, outputGain, attack, body, air, brilliance;
    bool bypass, reverbOn, piezoMic;
    float capo;
};

// bypass on engages the acoustic chain: every preset leaves it on.
const Preset presets[FactoryPresets::count] = {
    { "Default Voss", 0.0f, 0.0f, 0.1f, 0.5f, 0.5f, 0.5f, true, true, false, 0.0f },
    { "Gentle Voss", 0.0f, 0.0f, 0.15f, 0.6f, 0.3f, 0.2f, true, true, false, 0.0f },
    { "Serenade Voss", 3.0f, 0.0f, 0.2f, 0.5f, 0.2f, 0.4f, true, true, false, 0.0f },
    { "Gritty Voss", 6.0f, -3.0f, 0.25f, 0.7f, 0.1f, 0.6f, true, true, false, 0.0f },
    { "Dreaming Voss", 0.0f, -2.0f, 0.1f, 0.5f, 0.8f, 0.5f, true, true, false, 0.0f },
};

void setPlain (juce::AudioProcessorValueTreeState& parameters, const char* id, float value)
{
    if (auto* parameter = parameters.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void setSwitch (juce::AudioProcessorValueTreeState& parameters, const char* id, bool on)
{
    if (auto* parameter = parameters.getParameter (id))
        parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
}
} // namespace

namespace FactoryPresets
{
const std::array<const char*, count>& names()
{
    static const std::array<const char*, count> list { presets[0].name, presets[1].name, presets[2].name,
                                                       presets[3].name, presets[4].name };
    return list;
}

bool contains (const juce::String& name)
{
    for (const auto& preset : presets)
        if (name == preset.name)
            return true;
    return false;
}

bool isFactoryName (const juce::String& name)
{
    for (const auto& preset : presets)
        if (name.equalsIgnoreCase (preset.name))
            return true;
    return false;
}

bool apply (const juce::String& name, juce::AudioProcessorValueTreeState& parameters)
{
    for (const auto& p : presets)
    {
        if (name != p.name)
            continue;
        setPlain (parameters, ParamIDs::inputGain, p.inputGain);
        setPlain (parameters, ParamIDs::outputGain, p.outputGain);
        setPlain (parameters, ParamIDs::attack, p.attack);
        setPlain (parameters, ParamIDs::body, p.body);
        setPlain (parameters, ParamIDs::air, p.air);
        setPlain (parameters, ParamIDs::brilliance, p.brilliance);
        setSwitch (parameters, ParamIDs::bypass, p.bypass);
        setSwitch (parameters, ParamIDs::reverbOn, p.reverbOn);
        setSwitch (parameters, ParamIDs::piezoMic, p.piezoMic);
        setPlain (parameters, ParamIDs::capo, p.capo);
        return true;
    }
    return false;
}
} // namespace FactoryPresets
