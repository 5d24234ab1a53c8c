/*
 * Builds shared, read-only responses from a file on disk, from samples or from WAV bytes in
 * memory. Whichever way they come, the samples must pass holdsUsableSamples before a response is
 * handed out; fromWavData gets there through fromSamples. A refusal is a null pointer with the
 * reason in whyNot. Only read notes the file's size and time, which isUnchangedOnDisk later
 * compares with the disk.
 */
#include "io/ResponseFile.h"
#include "io/WavReader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

bool ResponseFile::isExistingFile (const juce::String& path)
{
    std::error_code error;
    // With the error code passed in, a path whose status cannot be read counts as no regular file
    // instead of throwing. Links are followed, so a link to a regular file passes.
    return path.isNotEmpty() && juce::File::isAbsolutePath (path)
           && std::filesystem::is_regular_file (std::filesystem::path (path.toStdString()), error);
}

bool ResponseFile::isUnchangedOnDisk() const
{
    const juce::File file (path);
    return isExistingFile (path) && file.getSize() == sizeInBytes && file.getLastModificationTime() == modified;
}

juce::String ResponseFile::whyNotAnExistingFile (const juce::String& path)
{
    if (isExistingFile (path))
        return {};
    // A relative path is not looked up and is reported as not existing.
    if (juce::File::isAbsolutePath (path) && juce::File (path).exists())
        return "not a regular file (a folder, a pipe or a device): " + path;
    return "the file does not exist: " + path;
}

std::shared_ptr<const ResponseFile> ResponseFile::read (const juce::String& path, juce::String& whyNot)
{
    // This also empties whyNot when the path is good, clearing an older message.
    if (whyNot = whyNotAnExistingFile (path); whyNot.isNotEmpty())
        return nullptr;

    auto loaded = std::make_shared<ResponseFile>();
    loaded->path = path;
    const juce::File file (path);
    // Size and time are taken before the samples: if the file changes during the load, the stored
    // values are the older ones and the change still shows.
    loaded->sizeInBytes = file.getSize();
    loaded->modified = file.getLastModificationTime();

    const auto state = dsp::loadWav (path.toStdString(), loaded->samples, loaded->sampleRate);
    if (state != dsp::WavLoadResult::Success)
    {
        whyNot = dsp::reasonFor (state);
        return nullptr;
    }
    if (! holdsUsableSamples (*loaded, whyNot))
        return nullptr;
    return loaded;
}

bool ResponseFile::holdsUsableSamples (const ResponseFile& file, juce::String& whyNot)
{
    if (file.samples.empty())
    {
        whyNot = "the file holds no samples";
        return false;
    }
    // Written as a negated range so that a NaN rate, for which both comparisons are false, is
    // refused too.
    if (! (file.sampleRate >= lowestSampleRate && file.sampleRate <= highestSampleRate))
    {
        const auto rate = file.sampleRate;
        // Whole rates are shown without decimals. The finite test and the 1e15 limit keep the cast
        // to a 64-bit integer defined.
        const auto wholeRate = std::isfinite (rate) && rate == std::floor (rate) && std::abs (rate) < 1.0e15;
        whyNot = "its sample rate of " + (wholeRate ? juce::String (static_cast<juce::int64> (rate)) : juce::String (rate))
                 + " Hz is outside " + juce::String (static_cast<int> (lowestSampleRate)) + " to "
                 + juce::String (static_cast<int> (highestSampleRate)) + " Hz, the rates Tambrel runs at";
        return false;
    }
    // This has to come before the search for the largest sample, because NaN has no order and
    // would upset the comparison.
    if (! std::all_of (file.samples.begin(), file.samples.end(), [] (float x) { return std::isfinite (x); }))
    {
        whyNot = "the file holds samples that are not finite numbers (NaN or infinity)";
        return false;
    }
    // The search compares magnitudes but yields the sample itself, hence the outer abs: 0.5 and -2
    // give -2, then 2.
    const auto largest = std::abs (*std::max_element (file.samples.begin(), file.samples.end(),
                                                      [] (float a, float b) { return std::abs (a) < std::abs (b); }));
    if (largest > largestMagnitude)
    {
        whyNot = "the file holds samples far beyond full scale (up to "
                 + juce::String::formatted ("%g", static_cast<double> (largest)) + "; at most "
                 + juce::String::formatted ("%g", static_cast<double> (largestMagnitude)) + " is taken)";
        return false;
    }
    return true;
}

std::shared_ptr<const ResponseFile> ResponseFile::fromSamples (const juce::String& path, std::vector<float> samples,
                                                               double sampleRate, juce::String& whyNot)
{
    auto kept = std::make_shared<ResponseFile>();
    kept->path = path;
    kept->samples = std::move (samples);
    kept->sampleRate = sampleRate;
    if (! holdsUsableSamples (*kept, whyNot))
        return nullptr;
    return kept;
}

std::shared_ptr<const ResponseFile> ResponseFile::fromWavData (const juce::String& path, const void* data, size_t numBytes,
                                                               juce::String& whyNot)
{
    // The stream reads the caller's bytes without copying them, so they must last until this
    // returns. The reader takes over the released stream, and the final true deletes it if no
    // reader can be made.
    std::unique_ptr<juce::AudioFormatReader> reader (
        juce::WavAudioFormat().createReaderFor (std::make_unique<juce::MemoryInputStream> (data, numBytes, false).release(), true));
    // The upper limit lets the 64-bit length fit the int that the buffer takes.
    if (reader == nullptr || reader->numChannels != 1 || reader->lengthInSamples <= 0
        || reader->lengthInSamples > std::numeric_limits<int>::max())
    {
        whyNot = "not a mono WAV file";
        return nullptr;
    }

    const auto length = static_cast<int> (reader->lengthInSamples);
    juce::AudioBuffer<float> buffer (1, length);
    if (! reader->read (&buffer, 0, length, 0, true, false))
    {
        whyNot = "the samples cannot be read";
        return nullptr;
    }
    return fromSamples (path, std::vector<float> (buffer.getReadPointer (0), buffer.getReadPointer (0) + length),
                        reader->sampleRate, whyNot);
}
