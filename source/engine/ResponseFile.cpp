#include "engine/ResponseFile.h"
#include "model/dsp/WavReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

bool ResponseFile::isExistingFile (const juce::String& path)
{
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
        if (juce::File::isAbsolutePath (path) && juce::File (path).exists())
            whyNot = "not a regular file (a folder, a pipe or a device): " + path;
        else
            whyNot = "the file does not exist: " + path;
        return nullptr;
    }

    auto loaded = std::make_shared<ResponseFile>();
    loaded->path = path;
    const juce::File file (path);
    loaded->sizeInBytes = file.getSize();
    loaded->modified = file.getLastModificationTime();

    const auto state = dsp::loadWav (path.toStdString(), loaded->samples, loaded->sampleRate);
    if (state != dsp::WavLoadResult::Success)
    {
        whyNot = dsp::nameOf (state);
        return nullptr;
    }
    if (loaded->samples.empty())
    {
        whyNot = "the file holds no samples";
        return nullptr;
    }
    if (! std::all_of (loaded->samples.begin(), loaded->samples.end(), [] (float x) { return std::isfinite (x); }))
    {
        whyNot = "the file holds samples that are not finite numbers (NaN or infinity)";
        return nullptr;
    }
    return loaded;
}
