#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Every parameter of the chain, declared once: its identifier, name, range,
// step, default and unit. The processor builds its tree from it; the editor
// and the tools read ranges from the parameters it makes.
namespace ParameterSet
{
juce::AudioProcessorValueTreeState::ParameterLayout createLayout();
} // namespace ParameterSet
