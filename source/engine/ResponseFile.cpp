/*
 * Turns a WAV file, or samples already in memory, into a shared read-only object whose samples are
 * present and finite. Both routes end in the same sample check, and a failure gives a null pointer
 * with the reason in whyNot. An object read from disk also notes the file's size and modification
 * time, which a later call compares with the disk.
 */
#include "engine/ResponseFile.h"
#include "model/dsp/WavReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

bool ResponseFile::isExistingFile (const juce::String& path)
{
    // With an error code passed in, a failed query makes is_regular_file return false instead of
    // throwing.
    std::error_code error;
    return path.isNotEmpty() && juce::File::isAbsolutePath (path)
           && std::filesystem::is_regular_file (std::filesystem::path (path.toStdString()), error);
}

bool ResponseFile::isUnchangedOnDisk() const
{
    const juce::File file (path);
    return isExistingFile (path) && file.getSize() == sizeInBytes && file.getLastModificationTime() == modified;
}

std::shared_ptr<const ResponseFile> ResponseFile::read (const juce::String& path, juce::String& whyNot)
{
    if (! isExistingFile (path))
    {
        // Testing for an absolute path first keeps juce::File from being built on a relative one.
        if (juce::File::isAbsolutePath (path) && juce::File (path).exists())
            whyNot = "not a regular file (a folder, a pipe or a device): " + path;
        else
            whyNot = "the file does not exist: " + path;
        return nullptr;
    }

    auto loaded = std::make_shared<ResponseFile>();
    loaded->path = path;
    const juce::File file (path);
    // Noted before the samples are read: if the file is rewritten during loading, the older stamp
    // differs from the disk and the change shows up later.
    loaded->sizeInBytes = file.getSize();
    loaded->modified = file.getLastModificationTime();

    const auto state = dsp::loadWav (path.toStdString(), loaded->samples, loaded->sampleRate);
    if (state != dsp::WavLoadResult::Success)
    {
        whyNot = dsp::nameOf (state);
        return nullptr;
    }
    if (! holdsUsableSamples (*loaded, whyNot))
        return nullptr;
    return loaded;
}

bool ResponseFile::holdsUsableSamples (const ResponseFile& file, juce::String& whyNot)
{
    // This has to be tested separately, because all_of is true for an empty range.
    if (file.samples.empty())
    {
        whyNot = "the file holds no samples";
        return false;
    }
    if (! std::all_of (file.samples.begin(), file.samples.end(), [] (float x) { return std::isfinite (x); }))
    {
        whyNot = "the file holds samples that are not finite numbers (NaN or infinity)";
        return false;
    }
    return true;
}

std::shared_ptr<const ResponseFile> ResponseFile::fromSamples (const juce::String& path, std::vector<float> samples,
                                                               double sampleRate, juce::String& whyNot)
{
    // Written as a negated range so that a NaN rate, for which both comparisons are false, is
    // refused too.
    if (! (sampleRate >= 1000.0 && sampleRate <= 768000.0))
    {
        whyNot = "the samples have no usable rate";
        return nullptr;
    }
    auto kept = std::make_shared<ResponseFile>();
    kept->path = path;
    kept->samples = std::move (samples);
    kept->sampleRate = sampleRate;
    if (! holdsUsableSamples (*kept, whyNot))
        return nullptr;
    return kept;
}
