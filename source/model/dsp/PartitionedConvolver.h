#pragma once

#include "model/dsp/UniformPartitionStage.h"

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
// into partitions of P samples (P follows the largest block, 64 .. 4096),
// and on every call transforms the current, still incomplete partition of
// input and adds it to what the complete partitions before it contribute;
// that is what makes it free of latency. When the response is longer than
// 16 partitions, the rest goes to a second stage of partitions of 16 P,
// whose output for a stretch of 16 P samples depends only on input before
// that stretch: it is computed once, at the stretch's start.
//
// setResponse allocates everything; process never allocates, for any
// number of samples.
class PartitionedConvolver
{
public:
    // The response in its natural order (response[0] meets the current
    // sample), for blocks of typically up to maxBlockSize samples. Clears
    // the input history.
    void setResponse (const float* response, size_t length, int maxBlockSize);

    bool hasResponse() const noexcept { return head != nullptr; }
    int partitionSize() const noexcept { return head != nullptr ? head->partitionSize() : 0; }

    // The partition sizes: the block size rounded up to a power of two
    // within these bounds; the second stage's are 16 times larger.
    static constexpr int smallestPartition = 64;
    static constexpr int largestPartition = 4096;
    static constexpr int partitionsBeforeTail = 16;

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
