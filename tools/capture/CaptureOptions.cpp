#include "CaptureOptions.h"

#include "ToolCommandLine.h"

juce::String CaptureOptions::presetToApply() const
{
    if (preset.isNotEmpty())
        return preset;
    return stateFile.isEmpty() ? juce::String (defaultPreset) : juce::String();
}

CaptureOptions CaptureOptions::parse (const juce::StringArray& arguments)
{
    const auto parsed = ToolCommandLine ({ "PICKUP.wav", "MIC.wav", "OUT.wav" }).parse (arguments);

    CaptureOptions options;
    static_cast<CommonOptions&> (options) = parsed;
    if (parsed.files.size() == 3)
    {
        options.pickupFile = parsed.files[0];
        options.microphoneFile = parsed.files[1];
        options.outputFile = parsed.files[2];
    }
    return options;
}
