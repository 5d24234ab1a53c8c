#pragma once

#include "CommonOptions.h"
#include "ParameterSetting.h"

#include <juce_core/juce_core.h>

#include <vector>

// One --at SECONDS ID=VALUE argument: a time checked to be a decimal number
// of seconds, not negative, and the setting to make then.
struct ParameterChange
{
    juce::String seconds;
    ParameterSetting setting;
    juce::String asTyped; // "--at 12 bodyMix=0", to name it in messages
};

// The command line of tambrel-render.
struct RenderOptions : CommonOptions
{
    bool listParameters = false;
    bool tuner = false;
    std::vector<ParameterChange> changes; // in command-line order
    int blockSize = 512;
    int inputChannels = 1;
    int outputChannels = 2;
    juce::String recordFolder;
    juce::String modelFile;
    juce::String irFile;
    juce::String bodyImageFile;
    juce::String builtInImage;   // --body-image: steel or nylon
    juce::String saveStateFile;
    juce::String inputFile;
    juce::String outputFile;

    // The tuner analyses windows of this many samples; with --tuner a block
    // may complete at most one of them, so that each reading can be printed.
    static constexpr int largestTunerBlock = 4096;

    // The recorder buffers 32768 frames; with --record a block must fit
    // well inside that while the disk catches up.
    static constexpr int largestRecordBlock = 16384;

    // Throws a usage ToolError for anything it cannot accept.
    static RenderOptions parse (const juce::StringArray& arguments);
};
