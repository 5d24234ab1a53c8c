#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Plays a processor offline, block by block, as an audio device would:
// prepared at a rate, a block size and a layout of one or two channels in
// and out, every block but the last of that size, the input in the first
// channels of a buffer as wide as the wider side. Every program that runs
// the chain without a device (the render, the capture, the editor's
// pictures) plays it here, so they all hear what the device would play.
class OfflineRunner
{
public:
    struct Layout
    {
        double sampleRate = 48000.0;
        int blockSize = 512;
        int inputChannels = 1;  // 1 or 2
        int outputChannels = 2; // 1 or 2
    };

    explicit OfflineRunner (juce::AudioProcessor& processorToRun);

    // Sets the bus layout, the rate and the block size and prepares the
    // processor. False, with nothing prepared, when it refuses the layout.
    bool prepare (const Layout& layout);

    // What the processor said when it was prepared.
    int getLatencySamples() const noexcept { return latencySamples; }

    // Called before every block with the frames played so far; returning
    // false stops the play before that block.
    std::function<bool (juce::int64 framesDone)> beforeEachBlock;
    // Called after every block with the frames played so far, this block's
    // included.
    std::function<void (juce::int64 framesDone)> afterEachBlock;

    // Puts the input's frames [position, position + numFrames) into the
    // first frames of the block, which is silent when it is called.
    using Input = std::function<void (juce::AudioBuffer<float>& block, juce::int64 position, int numFrames)>;
    // Takes numFrames output frames of the block from startInBlock on, the
    // next ones of the output.
    using Output = std::function<void (const juce::AudioBuffer<float>& block, int startInBlock, int numFrames)>;

    // With compensated latency the processor plays its reported latency past
    // the end of the input, on silence, and that much of the start of its
    // output is dropped, so the output lines up with the input and is as
    // long. As played, the output is what each block gave.
    enum class Latency { compensated, asPlayed };

    // Plays inputFrames frames of input. True when they were all played,
    // false when beforeEachBlock stopped it.
    bool play (juce::int64 inputFrames, const Input& input, const Output& output = {}, Latency latency = Latency::compensated);

    // Tells the processor the playing is over (as a device stopping does).
    void release();

private:
    juce::AudioProcessor& processor;
    Layout layout;
    int latencySamples = 0;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
};
