/*
 * Turns the arguments of tambrel-render into one filled RenderOptions, or throws a usage
 * ToolError. Callbacks registered with a ToolCommandLine write into a local options object that
 * they hold by reference, so they have to be registered before commandLine.parse runs. Limits on a
 * single value are tested while that value is converted; rules that involve two options sit in a
 * separate check. What commandLine.parse returns supplies the common options and the file names,
 * which are copied in last.
 */
#include "RenderOptions.h"

#include "DecimalNumber.h"
#include "ToolCommandLine.h"
#include "ToolError.h"

namespace
{
[[noreturn]] void usageError (const juce::String& message)
{
    throw ToolError (ToolError::Kind::usage, message);
}

// The digits-only test refuses signs, points and exponents, so "-1" fails as not a whole number
// instead of as out of range. The value is held in 64 bits until the range is checked: 5000000000
// is refused with the range message and is not wrapped into an int first.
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

// The time stays as trimmed text in the result; the parsed number serves just to refuse text that
// is not a decimal number, or is negative. asTyped is built from the untrimmed arguments, so
// messages quote what the user wrote.
ParameterChange parseChange (const juce::String& secondsText, const juce::String& settingText)
{
    const auto asTyped = "--at " + secondsText + " " + settingText;
    const auto seconds = secondsText.trim();
    const auto time = DecimalNumber::parse (seconds);
    if (! time)
        usageError (asTyped + ": \"" + secondsText + "\" is not a time in seconds (a decimal number such as 12.5)");
    if (time->isNegative())
        usageError (asTyped + ": the time must not be negative");

    return { seconds, ToolCommandLine::settingFrom ("--at", settingText), asTyped };
}
} // namespace

RenderOptions RenderOptions::parse (const juce::StringArray& arguments)
{
    RenderOptions options;
    ToolCommandLine commandLine ({ "INPUT.wav", "OUTPUT.wav" });

    commandLine.addFlag ("--list-params", [&] { options.listParameters = true; }, ToolCommandLine::Files::notNeeded);
    commandLine.addOption ("--at", 2, "--at needs SECONDS and ID=VALUE, e.g. --at 12.5 bodyMix=0",
                           [&] (const juce::StringArray& values) { options.changes.push_back (parseChange (values[0], values[1])); });
    commandLine.addFlag ("--tuner", [&] { options.tuner = true; });
    commandLine.addOption ("--block", [&] (const juce::String& value) { options.blockSize = parseInteger ("--block", value, 1, 65536); });
    commandLine.addOption ("--in-channels", [&] (const juce::String& value)
                           { options.inputChannels = parseInteger ("--in-channels", value, 1, 2); });
    commandLine.addOption ("--out-channels", [&] (const juce::String& value)
                           { options.outputChannels = parseInteger ("--out-channels", value, 1, 2); });
    commandLine.addPathOption ("--record", [&] (const juce::String& path) { options.recordFolder = path; });
    commandLine.addPathOption ("--model", [&] (const juce::String& path) { options.modelFile = path; });
    commandLine.addPathOption ("--ir", [&] (const juce::String& path) { options.irFile = path; });
    commandLine.addPathOption ("--body-ir", [&] (const juce::String& path) { options.bodyImageFile = path; });
    commandLine.addOption ("--body-image", [&] (const juce::String& name)
    {
        if (name != "steel" && name != "nylon")
            usageError ("unknown built-in body image \"" + name + "\"; the images are steel and nylon");
        options.builtInImage = name;
    });
    commandLine.addPathOption ("--save-state", [&] (const juce::String& path) { options.saveStateFile = path; });

    // These rules need the final value of both options. Tested in the --tuner callback, "--tuner
    // --block 8192" would still see the default block of 512 and pass.
    commandLine.addCheck ([&]
    {
        if (options.builtInImage.isNotEmpty() && options.bodyImageFile.isNotEmpty())
            usageError ("--body-image and --body-ir both choose the body image; give one of them");
        if (options.tuner && options.blockSize > largestTunerBlock)
            usageError ("--tuner needs a --block of " + juce::String (largestTunerBlock) + " samples or less");
        if (options.recordFolder.isNotEmpty() && options.blockSize > largestRecordBlock)
            usageError ("--record needs a --block of " + juce::String (largestRecordBlock) + " samples or less");
    });

    const auto parsed = commandLine.parse (arguments);
    // Assigns just the CommonOptions base, so the members the callbacks have filled in stay as
    // they are.
    static_cast<CommonOptions&> (options) = parsed;
    // Without two files, as --list-params allows, both names stay empty; the caller must not use
    // them then.
    if (parsed.files.size() == 2)
    {
        options.inputFile = parsed.files[0];
        options.outputFile = parsed.files[1];
    }
    return options;
}
