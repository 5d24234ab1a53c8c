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

    // Reads an absolute path naming a regular file holding usable samples
    // (see holdsUsableSamples). On failure returns null and whyNot says why.
    static std::shared_ptr<const ResponseFile> read (const juce::String& path, juce::String& whyNot);

    // Samples kept elsewhere (a saved state's copy of a file), shown as
    // `path`, held to the same terms as a file's. On failure returns null
    // and whyNot says why.
    static std::shared_ptr<const ResponseFile> fromSamples (const juce::String& path, std::vector<float> samples,
                                                            double sampleRate, juce::String& whyNot);

    // A mono WAV file's bytes held in memory (the built-in files), shown as
    // `path`. On failure returns null and whyNot says why.
    static std::shared_ptr<const ResponseFile> fromWavData (const juce::String& path, const void* data, size_t numBytes,
                                                            juce::String& whyNot);

    // An absolute path naming an existing regular file (not a folder, a pipe
    // or a device, which could block the reader or feed it endlessly).
    static bool isExistingFile (const juce::String& path);
    // Why a path is not such a file, in the words the file readers use
    // ("the file does not exist: /x.wav", "not a regular file (a folder, a
    // pipe or a device): /x"); empty when it is one.
    static juce::String whyNotAnExistingFile (const juce::String& path);

    // The rates the processor runs at, as tambrel-render reads its input.
    static constexpr double lowestSampleRate = 8000.0;
    static constexpr double highestSampleRate = 768000.0;
    // The largest sample magnitude taken, 120 dB over full scale: far beyond
    // any recorded response, yet small enough that a response's sum of
    // squares over its longest length and its convolution with any signal
    // of the chain stay far inside the range of a float (a file of 3e38
    // plays silence: its products overflow and are muted as not finite).
    static constexpr float largestMagnitude = 1.0e6f;

private:
    // At least one sample, a rate the processor runs at, every sample
    // finite and no larger than largestMagnitude.
    static bool holdsUsableSamples (const ResponseFile& file, juce::String& whyNot);
};
