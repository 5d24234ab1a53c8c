/*
 * Looks a parameter up by its identifier, labels the control from it and returns the attachment
 * that keeps the two in step. Both attach() overloads go through attachControl(); the slider one
 * then adds a unit suffix and a guard around text entry. The caller has to keep the returned
 * attachment, since destroying it ends the link.
 */
#include "ui/ParameterAttachments.h"

namespace
{
template <typename Attachment, typename Control>
std::unique_ptr<Attachment> attachControl (juce::AudioProcessorValueTreeState& parameters, const char* parameterId,
                                           Control& control)
{
    // Set before the lookup, so a control with an unknown identifier still carries its ID.
    control.setComponentID (parameterId);
    auto* parameter = parameters.getParameter (parameterId);
    if (parameter == nullptr)
        return nullptr;
    control.setTitle (parameter->getName (64));
    control.setTooltip (ParameterAttachments::describe (parameter->getName (64), *parameter));
    return std::make_unique<Attachment> (*parameter, control);
}
} // namespace

namespace ParameterAttachments
{
juce::String describe (const juce::String& name, const juce::RangedAudioParameter& parameter)
{
    if (parameter.isBoolean())
        return name + ": on or off";
    const auto unit = parameter.getLabel().isNotEmpty() ? " " + parameter.getLabel() : juce::String();
    // 0 and 1 are normalised values, so getText() gives the two ends of the range.
    return name + ": " + parameter.getText (0.0f, 16) + unit + " to " + parameter.getText (1.0f, 16) + unit;
}

std::unique_ptr<juce::SliderParameterAttachment> attach (juce::AudioProcessorValueTreeState& parameters,
                                                         const char* parameterId, juce::Slider& slider)
{
    // Comes first because the attachment's constructor installs its own valueFromTextFunction,
    // which the guard below wraps; the other way round the guard would be overwritten.
    auto attachment = attachControl<juce::SliderParameterAttachment> (parameters, parameterId, slider);
    // The unit shows wherever the value does (text box, readout while it moves).
    if (const auto* parameter = parameters.getParameter (parameterId); parameter != nullptr && parameter->getLabel().isNotEmpty())
        slider.setTextValueSuffix (" " + parameter->getLabel());

    // Typed text that does not start with a number keeps the value: read as
    // a number it would be 0 (0 dB for the gate is a heavy expander).
    slider.valueFromTextFunction = [&slider, parameterText = slider.valueFromTextFunction] (const juce::String& text)
    {
        const auto typed = text.trimStart();
        const auto number = typed.trimCharactersAtStart ("+-").trimStart();
        // "-.5" becomes ".5" and passes; "abc", "-" and empty text return the current value.
        if (! (juce::CharacterFunctions::isDigit (number[0]) || (number[0] == '.' && juce::CharacterFunctions::isDigit (number[1]))))
            return slider.getValue();
        return parameterText != nullptr ? parameterText (text) : typed.getDoubleValue();
    };
    return attachment;
}

std::unique_ptr<juce::ButtonParameterAttachment> attach (juce::AudioProcessorValueTreeState& parameters,
                                                         const char* parameterId, juce::Button& button)
{
    return attachControl<juce::ButtonParameterAttachment> (parameters, parameterId, button);
}
} // namespace ParameterAttachments
