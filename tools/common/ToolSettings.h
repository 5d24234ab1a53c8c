#pragma once

#include "OutputFile.h"
#include "ParameterSetting.h"

#include <juce_core/juce_core.h>

#include <vector>

class CorvaneProcessor;

// The settings a tool's processor plays at, from the command line, in the
// order every tool applies them: the --state file first, then whatever the
// tool loads itself (a model, a response, an image), then the --preset and
// the --set values. A state that cannot be used is refused: a script that
// names a state never gets a result made with other settings than those.
namespace ToolSettings
{
// Restores the state file at `path` (as typed; relative to the working
// folder) into the processor. Throws ToolError (io) when the file cannot be
// read (missing, or not a regular file: a pipe would block for ever), is
// larger than any Tambrel state, is not a Tambrel state, or names a model,
// response or body image that cannot be loaded (and whose samples it does
// not carry).
void restoreState (CorvaneProcessor& processor, const juce::String& path);

// Applies the factory preset (none when empty) and then the settings in
// order. Returns the notes of settings rounded to their parameter's steps;
// throws a usage ToolError for a setting the parameter does not take.
juce::StringArray applyPresetAndSettings (CorvaneProcessor& processor, const juce::String& preset,
                                          const std::vector<ParameterSetting>& settings);

// Writes the processor's state into the output's stream; the caller commits
// the output. Throws ToolError (io) when the write fails.
void saveState (CorvaneProcessor& processor, const OutputFile& stateFile);
} // namespace ToolSettings
