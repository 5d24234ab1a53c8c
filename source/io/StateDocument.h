#pragma once

#include <juce_data_structures/juce_data_structures.h>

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
// sequence), holds a processing instruction after the XML declaration (on
// which that parser can loop for ever) or a markup declaration such as a
// document type (see readText).
std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);

// The same checks and parse for plain XML text (a preset file's content).
// Every state and preset document is parsed here and nowhere else. Tambrel
// never writes a document type declaration (or any other "<!" markup but
// comments and CDATA), and the framework's parser expands the entities one
// declares without limit: an entity that names itself recurses until the
// stack overflows. Such a text is refused before parsing.
std::unique_ptr<juce::XmlElement> readText (const void* text, size_t length);

// Reads a state or preset file, at most maxTextBytes + 16 bytes of it (the
// wrapper and a little more, so a caller sees that a longer file is too
// large). Only a regular file is read: a pipe would block for ever and a
// device may never end. Fails, with the reason, when the file does not
// exist, is not a regular file, or cannot be opened.
juce::Result loadFile (const juce::File& file, juce::MemoryBlock& content);

// A value a parameter's entry may hold: a finite number, or text in decimal
// notation (DecimalNotation) that reads as one. The framework would read
// "abc" as 0 and "12abc" as 12, and a NaN or an infinity would pass the
// parameters' range clamp unchanged and poison the chain.
bool isUsableValue (const juce::var& value);
} // namespace StateDocument
