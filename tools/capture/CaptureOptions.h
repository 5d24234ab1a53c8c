#pragma once

#include "CommonOptions.h"
#include "ParameterSetting.h"
#include "ToolError.h"

#include <juce_core/juce_core.h>

#include <vector>

// The command line of tambrel-capture.
// An empty preset means "Default Voss" unless a state is given.
struct CaptureOptions : CommonOptions
{
    juce::String pickupFile;
    juce::String microphoneFile;    // empty with --acoustic
    juce::String outputFile;
    juce::String acoustic;          // --acoustic: "steel" or "nylon"; empty for a capture with a microphone

    // The preset played when neither --preset nor --state names the settings.
    static constexpr auto defaultPreset = "Default Voss";

    // The preset to apply (possibly none), from --preset and --state.
    juce::String presetToApply() const;

    // Throws a usage ToolError for anything it cannot accept (ToolCommandLine's policy).
    static CaptureOptions parse (const juce::StringArray& arguments);
};
