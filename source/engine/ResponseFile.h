#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// A response file (an impulse response or a body image: a mono WAV file)
// read into memory once, so that it can be built again for any device rate
// without the file, which may have been moved or deleted meanwhile.
struct ResponseFile
{
    juce::String path;
    std::vector<float> samples;
    double sampleRate = 0.0;

    // Size and modification time when it was read: a file that still shows
    // both is taken to be unchanged and is not read again.
    juce::int64 sizeInBytes = 0;
    juce::Time modified;

    bool isUnchangedOnDisk() const;

    // Reads an absolute path naming a regular file holding finite samples.
    // On failure returns null and whyNot says why.
    static std::shared_ptr<const ResponseFile> read (const juce::String& path, juce::String& whyNot);

    // Samples kept elsewhere (a saved state's copy of a file), shown as
    // `path`: at least one, all finite, at a rate from 1 kHz to 768 kHz.
    // On failure returns null and whyNot says why.
    static std::shared_ptr<const ResponseFile> fromSamples (const juce::String& path, std::vector<float> samples,
                                                            double sampleRate, juce::String& whyNot);

    // An absolute path naming an existing regular file (not a folder, a pipe
    // or a device, which could block the reader or feed it endlessly).
    static bool isExistingFile (const juce::String& path);

private:
    static bool holdsUsableSamples (const ResponseFile& file, juce::String& whyNot);
};
