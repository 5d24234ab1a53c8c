#include "CaptureOptions.h"

#include "app/FactoryPresets.h"

namespace
{
[[noreturn]] void usageError (const juce::String& message)
{
    throw ToolError (ToolError::Kind::usage, message);
}

juce::String presetNames()
{
    juce::StringArray names;
    for (const auto* name : FactoryPresets::names())
        names.add (juce::String ("\"") + name + "\"");
    return names.joinIntoString (", ");
}
} // namespace

juce::String CaptureOptions::presetToApply() const
{
    if (preset.isNotEmpty())
        return preset;
    return stateFile.isEmpty() ? juce::String (defaultPreset) : juce::String();
}

CaptureOptions CaptureOptions::parse (const juce::StringArray& arguments)
{
    CaptureOptions options;
    juce::StringArray positional;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        const auto nextValue = [&]() -> juce::String
        {
            if (i + 1 >= arguments.size())
                usageError (argument + " needs a value");
            return arguments[++i];
        };

        if (argument == "--help" || argument == "-h")
            options.showHelp = true;
        else if (argument == "--preset")
        {
            options.preset = nextValue();
            if (! FactoryPresets::contains (options.preset))
                usageError ("unknown preset \"" + options.preset + "\"; the presets are " + presetNames());
        }
        else if (argument == "--state")
        {
            options.stateFile = nextValue();
            if (options.stateFile.isEmpty())
                usageError ("--state needs a path, got an empty one");
        }
        else if (argument == "--set")
        {
            const auto text = nextValue();
            if (! text.contains ("="))
                usageError ("--set needs ID=VALUE, got \"" + text + "\"");
            options.settings.push_back ({ text.upToFirstOccurrenceOf ("=", false, false).trim(),
                                          text.fromFirstOccurrenceOf ("=", false, false).trim() });
        }
        else if (argument.startsWith ("--"))
            usageError ("unknown option " + argument);
        else
            positional.add (argument);
    }

    if (options.showHelp)
        return options;
    if (positional.size() != 3)
        usageError ("needs PICKUP.wav MIC.wav OUT.wav, got " + juce::String (positional.size()) + " file name(s)");

    options.pickupFile = positional[0];
    options.microphoneFile = positional[1];
    options.outputFile = positional[2];
    for (const auto& [path, name] : { std::pair { options.pickupFile, "PICKUP.wav" },
                                      std::pair { options.microphoneFile, "MIC.wav" },
                                      std::pair { options.outputFile, "OUT.wav" } })
        if (path.isEmpty())
            usageError (juce::String (name) + " must not be empty");
    return options;
}
