#pragma once

#include <juce_core/juce_core.h>

// One --set ID=VALUE argument, as typed.
struct ParameterSetting
{
    juce::String id;
    juce::String value;
};
