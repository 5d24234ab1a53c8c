#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Binds a control to the parameter of that identifier, and names the control
// after it (its component ID). An identifier the tree does not know gives no
// attachment: the control then works unbound. Text typed into a slider that
// does not start with a number leaves its value as it is.
namespace ParameterAttachments
{
std::unique_ptr<juce::SliderParameterAttachment> attach (juce::AudioProcessorValueTreeState& parameters,
                                                         const char* parameterId, juce::Slider& slider);
std::unique_ptr<juce::ButtonParameterAttachment> attach (juce::AudioProcessorValueTreeState& parameters,
                                                         const char* parameterId, juce::Button& button);
} // namespace ParameterAttachments
