#pragma once

#include "dsp/DSP.h"

#include <cstddef>
#include <vector>

namespace dsp
{
// Keeps the mono input history a convolution needs: historyRequired past
// samples before the current block. The buffer holds ten times the larger
// of the block and the history, so the copy back to its start happens at
// most about once in nine blocks.
class History : public DSP
{
public:
    // Writes the first input channel at historyIndex (other channels are
    // ignored). Throws std::runtime_error for zero channels.
    void updateHistory (const double* const* inputs, int numChannels, int numFrames);
    void advanceHistory (int numFrames);

    // Sizes the history for blocks of up to maxFrames (zero-filled), so a
    // later block of that length does not allocate.
    void reserveHistory (size_t maxFrames);

    size_t getHistoryRequired() const noexcept { return historyRequired; }
    size_t getHistoryIndex() const noexcept { return historyIndex; }
    size_t getHistoryLength() const noexcept { return history.size(); }

protected:
    std::vector<float> history;
    size_t historyRequired = 0;
    size_t historyIndex = 0;
};
} // namespace dsp
