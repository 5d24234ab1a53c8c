#pragma once

#include "dsp/UniformPartitionStage.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace dsp
{
// Convolution with a fixed response in the frequency domain, with no
// latency: each output sample appears in the call that brings its input
// sample, as with the direct form.
//
// Two uniformly partitioned stages split the response. The first cuts it
// into partitions of 64 samples, and on every call transforms the current,
// still incomplete partition of input and adds it to what the complete
// partitions before it contribute; that is what makes it free of latency.
// It covers the first 512 samples. The rest goes to a second stage of
// partitions of 256, whose output for a stretch of 256 samples depends only
// on input that was complete 256 samples before that stretch: its work is
// spread over the calls in between.
//
// The partition sizes are fixed, so the cost of a block depends on the
// blocks played, not on the largest block a host announced.
//
// setResponse allocates everything; process never allocates, for any
// number of samples.
class PartitionedConvolver
{
public:
    // The response in its natural order (response[0] meets the current
    // sample). Clears the input history. The second stage's partitions may
    // start tailPhase samples early (a multiple of headPartition), so that
    // two convolutions running side by side spread their heaviest blocks.
    void setResponse (const float* response, size_t length, int tailPhase = 0);

    bool hasResponse() const noexcept { return head != nullptr; }

    // Samples until the current first-stage partition is complete: a call
    // of exactly that many costs one transform pair for all of them.
    int samplesToBoundary() const noexcept { return head != nullptr ? head->partitionSize() - headFill : 0; }
    int partitionSize() const noexcept { return head != nullptr ? head->partitionSize() : 0; }

    static constexpr int headPartition = 64;
    static constexpr int tailPartition = 256;
    // The second stage starts two of its partitions into the response.
    static constexpr int headLength = 2 * tailPartition;

    // Zero history.
    void reset() noexcept;

    // output[i] = sum over k of response[k] * input[i - k], the input
    // before this call included. input and output may be the same array.
    void process (const float* input, float* output, int numSamples) noexcept;

private:
    std::unique_ptr<UniformPartitionStage> head, tail;
    int headFill = 0;
    std::vector<float> chunkInput;
};
} // namespace dsp
