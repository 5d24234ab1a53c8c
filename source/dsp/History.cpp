/*
 * Keeps past input directly in front of the current block in one linear buffer. For each block,
 * updateHistory writes at historyIndex, and advanceHistory must follow once the block has been
 * used, or the next one overwrites it.
 */
#include "dsp/History.h"

#include <algorithm>
#include <stdexcept>

namespace dsp
{
void History::reserveHistory (size_t maxFrames)
{
    const auto needed = 10 * std::max (maxFrames, historyRequired);
    // Only ever grows, and growing clears the past samples.
    if (history.size() < needed)
    {
        history.assign (needed, 0.0f);
        historyIndex = historyRequired;
    }
}

void History::updateHistory (const double* const* inputs, int numChannels, int numFrames)
{
    const auto frames = static_cast<size_t> (std::max (numFrames, 0));
    reserveHistory (frames);

    if (numChannels == 0)
        throw std::runtime_error ("Zero channels?");

    // With 100 samples required and blocks of 64, the buffer holds 1000; at index 996 the next
    // block no longer fits, so samples 896 to 995 move to the front.
    if (historyIndex + frames >= history.size())
    {
        std::copy (history.begin() + static_cast<std::ptrdiff_t> (historyIndex - historyRequired),
                   history.begin() + static_cast<std::ptrdiff_t> (historyIndex), history.begin());
        historyIndex = historyRequired;
    }

    for (size_t i = 0; i < frames; ++i)
        history[historyIndex + i] = static_cast<float> (inputs[0][i]);
}

void History::advanceHistory (int numFrames)
{
    historyIndex += static_cast<size_t> (std::max (numFrames, 0));
}
} // namespace dsp
