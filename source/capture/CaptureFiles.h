#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The files a capture writes, only when the player asks: the image, into the
// "Images" folder, and the two recordings, into the recordings folder.
namespace CaptureFiles
{
// Writes mono samples as a 32-bit float WAV file, replacing a file of that
// name only once complete and on the disk (see SafeOutputFile), so a failed
// write leaves nothing half-written. Fails, with the reason, otherwise.
juce::Result writeWav (const juce::File& file, const std::vector<float>& samples, double sampleRate);

// The image file for a typed name in the Images folder; an empty File when
// the name cleans to nothing.
juce::File imageFileFor (const juce::String& typedName);

// The name, or "<name> 2", "<name> 3" and on: the first without an image.
juce::String freeImageName (const juce::String& name);

// "<name> pickup.wav" and "<name> mic.wav" in a folder, each numbered on
// when a file of that name exists, so nothing is ever replaced.
juce::File recordingFileFor (const juce::File& folder, const juce::String& name, const juce::String& which);
} // namespace CaptureFiles
