#include "capture/CaptureFiles.h"

#include "ui/PresetFiles.h"
#include "ui/VoicingFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

juce::Result CaptureFiles::writeWav (const juce::File& file, const std::vector<float>& samples, double sampleRate)
{
    const auto folder = file.getParentDirectory();
    if (const auto made = folder.createDirectory(); made.failed())
        return juce::Result::fail ("Cannot make the folder " + folder.getFullPathName() + ": " + made.getErrorMessage());

    const juce::TemporaryFile temporary (file);
    {
        auto stream = temporary.getFile().createOutputStream();
        if (stream == nullptr || stream->failedToOpen())
            return juce::Result::fail ("Cannot write in " + folder.getFullPathName() + ".");

        std::unique_ptr<juce::OutputStream> owned (stream.release());
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            owned.get(), sampleRate, 1, 32, {}, 0));
        if (writer == nullptr)
            return juce::Result::fail ("Cannot write a WAV file at " + juce::String (sampleRate) + " Hz.");
        owned.release(); // the writer owns the stream now

        const float* channels[] = { samples.data() };
        const auto written = writer->writeFromFloatArrays (channels, 1, static_cast<int> (samples.size()));
        writer.reset(); // completes the header and closes the file
        if (! written || temporary.getFile().getSize() < static_cast<juce::int64> (samples.size() * sizeof (float)))
            return juce::Result::fail ("Cannot write " + file.getFileName() + ": the disk may be full.");
    }
    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Cannot put " + file.getFileName() + " in " + folder.getFullPathName() + ".");
    return juce::Result::ok();
}

juce::File CaptureFiles::imageFileFor (const juce::String& typedName)
{
    const auto name = PresetFiles::cleanName (typedName);
    if (name.isEmpty())
        return {};
    const auto folder = VoicingFiles::imagesFolder();
    const auto file = folder.getChildFile (name + ".wav");
    return file.getParentDirectory() == folder ? file : juce::File();
}

juce::File CaptureFiles::recordingFileFor (const juce::File& folder, const juce::String& name, const juce::String& which)
{
    auto cleaned = PresetFiles::cleanName (name);
    if (cleaned.isEmpty())
        cleaned = "Capture";
    auto file = folder.getChildFile (cleaned + " " + which + ".wav");
    for (int number = 2; file.exists(); ++number)
        file = folder.getChildFile (cleaned + " " + which + " " + juce::String (number) + ".wav");
    return file;
}
