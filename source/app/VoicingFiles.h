#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The player's body images: WAV files in "Corvane/Images", beside the
// presets folder under the user's application-data folder.
namespace VoicingFiles
{
juce::File imagesFolder();

// The "*.wav" files directly in the folder, ordered by name ignoring case.
// Empty when the folder does not exist; listing never creates it.
std::vector<juce::File> listImages();

// The image `step` places after `current` in the list (before it for a
// negative step), wrapping round; the first (or last) when `current` is not
// in the list; an empty File when the list is empty.
juce::File neighbour (const juce::File& current, int step);
} // namespace VoicingFiles
