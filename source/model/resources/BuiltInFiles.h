#pragma once

#include <juce_core/juce_core.h>

// The built-in model and impulse response, written from the embedded
// resources into the program's folder at every start, because their loaders
// read files.
namespace BuiltInFiles
{
// "Corvane" in the user's application-data folder (~/.config on Linux),
// created with its parents when missing.
juce::File programFolder();

// Replace "model3.nam" / "ir.wav" in the folder with the embedded bytes
// (through a temporary file that then takes the old one's place) and return
// the file. A failed write is not reported: whatever is at the path then
// stays there for the loader to accept or refuse.
juce::File writeModel (const juce::File& folder);
juce::File writeImpulseResponse (const juce::File& folder);

// The same for the built-in body images: "body_image.wav" (a steel-string
// guitar) and "body_image_nylon.wav" (a nylon-string one).
juce::File writeBodyImage (const juce::File& folder);
juce::File writeNylonBodyImage (const juce::File& folder);
} // namespace BuiltInFiles
