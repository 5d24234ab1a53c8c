#pragma once

#include "io/ResponseFile.h"
#include "io/WavChunks.h"
#include "io/WavFormatChunk.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// The render's input: a RIFF/WAVE file (or its 64-bit form RF64) whose
// chunks are found by dsp::WavChunks, so that a header that lies cannot
// decide how much is read. The audio is what the file really holds (a data
// chunk that claims more than that is cut short and reported as
// truncated), chunks may come in any order, and only
// encodings that are read exactly are accepted: PCM of 8, 16, 24 or 32 bits
// and float of 32 or 64 bits, plain or extensible, of up to 64 channels
// (the render reads the first one or two), at a rate the processor can run at.
class WavInputFile
{
public:
    // The rates the processor runs at, as for its responses and images.
    static constexpr int lowestSampleRate = static_cast<int> (ResponseFile::lowestSampleRate);
    static constexpr int highestSampleRate = static_cast<int> (ResponseFile::highestSampleRate);
    static constexpr int mostChannels = 64;

    // Throws ToolError (io) with the reason when the file cannot be read,
    // is not in a format read here, or holds no audio frames.
    explicit WavInputFile (const juce::File& file);

    double getSampleRate() const noexcept { return sampleRate; }
    int getNumChannels() const noexcept { return channels; }
    juce::int64 getLengthInFrames() const noexcept { return lengthInFrames; }

    // True when the data chunk declares more frames than the file holds (a
    // file cut short, or one whose writer never completed its header).
    bool isTruncated() const noexcept { return declaredFrames > lengthInFrames; }
    juce::int64 getDeclaredFrames() const noexcept { return declaredFrames; }

    // Reads the next numFrames frames into the first getNumChannels()
    // channels of the destination. Throws ToolError (io) on a read error.
    void readNext (juce::AudioBuffer<float>& destination, int numFrames);

private:
    void scanChunks();
    void readFormatChunk (dsp::WavChunks& chunks, const dsp::WavChunks::Chunk& chunk);
    void checkFormat();
    [[noreturn]] void refuse (const juce::String& reason) const;

    juce::File file;
    std::unique_ptr<dsp::WavChunks::FileSource> source;
    juce::int64 readPosition = 0;

    bool hasFormat = false, hasData = false;
    dsp::WavFormatChunk format;
    int channels = 0, bitsPerSample = 0, blockAlign = 0;
    double sampleRate = 0.0;

    juce::int64 dataStart = 0, dataBytesDeclared = 0, dataBytesPresent = 0;
    juce::int64 lengthInFrames = 0, declaredFrames = 0;
    std::vector<unsigned char> frameBytes;
};
