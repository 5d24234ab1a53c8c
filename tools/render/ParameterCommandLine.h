#pragma once

#include "RenderOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Lists the processor's parameters and sets them from the command line with
// plain (denormalised) values, the way a host automates them.
namespace ParameterCommandLine
{
// One tab-separated line per parameter, in index order:
// index, identifier, name, type, min, max, step, default, label.
juce::String listParameters (juce::AudioProcessor& processor);

// Throws a usage RenderError for an unknown identifier, a value that is not
// a decimal number, one outside the parameter's range, or a fraction for a
// whole-number parameter. Returns a note when the value was rounded to the
// parameter's step, otherwise nothing.
juce::String apply (juce::AudioProcessor& processor, const ParameterSetting& setting);
} // namespace ParameterCommandLine
