#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reading a saved state (or a preset file, which shares the format): the
// framework's binary XML wrapper, "VC2!", a 32-bit length and UTF-8 text.
// States come from outside (hosts, files), so they are checked first.
namespace StateDocument
{
// The XML in the blob, or nothing when the blob is not in the format, its
// text is not valid UTF-8 (the framework's XML parser reads past the end of
// a broken multi-byte sequence), or it holds a processing instruction after
// the XML declaration (on which that parser can loop for ever).
std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);

// The same checks and parse for plain XML text (a preset file's content).
std::unique_ptr<juce::XmlElement> readText (const void* text, size_t length);

// A stored value that reads as NaN or infinity would pass the parameters'
// range clamp unchanged and poison the chain; such entries are dropped
// (whatever their tag: the framework finds a parameter's entry by its id
// alone), so those parameters fall back to their defaults like any
// parameter not named.
void dropNonFiniteValues (juce::XmlElement& state);
} // namespace StateDocument
