#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Reading a saved state (or a preset file, which shares the format): the
// framework's binary XML wrapper, "VC2!", a 32-bit length and UTF-8 text.
// States come from outside (hosts, files), so they are checked first.
namespace StateDocument
{
// A state we write is a few kilobytes of text two elements deep (Parameters,
// then one PARAM per parameter). Anything far beyond that is not ours, and
// is refused before parsing: the framework's parser recurses once per
// level, so deep nesting would overflow the stack.
inline constexpr size_t maxTextBytes = 4 * 1024 * 1024;
inline constexpr int maxNestingDepth = 8;

// The XML in the blob, or nothing when the blob is not in the format, its
// text is larger or nested deeper than the bounds above, is not valid UTF-8
// (the framework's XML parser reads past the end of a broken multi-byte
// sequence), or holds a processing instruction after the XML declaration
// (on which that parser can loop for ever).
std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);

// The same checks and parse for plain XML text (a preset file's content).
std::unique_ptr<juce::XmlElement> readText (const void* text, size_t length);

// Reads a state or preset file, at most maxTextBytes + 16 bytes of it (the
// wrapper and a little more, so a caller sees that a longer file is too
// large without reading, say, a device that never ends). False when the
// file cannot be opened or is a folder.
bool loadFile (const juce::File& file, juce::MemoryBlock& content);

// A stored value that reads as NaN or infinity would pass the parameters'
// range clamp unchanged and poison the chain; such entries are dropped
// (whatever their tag: the framework finds a parameter's entry by its id
// alone).
void dropNonFiniteValues (juce::XmlElement& state);

// Gives every parameter of the processor exactly one usable entry in the
// state: entries without a finite value are removed, and a parameter left
// without one gets a PARAM entry holding its default (for a state about to
// be restored: the framework would keep the current value for a parameter
// the state does not name, and save it later without a value) or its
// current value (for a state about to be saved).
enum class ValueForMissing { defaultValue, currentValue };
void completeParameterValues (juce::ValueTree& state, const juce::AudioProcessor& processor, ValueForMissing fill);
} // namespace StateDocument
