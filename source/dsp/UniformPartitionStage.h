#pragma once

#include "dsp/RealFFT.h"

#include <cstddef>
#include <vector>

namespace dsp
{
// One uniformly partitioned frequency-domain convolution (overlap-save with
// transforms of twice the partition size) for a stretch of a response that
// starts delayPartitions partitions into it.
//
// With a delay of 0 the stretch starts at the response's first sample, and
// the stage transforms its current, incomplete input partition on every
// call, so each output is there in the call that brings its input. With a
// delay of 2, the output for a partition's worth of samples needs only input
// that was complete a whole partition earlier: its work (a forward
// transform, the products, an inverse transform) is spread over the calls
// of that partition in workSteps steps, in proportion to the samples that
// came in, so no call carries all of it.
//
// The caller feeds chunks that never cross a partition boundary, counted
// from the first sample after construction or reset().
class UniformPartitionStage
{
public:
    // taps: the stretch of the response, in its natural order; a delay of
    // 0 or 2 partitions. A delayed stage may start phaseSamples into its
    // first partition (a multiple of the caller's chunks), as if that much
    // silence had come before: two stages with different phases do their
    // heaviest steps in different calls.
    UniformPartitionStage (const float* taps, size_t numTaps, int partitionSize, int delayPartitions,
                           int phaseSamples = 0);

    static constexpr int workSteps = 4;

    int partitionSize() const noexcept { return size; }

    void reset() noexcept;

    // Adds the stage's output for the next numSamples samples of input to
    // output; numSamples never takes the fill past the partition's end.
    void process (const float* input, float* output, int numSamples) noexcept;

private:
    float* spectrumRe (std::vector<float>& store, size_t index) noexcept { return store.data() + index * 2 * bins; }
    float* spectrumIm (std::vector<float>& store, size_t index) noexcept { return store.data() + (index * 2 + 1) * bins; }

    // The ring entry `age` partitions before the newest.
    size_t ringSlot (size_t age) const noexcept { return (newest + ringSize - age) % ringSize; }

    // sum += a * b over every bin.
    void multiplyAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm) noexcept;

    void completePartition() noexcept;
    void processImmediate (const float* input, float* output, int numSamples) noexcept;
    void processDelayed (const float* input, float* output, int numSamples) noexcept;

    // Delayed stage: one step of the work for the partition after the
    // current one, and all steps up to the share due after `filled` samples.
    void workStep() noexcept;
    void workUntil (int filled) noexcept;

    int size = 0;
    size_t bins = 0;
    size_t numPartitions = 0;
    int delay = 0;
    int phase = 0;

    RealFFT transform;
    std::vector<float> responseSpectra;  // numPartitions entries, re then im
    std::vector<float> inputSpectra;     // ring of the last ringSize input windows
    size_t ringSize = 0;
    size_t newest = 0;
    size_t heardPartitions = 0;          // ring entries written since the last reset

    std::vector<float> window;           // previous partition, then the current one
    int fill = 0;

    std::vector<float> sumRe, sumIm;     // spectrum being summed
    std::vector<float> carriedRe, carriedIm; // delay 0: the complete partitions' share
    std::vector<float> currentRe, currentIm; // delay 0: the current window's spectrum
    std::vector<float> timeDomain;       // an inverse transform
    std::vector<float> pending;          // delay 2: the output of the current partition
    std::vector<float> next;             // delay 2: the output of the next one, being summed
    std::vector<float> completeWindow;   // delay 2: the window the work transforms
    int stepsDone = workSteps;
};
} // namespace dsp
