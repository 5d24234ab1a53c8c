#pragma once

#include "model/nam/DSP.h"

#include <cstddef>
#include <vector>

namespace nam
{
// A model whose output depends on a window of past input. Each input
// channel keeps a buffer holding the receptive field before the current
// block, sized for 32 blocks of the longest block seen, so the history is
// copied back to the start only once in 32 blocks.
class Buffer : public DSP
{
public:
    // Throws std::runtime_error for a non-positive channel count or a
    // negative receptive field.
    Buffer (int numInputChannels, int numOutputChannels, int receptiveField, double expectedSampleRate);

    // Copies the block into the input buffers at inputOffset, growing them
    // (zero-filled, history lost) when they are too short for the block, and
    // zeroes the output buffers for the block.
    virtual void fillInputBuffers (const double* const* input, int numFrames);

    // Moves the receptive field before inputOffset to the start.
    virtual void rewindInputBuffers();

    void advanceInputOffset (int numFrames);

    void clearHistory() noexcept override;

    // Also sizes the buffers for blocks of that size, so that the first
    // block after a reset need not grow them on the audio thread.
    void setMaxBlockSize (int size) override;

    int getReceptiveField() const noexcept { return receptiveField; }
    int getInputOffset() const noexcept { return inputOffset; }
    const std::vector<float>& getInputBuffer (int channel) const { return inputBuffers.at (static_cast<size_t> (channel)); }

protected:
    // Zero-filled (history lost) when too short for blocks of numFrames.
    void growInputBuffers (int numFrames);

    int receptiveField = 0;
    int inputOffset = 0;
    std::vector<std::vector<float>> inputBuffers;
    std::vector<std::vector<float>> outputBuffers;
};
} // namespace nam
