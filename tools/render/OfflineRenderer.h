#pragma once

#include "OutputFile.h"
#include "ToolError.h"
#include "WavInputFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Runs a processor over a WAV file block by block, as an audio device would
// (an OfflineRunner at the file's sample rate), and writes the result,
// lined up with the input and as long, as 32-bit float WAV.
class OfflineRenderer
{
public:
    explicit OfflineRenderer (juce::AudioProcessor& processorToRun);

    // Called before and after every block with the number of samples
    // rendered so far; the first call comes after prepareToPlay.
    std::function<void (juce::int64 samplesDone)> beforeEachBlock;
    std::function<void (juce::int64 samplesDone)> afterEachBlock;

    // Called after releaseResources, once the last block has been rendered.
    std::function<void()> afterLastBlock;

    // Renders into the output's stream; the caller commits the output.
    // Throws ToolError (usage for a refused layout, io for files).
    void render (WavInputFile& input, const OutputFile& output,
                 int blockSize, int inputChannels, int outputChannels);

private:
    juce::AudioProcessor& processor;
};
