#pragma once

#include "ParameterSetting.h"

#include <juce_core/juce_core.h>

#include <vector>

// What every tool's command line may hold, read alike by ToolCommandLine:
// a tool's own options hold these and add theirs.
struct CommonOptions
{
    bool showHelp = false;
    bool showVersion = false;
    juce::String preset;    // --preset: a factory preset's name
    juce::String stateFile; // --state
    std::vector<ParameterSetting> settings; // --set, in command-line order
};
