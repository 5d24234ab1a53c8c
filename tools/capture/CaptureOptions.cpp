/*
 * Turns the capture tool's arguments into options, with the acoustic checked while parsing and the
 * file names assigned by their number.
 */
#include "CaptureOptions.h"

#include "ToolCommandLine.h"

#include "app/AcousticReferences.h"

juce::String CaptureOptions::presetToApply() const
{
    // A named preset applies even on top of a state. A state alone gets none, since the default
    // would replace the settings it restored.
    if (preset.isNotEmpty())
        return preset;
    return stateFile.isEmpty() ? juce::String (defaultPreset) : juce::String();
}

CaptureOptions CaptureOptions::parse (const juce::StringArray& arguments)
{
    CaptureOptions options;
    ToolCommandLine commandLine ({ "PICKUP.wav", "MIC.wav", "OUT.wav" });
    commandLine.addOption ("--acoustic", [&options] (const juce::String& name)
    {
        if (AcousticReferences::find (name) == nullptr)
            throw ToolError (ToolError::Kind::usage, "unknown acoustic \"" + name + "\"; the acoustics are "
                                                         + AcousticReferences::choicesInWords());
        options.acoustic = name;
    }, { "PICKUP.wav", "OUT.wav" });
    const auto parsed = commandLine.parse (arguments);

    // Assigns the common part alone, so the acoustic stored by the callback during parsing is
    // kept.
    static_cast<CommonOptions&> (options) = parsed;
    if (options.acoustic.isNotEmpty() && parsed.files.size() == 2)
    {
        options.pickupFile = parsed.files[0];
        options.outputFile = parsed.files[1];
    }
    else if (parsed.files.size() == 3)
    {
        options.pickupFile = parsed.files[0];
        options.microphoneFile = parsed.files[1];
        options.outputFile = parsed.files[2];
    }
    return options;
}
