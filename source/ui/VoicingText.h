#pragma once

#include <juce_core/juce_core.h>

struct ResponseFile;

// How the voicing panel words what plays and what went wrong: the names of
// files and built-in images, lengths and rates, and the reasons a loader
// gave, turned into words a player reads.
namespace VoicingText
{
// A path's file name; a built-in's name as it is.
juce::String fileNameOf (const juce::String& path);

// The same file whichever way its path was written.
bool samePath (const juce::String& a, const juce::String& b);

// "Steel strings (built-in)", "Nylon strings (built-in)" or the file's name.
juce::String imageDisplayName (const juce::String& path);

// How a message names an image: a built-in by what it is, a file by its name.
juce::String imageForMessage (const juce::String& path);

// "180 ms, 48 kHz"; empty when there are no samples.
juce::String lengthAndRate (const ResponseFile* file);

// The loaders' reasons, fit to follow a colon (the WAV reader's refusals
// come in its own English). A reason that ends with the file's path loses
// it: the message names the file already.
juce::String readableReason (const juce::String& whyNot, const juce::String& path);
} // namespace VoicingText
