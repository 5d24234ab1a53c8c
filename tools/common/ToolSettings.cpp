/*
 * Brings a processor to the settings a command line asks for and writes its state out again. A
 * state file is loaded, checked for size and kind, and only then handed to the processor, which is
 * afterwards asked what it could not restore. The preset and single settings are applied on top of
 * whatever the processor holds, so a restore has to come before them.
 */
#include "ToolSettings.h"

#include "ParameterCommandLine.h"
#include "ToolError.h"

#include "app/CorvaneProcessor.h"
#include "app/FactoryPresets.h"
#include "io/StateDocument.h"

namespace ToolSettings
{
namespace
{
[[noreturn]] void unusable (const juce::String& message)
{
    throw ToolError (ToolError::Kind::io, message);
}
} // namespace

void restoreState (CorvaneProcessor& processor, const juce::String& path)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    juce::MemoryBlock data;
    if (const auto loaded = StateDocument::loadFile (file, data); loaded.failed())
        unusable ("cannot read state file: " + file.getFullPathName() + ": " + loaded.getErrorMessage());

    if (data.getSize() > StateDocument::maxTextBytes)
        unusable (path + " is larger than any Tambrel state (" + juce::String (StateDocument::maxTextBytes / (1024 * 1024)) + " MB)");

    if (const auto xml = StateDocument::read (data.getData(), static_cast<int> (data.getSize()));
        xml == nullptr || ! xml->hasTagName ("Parameters"))
        unusable (path + " is not a Tambrel state");

    // This call returns nothing, so it cannot report a refusal; hence the parse above and the
    // query below.
    processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));
    // The result would come from another chain than the state's.
    if (const auto problems = processor.voicing().getRestoreProblems(); ! problems.isEmpty())
        unusable ("cannot load what the state " + path + " names: " + problems.joinIntoString ("; "));
}

juce::StringArray applyPresetAndSettings (CorvaneProcessor& processor, const juce::String& preset,
                                          const std::vector<ParameterSetting>& settings)
{
    // The preset goes first so that a setting for the same parameter overrides it.
    if (preset.isNotEmpty())
        FactoryPresets::apply (preset, processor.parameters);

    juce::StringArray notes;
    for (const auto& setting : settings)
        if (const auto note = ParameterCommandLine::apply (processor, setting); note.isNotEmpty())
            notes.add (note);
    return notes;
}

void saveState (CorvaneProcessor& processor, const OutputFile& stateFile)
{
    juce::MemoryBlock data;
    processor.getStateInformation (data);
    // The stream is a temporary destroyed at the end of this statement, so its closing is over
    // before the failure check runs.
    stateFile.createStream()->write (data.getData(), data.getSize());
    stateFile.throwIfFailed();
}
} // namespace ToolSettings
