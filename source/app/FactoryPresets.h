#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The five built-in presets. Each sets exactly ten parameters (the gains, the
// tone controls, the three switches and the capo) and leaves the rest alone.
namespace FactoryPresets
{
inline constexpr int count = 5;

// In list order: "Default Voss", "Gentle Voss", "Serenade Voss", "Gritty Voss", "Dreaming Voss".
const std::array<const char*, count>& names();

// True when the name is exactly a factory preset's.
bool contains (const juce::String& name);

// True when the name is a factory preset's, compared ignoring case.
bool isFactoryName (const juce::String& name);

// Sets the preset's parameters with host notification; false (and nothing
// set) for a name that is not one of them exactly.
bool apply (const juce::String& name, juce::AudioProcessorValueTreeState& parameters);
} // namespace FactoryPresets
