#pragma once

#include "ParameterSetting.h"
#include "ToolError.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Lists the processor's parameters and sets them from the command line with
// plain (denormalised) values, the way a host automates them.
namespace ParameterCommandLine
{
// One tab-separated line per parameter, in index order:
// index, identifier, name, type, min, max, step, default, label.
juce::String listParameters (juce::AudioProcessor& processor);

// A setting checked against its parameter, ready to be applied (now for
// --set, between blocks for --at).
struct CheckedSetting
{
    juce::RangedAudioParameter* parameter = nullptr;
    float normalisedValue = 0.0f;
    // Says so when the value lies between the parameter's steps and will be
    // rounded, otherwise empty.
    juce::String roundingNote;
};

// Throws a usage ToolError for an unknown identifier, a value that is not
// a decimal number, one outside the parameter's range, or a fraction for a
// whole-number parameter. Changes nothing.
CheckedSetting check (juce::AudioProcessor& processor, const ParameterSetting& setting);

// Gives the parameter its value as a host's automation does.
void apply (const CheckedSetting& setting);

// check, then apply; returns the rounding note.
juce::String apply (juce::AudioProcessor& processor, const ParameterSetting& setting);
} // namespace ParameterCommandLine
