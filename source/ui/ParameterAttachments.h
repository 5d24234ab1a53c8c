#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Binds a control to the parameter of that identifier, and names the control
// after it: its component ID, the title screen readers announce (the
// parameter's name) and a tooltip with the name and the range. An identifier
// the tree does not know gives no attachment: the control then works
// unbound. Text typed into a slider that does not start with a number leaves
// its value as it is.
namespace ParameterAttachments
{
// "Gate: -100.0 dB to 0.0 dB"; "Reverb: on or off".
juce::String describe (const juce::String& name, const juce::RangedAudioParameter& parameter);

std::unique_ptr<juce::SliderParameterAttachment> attach (juce::AudioProcessorValueTreeState& parameters,
                                                         const char* parameterId, juce::Slider& slider);
std::unique_ptr<juce::ButtonParameterAttachment> attach (juce::AudioProcessorValueTreeState& parameters,
                                                         const char* parameterId, juce::Button& button);
} // namespace ParameterAttachments
