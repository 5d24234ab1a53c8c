/*
 * Turns ID=VALUE texts into parameter changes and builds the table of parameters they may name.
 * check finds the parameter, reads the number, tests it against the range and converts it to the
 * normalised form. apply then only hands that value over, so a caller can check a whole list
 * before changing the first parameter. Listing, lookup and the message for an unknown identifier
 * share rangedParameters, so they agree on which parameters exist.
 */
#include "ParameterCommandLine.h"

#include "DecimalNumber.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace
{
juce::String typeOf (const juce::RangedAudioParameter& parameter)
{
    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return "bool";
    if (dynamic_cast<const juce::AudioParameterInt*> (&parameter) != nullptr)
        return "int";
    return "float";
}

juce::String number (float value)
{
    return juce::String (value);
}

// A parameter without a range is left out, so it can be neither listed nor set. The pointers stay
// owned by the processor and must not outlive it.
std::vector<juce::RangedAudioParameter*> rangedParameters (juce::AudioProcessor& processor)
{
    std::vector<juce::RangedAudioParameter*> result;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            result.push_back (ranged);
    return result;
}

juce::String validIdentifiers (juce::AudioProcessor& processor)
{
    juce::StringArray ids;
    for (auto* parameter : rangedParameters (processor))
        ids.add (parameter->getParameterID());
    return ids.joinIntoString (", ");
}

[[noreturn]] void usageError (const juce::String& message)
{
    throw ToolError (ToolError::Kind::usage, message);
}

// Nothing when the text is not a finite number (or, for a switch, not true/false).
std::optional<float> parseValue (const juce::RangedAudioParameter& parameter, const juce::String& text)
{
    const auto isBool = typeOf (parameter) == "bool";
    if (isBool && text.equalsIgnoreCase ("true"))
        return 1.0f;
    if (isBool && text.equalsIgnoreCase ("false"))
        return 0.0f;

    if (! DecimalNumber::parse (text))
        return std::nullopt;
    const auto value = std::strtod (text.toRawUTF8(), nullptr);
    // The notation sets no bound on size: 1e999 is well formed, yet strtod returns infinity for
    // it.
    if (! std::isfinite (value))
        return std::nullopt;

    // A switch takes exactly 0 or 1. A value such as 0.5 is refused here, not rounded to one side.
    if (isBool && value != 0.0 && value != 1.0)
        usageError (parameter.getParameterID() + " is a switch: use 0, 1, true or false");

    return static_cast<float> (value);
}
} // namespace

namespace ParameterCommandLine
{
juce::String listParameters (juce::AudioProcessor& processor)
{
    juce::String listing;
    for (auto* parameter : rangedParameters (processor))
    {
        const auto& range = parameter->getNormalisableRange();
        const auto step = range.interval > 0.0f ? range.interval : 1.0f;
        // The default is held normalised, so it is converted to the plain units of the minimum and
        // maximum beside it.
        const juce::StringArray fields {
            juce::String (parameter->getParameterIndex()),
            parameter->getParameterID(),
            parameter->getName (256),
            typeOf (*parameter),
            number (range.start),
            number (range.end),
            number (step),
            number (parameter->convertFrom0to1 (parameter->getDefaultValue())),
            parameter->getLabel(),
        };
        listing << fields.joinIntoString ("\t") << "\n";
    }
    return listing;
}

CheckedSetting check (juce::AudioProcessor& processor, const ParameterSetting& setting)
{
    juce::RangedAudioParameter* parameter = nullptr;
    for (auto* candidate : rangedParameters (processor))
        if (candidate->getParameterID() == setting.id)
            parameter = candidate;

    if (parameter == nullptr)
        usageError ("unknown parameter \"" + setting.id + "\"; valid identifiers: " + validIdentifiers (processor));

    const auto parsed = parseValue (*parameter, setting.value);
    if (! parsed)
        usageError ("value \"" + setting.value + "\" for " + setting.id + " is not a number");

    const auto value = *parsed;
    const auto& range = parameter->getNormalisableRange();
    // Both ends are allowed. This has to come before the conversion below, which would pull a
    // value outside the range to its nearest end without a word.
    if (value < range.start || value > range.end)
        usageError (setting.id + " must be between " + number (range.start) + " and " + number (range.end)
                    + ", got " + setting.value);
    if (typeOf (*parameter) == "int" && value != std::floor (value))
        usageError (setting.id + " takes whole numbers, got " + setting.value);

    CheckedSetting checked { parameter, parameter->convertTo0to1 (value), {} };

    // A value between the parameter's steps is rounded to the nearest one,
    // as a host's would be; the user hears about it. The value the parameter
    // will report is the round trip that setting it and reading it back make.
    const auto stored = parameter->convertFrom0to1 (parameter->convertTo0to1 (parameter->convertFrom0to1 (checked.normalisedValue)));
    // The tolerance hides float noise from the round trip and grows with the value: 0.0001 up to a
    // magnitude of 1, but 0.2 at 2000. With steps of 0.1, 0.25 moves by about 0.05 and gets a
    // note.
    if (std::abs (stored - value) > 1.0e-4f * juce::jmax (1.0f, std::abs (value)))
        checked.roundingNote = setting.id + "=" + setting.value + " is rounded to " + number (stored) + " (steps of "
                               + number (range.interval) + ")";
    return checked;
}

// The setting should come from check: the pointer is used without a test, and a default
// CheckedSetting holds null.
void apply (const CheckedSetting& setting)
{
    setting.parameter->setValueNotifyingHost (setting.normalisedValue);
}

juce::String apply (juce::AudioProcessor& processor, const ParameterSetting& setting)
{
    // check throws before anything is applied, so a refused setting leaves the parameter as it
    // was.
    const auto checked = check (processor, setting);
    apply (checked);
    return checked.roundingNote;
}
} // namespace ParameterCommandLine
