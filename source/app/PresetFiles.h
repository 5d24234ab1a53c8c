#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// User presets: one XML file per preset in "Corvane/Presets" under the
// user's application-data folder.
namespace PresetFiles
{
juce::File folder();

// The preset files directly in the folder, "*.xml", ordered by path ignoring
// case (A.xml before b.xml). Empty when the folder does not exist; listing
// never creates it.
std::vector<juce::File> list();

// "my.preset.xml" -> "my.preset".
juce::String displayName (const juce::File& file);

// A typed name made a plain, legal file name (without an extension):
// control characters, path separators and the characters file systems
// refuse are dropped, and leading or trailing dots and spaces trimmed, so no
// name ("../x", "a/b", "a\b") can leave its folder. Empty when nothing is left.
juce::String cleanName (const juce::String& typedName);

// The file a typed name is saved to, or an empty File when the name cannot
// name a preset. A name is outside input that becomes a path, so it is made
// a plain, legal file name first: control characters, path separators and
// the characters file systems refuse are dropped, and leading or trailing
// dots and spaces trimmed, so no name ("../x", "a/b", "a\b") can leave the folder.
juce::File fileFor (const juce::String& typedName);

// Writes a copy of the parameter state as a preset file (the framework's
// default XML text format), replacing a file of that name. Fails, with the
// reason, when it could not be written (the folder is then left as it was).
juce::Result save (juce::AudioProcessorValueTreeState& parameters, const juce::File& file);
// Writes a tree (the parameter state with whatever else a preset keeps).
juce::Result save (const juce::ValueTree& tree, const juce::File& file);

// Replaces the parameter state with the file's; false (and nothing changed)
// when the file cannot be read or holds no valid tree.
bool load (juce::AudioProcessorValueTreeState& parameters, const juce::File& file);
} // namespace PresetFiles
