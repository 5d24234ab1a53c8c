#pragma once

#include "io/ResponseFile.h"

#include <juce_core/juce_core.h>

#include <memory>

// A response file's samples carried in a saved state, so that a session
// opened on another machine, or after the file was moved or deleted, sounds
// the same. One element per file, beside the parameters:
//   <ResponseSamples for="bodyImage" rate="48000" samples="(base64 of little-endian float32)"/>
// The property named by `for` keeps the file's path, for the name shown.
namespace StateSamples
{
inline constexpr const char* elementName = "ResponseSamples";

// Adds the first `keep` samples of the file under the property's name.
void embed (juce::XmlElement& state, const juce::String& forProperty, const ResponseFile& file, size_t keep);

// The samples carried for the property, shown as `path`; null when there
// are none or they are unusable.
std::shared_ptr<const ResponseFile> take (const juce::XmlElement& state, const juce::String& forProperty,
                                         const juce::String& path);
// Removes every samples element (they never enter the parameter tree).
void removeAll (juce::XmlElement& state);
} // namespace StateSamples
