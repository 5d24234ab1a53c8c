/*
 * Writes captured samples as mono WAV files and chooses the names they go under. Typed names pass
 * through PresetFiles::cleanName before they become file names. writeWav goes in a fixed order,
 * make the folder, open the output, check the format, write, commit, and each step that fails
 * returns its own reason and skips the rest.
 */
#include "capture/CaptureFiles.h"

#include "io/FreeFileName.h"
#include "io/SafeOutputFile.h"
#include "io/WavWriter.h"
#include "app/PresetFiles.h"
#include "app/VoicingFiles.h"

#include <memory>

juce::Result CaptureFiles::writeWav (const juce::File& file, const std::vector<float>& samples, double sampleRate)
{
    const auto folder = file.getParentDirectory();
    // Succeeds when the folder is there already, and makes missing parent folders too.
    if (const auto made = folder.createDirectory(); made.failed())
        return juce::Result::fail ("Cannot make the folder " + folder.getFullPathName() + ": " + made.getErrorMessage());

    SafeOutputFile output (file);
    if (! output.isOpen())
        return juce::Result::fail ("Cannot write " + file.getFileName() + " in " + folder.getFullPathName() + ": "
                                   + output.getOpenResult().getErrorMessage() + ".");
    const WavWriter::Format format { 1, sampleRate, 32, WavWriter::Encoding::ieeeFloat };
    if (! WavWriter::canWrite (format))
        return juce::Result::fail ("Cannot write a WAV file at " + juce::String (sampleRate) + " Hz.");
    {
        WavWriter writer (output.createStream(), format, WavWriter::Layout::growable);
        const float* channels[] = { samples.data() };
        writer.write (channels, static_cast<int> (samples.size()));
    } // the writer completes the header and lets the stream go
    // Asked only once the writer is gone, so that a failure while completing the header is caught
    // as well, before the commit could replace an older file.
    if (const auto failure = output.getWriteFailure(); failure.isNotEmpty())
        return juce::Result::fail ("Cannot write " + file.getFileName() + ": " + failure + ".");
    if (const auto committed = output.commit(); committed.failed())
        return juce::Result::fail ("Cannot put " + file.getFileName() + " in " + folder.getFullPathName() + ": "
                                   + committed.getErrorMessage() + ".");
    return juce::Result::ok();
}

juce::File CaptureFiles::imageFileFor (const juce::String& typedName)
{
    const auto name = PresetFiles::cleanName (typedName);
    if (name.isEmpty())
        return {};
    const auto folder = VoicingFiles::imagesFolder();
    const auto file = folder.getChildFile (name + ".wav");
    // getChildFile resolves parts such as "..", so a name holding "../x" would land beside the
    // Images folder; comparing the parent turns any such result into an empty File.
    return file.getParentDirectory() == folder ? file : juce::File();
}

juce::String CaptureFiles::freeImageName (const juce::String& name)
{
    // Candidates are tested through imageFileFor, by the cleaned name they would be saved under.
    // One that cleans to nothing gives an empty File, which does not exist, and so counts as free.
    return FreeFileName::first (name, " ", [] (const juce::String& candidate) { return imageFileFor (candidate).exists(); });
}

juce::File CaptureFiles::recordingFileFor (const juce::File& folder, const juce::String& name, const juce::String& which)
{
    auto cleaned = PresetFiles::cleanName (name);
    // A blank name still gets a recording, for instance "Capture mic.wav", where imageFileFor
    // would return no file.
    if (cleaned.isEmpty())
        cleaned = "Capture";
    return FreeFileName::firstIn (folder, cleaned + " " + which, " ", ".wav");
}
