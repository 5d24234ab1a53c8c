#pragma once

#include "dsp/ReferenceSpectrum.h"

#include <juce_core/juce_core.h>

#include <array>

// The acoustic guitars an image can be fitted to without a microphone: the
// long-term spectrum of each, compiled into the program from
// resources/acoustic and read once per process.
namespace AcousticReferences
{
inline constexpr std::array names { "steel", "nylon" };

// The reference of that name ("steel", "nylon"), or null for any other.
const ReferenceSpectrum* find (const juce::String& name);

// "\"steel\" or \"nylon\"", as a message lists the choices.
juce::String choicesInWords();

// Why the built-in text of that name cannot be read (empty when it can),
// for a test to make sure every reference shipped reads.
juce::String problemWith (const juce::String& name);
} // namespace AcousticReferences
