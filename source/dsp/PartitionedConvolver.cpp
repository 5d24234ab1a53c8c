/*
 * Cuts the input into chunks that never cross a partition boundary and runs both stages on each
 * chunk, their outputs summing in place. headFill tracks the position within the first stage's
 * partition and has to restart whenever the stages do.
 */
#include "dsp/PartitionedConvolver.h"

#include <algorithm>

namespace dsp
{
void PartitionedConvolver::setResponse (const float* response, size_t length, int tailPhase)
{
    const auto headTaps = std::min (length, static_cast<size_t> (headLength));
    head = std::make_unique<UniformPartitionStage> (response, headTaps, headPartition, 0);
    tail.reset();
    // A response of 1000 taps leaves 488 for this stage. The phase is rounded down to a multiple
    // of headPartition, so 100 becomes 64.
    if (length > headTaps)
        tail = std::make_unique<UniformPartitionStage> (response + headTaps, length - headTaps, tailPartition, 2,
                                                        tailPhase / headPartition * headPartition);

    chunkInput.assign (static_cast<size_t> (headPartition), 0.0f);
    headFill = 0;
}

void PartitionedConvolver::reset() noexcept
{
    if (head != nullptr)
        head->reset();
    if (tail != nullptr)
        tail->reset();
    headFill = 0;
}

void PartitionedConvolver::process (const float* input, float* output, int numSamples) noexcept
{
    if (head == nullptr)
    {
        std::fill_n (output, std::max (numSamples, 0), 0.0f);
        return;
    }

    // Chunks end at the first stage's partition boundaries, which are the
    // second stage's boundaries too (4 of them make one of its partitions).
    const auto partition = head->partitionSize();
    for (int done = 0; done < numSamples;)
    {
        // With headFill at 40, a call of 100 samples runs as 24, 64 and 12.
        const auto count = std::min (numSamples - done, partition - headFill);
        // The input is copied before the output is cleared, which is what lets both be the same
        // array.
        std::copy_n (input + done, count, chunkInput.begin());
        std::fill_n (output + done, count, 0.0f);

        head->process (chunkInput.data(), output + done, count);
        if (tail != nullptr)
            tail->process (chunkInput.data(), output + done, count);

        headFill = (headFill + count) % partition;
        done += count;
    }
}
} // namespace dsp
