#include "ui/ParameterAttachments.h"

namespace
{
template <typename Attachment, typename Control>
std::unique_ptr<Attachment> attachControl (juce::AudioProcessorValueTreeState& parameters, const char* parameterId,
                                           Control& control)
{
    control.setComponentID (parameterId);
    auto* parameter = parameters.getParameter (parameterId);
    return parameter != nullptr ? std::make_unique<Attachment> (*parameter, control) : nullptr;
}
} // namespace

namespace ParameterAttachments
{
std::unique_ptr<juce::SliderParameterAttachment> attach (juce::AudioProcessorValueTreeState& parameters,
                                                         const char* parameterId, juce::Slider& slider)
{
    return attachControl<juce::SliderParameterAttachment> (parameters, parameterId, slider);
}

std::unique_ptr<juce::ButtonParameterAttachment> attach (juce::AudioProcessorValueTreeState& parameters,
                                                         const char* parameterId, juce::Button& button)
{
    return attachControl<juce::ButtonParameterAttachment> (parameters, parameterId, button);
}
} // namespace ParameterAttachments
