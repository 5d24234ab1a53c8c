#pragma once

#include "RenderOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Runs a processor over a WAV file block by block, as an audio device would:
// the file's sample rate is the device rate, every block but the last has
// the chosen size, and the result is written as 32-bit float WAV.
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

    // Throws RenderError (usage for a refused layout, io for files).
    void render (const juce::File& input, const juce::File& output,
                 int blockSize, int inputChannels, int outputChannels);

    // Restores a state blob; returns false when the processor could not
    // have recognised it (it then ignores it as well). Throws on unreadable files.
    bool restoreState (const juce::File& stateFile);
    void saveState (const juce::File& stateFile);

private:
    void setLayout (int inputChannels, int outputChannels);

    juce::AudioProcessor& processor;
};
