#include "RenderOptions.h"

#include "DecimalNumber.h"
#include "ToolError.h"

#include "app/FactoryPresets.h"

namespace
{
[[noreturn]] void usageError (const juce::String& message)
{
    throw ToolError (ToolError::Kind::usage, message);
}

int parseInteger (const juce::String& option, const juce::String& text, int lowest, int highest)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789"))
        usageError (option + " needs a whole number, got \"" + text + "\"");

    const auto value = trimmed.getLargeIntValue();
    if (value < lowest || value > highest)
        usageError (option + " must be between " + juce::String (lowest) + " and " + juce::String (highest)
                    + ", got " + trimmed);

    return static_cast<int> (value);
}

ParameterSetting parseSetting (const juce::String& option, const juce::String& text)
{
    if (! text.contains ("="))
        usageError (option + " needs ID=VALUE, got \"" + text + "\"");
    return { text.upToFirstOccurrenceOf ("=", false, false).trim(), text.fromFirstOccurrenceOf ("=", false, false).trim() };
}

ParameterChange parseChange (const juce::String& secondsText, const juce::String& settingText)
{
    const auto asTyped = "--at " + secondsText + " " + settingText;
    const auto seconds = secondsText.trim();
    const auto time = DecimalNumber::parse (seconds);
    if (! time)
        usageError (asTyped + ": \"" + secondsText + "\" is not a time in seconds (a decimal number such as 12.5)");
    if (time->isNegative())
        usageError (asTyped + ": the time must not be negative");

    return { seconds, parseSetting ("--at", settingText), asTyped };
}

} // namespace

RenderOptions RenderOptions::parse (const juce::StringArray& arguments)
{
    RenderOptions options;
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
        const auto nextPath = [&]() -> juce::String
        {
            const auto path = nextValue();
            if (path.isEmpty())
                usageError (argument + " needs a path, got an empty one");
            return path;
        };

        if (argument == "--help" || argument == "-h")
            options.showHelp = true;
        else if (argument == "--list-params")
            options.listParameters = true;
        else if (argument == "--set")
            options.settings.push_back (parseSetting (argument, nextValue()));
        else if (argument == "--at")
        {
            if (i + 2 >= arguments.size())
                usageError ("--at needs SECONDS and ID=VALUE, e.g. --at 12.5 bodyMix=0");
            const auto seconds = arguments[++i];
            options.changes.push_back (parseChange (seconds, arguments[++i]));
        }
        else if (argument == "--tuner")
            options.tuner = true;
        else if (argument == "--block")
            options.blockSize = parseInteger (argument, nextValue(), 1, 65536);
        else if (argument == "--in-channels")
            options.inputChannels = parseInteger (argument, nextValue(), 1, 2);
        else if (argument == "--out-channels")
            options.outputChannels = parseInteger (argument, nextValue(), 1, 2);
        else if (argument == "--record")
            options.recordFolder = nextPath();
        else if (argument == "--model")
            options.modelFile = nextPath();
        else if (argument == "--ir")
            options.irFile = nextPath();
        else if (argument == "--body-ir")
            options.bodyImageFile = nextPath();
        else if (argument == "--body-image")
        {
            options.builtInImage = nextValue();
            if (options.builtInImage != "steel" && options.builtInImage != "nylon")
                usageError ("unknown built-in body image \"" + options.builtInImage + "\"; the images are steel and nylon");
        }
        else if (argument == "--state")
            options.stateFile = nextPath();
        else if (argument == "--save-state")
            options.saveStateFile = nextPath();
        else if (argument == "--preset")
        {
            options.preset = nextValue();
            if (! FactoryPresets::contains (options.preset))
            {
                juce::StringArray names;
                for (const auto* name : FactoryPresets::names())
                    names.add (juce::String ("\"") + name + "\"");
                usageError ("unknown preset \"" + options.preset + "\"; the presets are "
                            + names.joinIntoString (", "));
            }
        }
        else if (argument.startsWith ("-") && argument != "-")
            usageError ("unknown option " + argument);
        else
            positional.add (argument);
    }

    if (options.showHelp || options.listParameters)
        return options;

    if (options.builtInImage.isNotEmpty() && options.bodyImageFile.isNotEmpty())
        usageError ("--body-image and --body-ir both choose the body image; give one of them");

    if (options.tuner && options.blockSize > largestTunerBlock)
        usageError ("--tuner needs a --block of " + juce::String (largestTunerBlock) + " samples or less");

    if (options.recordFolder.isNotEmpty() && options.blockSize > largestRecordBlock)
        usageError ("--record needs a --block of " + juce::String (largestRecordBlock) + " samples or less");

    if (positional.size() != 2)
        usageError ("expected INPUT.wav and OUTPUT.wav, got " + juce::String (positional.size()) + " file argument(s)");

    if (positional[0].isEmpty() || positional[1].isEmpty())
        usageError ("INPUT.wav and OUTPUT.wav need paths, got an empty one");

    options.inputFile = positional[0];
    options.outputFile = positional[1];
    return options;
}
