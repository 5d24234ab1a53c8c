#include "dsp/UniformPartitionStage.h"

#include <algorithm>

namespace dsp
{
namespace
{
int orderOf (int powerOfTwo)
{
    int order = 0;
    while ((1 << order) < powerOfTwo)
        ++order;
    return order;
}
} // namespace

UniformPartitionStage::UniformPartitionStage (const float* taps, size_t numTaps, int partitionSize, int delayPartitions,
                                              int phaseSamples)
    : size (partitionSize),
      bins (static_cast<size_t> (partitionSize) + 1),
      numPartitions ((numTaps + static_cast<size_t> (partitionSize) - 1) / static_cast<size_t> (partitionSize)),
      delay (delayPartitions),
      phase (delayPartitions > 0 ? std::clamp (phaseSamples, 0, partitionSize - 1) : 0),
      transform (orderOf (2 * partitionSize))
{
    const auto partition = static_cast<size_t> (size);
    numPartitions = std::max<size_t> (numPartitions, 1);
    ringSize = numPartitions;

    // Each partition of the response, zero-padded to the transform's size.
    responseSpectra.assign (numPartitions * 2 * bins, 0.0f);
    std::vector<float> padded (2 * partition);
    for (size_t p = 0; p < numPartitions; ++p)
    {
        std::fill (padded.begin(), padded.end(), 0.0f);
        const auto start = p * partition;
        const auto count = std::min (partition, numTaps - std::min (numTaps, start));
        std::copy_n (taps + start, count, padded.begin());
        transform.forward (padded.data(), spectrumRe (responseSpectra, p), spectrumIm (responseSpectra, p));
    }

    inputSpectra.assign (ringSize * 2 * bins, 0.0f);
    window.assign (2 * partition, 0.0f);
    sumRe.assign (bins, 0.0f);
    sumIm.assign (bins, 0.0f);
    carriedRe.assign (bins, 0.0f);
    carriedIm.assign (bins, 0.0f);
    currentRe.assign (bins, 0.0f);
    currentIm.assign (bins, 0.0f);
    timeDomain.assign (2 * partition, 0.0f);
    pending.assign (partition, 0.0f);
    next.assign (partition, 0.0f);
    completeWindow.assign (2 * partition, 0.0f);
    fill = phase;
}

void UniformPartitionStage::reset() noexcept
{
    // The ring of input spectra is not cleared (at high rates it is large):
    // only the entries written since are read.
    heardPartitions = 0;
    std::fill (window.begin(), window.end(), 0.0f);
    std::fill (carriedRe.begin(), carriedRe.end(), 0.0f);
    std::fill (carriedIm.begin(), carriedIm.end(), 0.0f);
    std::fill (pending.begin(), pending.end(), 0.0f);
    std::fill (next.begin(), next.end(), 0.0f);
    newest = 0;
    fill = phase;
    stepsDone = workSteps;
}

void UniformPartitionStage::multiplyAdd (const float* __restrict aRe, const float* __restrict aIm,
                                         const float* __restrict bRe, const float* __restrict bIm) noexcept
{
    auto* __restrict outRe = sumRe.data();
    auto* __restrict outIm = sumIm.data();
    for (size_t k = 0; k < bins; ++k)
    {
        outRe[k] += aRe[k] * bRe[k] - aIm[k] * bIm[k];
        outIm[k] += aRe[k] * bIm[k] + aIm[k] * bRe[k];
    }
}

void UniformPartitionStage::process (const float* input, float* output, int numSamples) noexcept
{
    if (delay == 0)
        processImmediate (input, output, numSamples);
    else
        processDelayed (input, output, numSamples);
}

void UniformPartitionStage::processImmediate (const float* input, float* output, int numSamples) noexcept
{
    // The window as it stands (the rest of the current partition still
    // zero) times the first partition of the response, plus what the
    // complete partitions before it contribute.
    std::copy_n (input, numSamples, window.begin() + size + fill);
    transform.forward (window.data(), currentRe.data(), currentIm.data());

    std::copy (carriedRe.begin(), carriedRe.end(), sumRe.begin());
    std::copy (carriedIm.begin(), carriedIm.end(), sumIm.begin());
    multiplyAdd (currentRe.data(), currentIm.data(), spectrumRe (responseSpectra, 0), spectrumIm (responseSpectra, 0));
    transform.inverse (sumRe.data(), sumIm.data(), timeDomain.data());

    const auto* result = timeDomain.data() + size + fill;
    for (int i = 0; i < numSamples; ++i)
        output[i] += result[i];

    fill += numSamples;
    if (fill < size)
        return;

    // The partition is complete: its window's spectrum joins the ring, and
    // the share of every complete partition in the next one is summed now.
    newest = (newest + 1) % ringSize;
    heardPartitions = std::min (heardPartitions + 1, ringSize);
    std::copy (currentRe.begin(), currentRe.end(), spectrumRe (inputSpectra, newest));
    std::copy (currentIm.begin(), currentIm.end(), spectrumIm (inputSpectra, newest));
    completePartition();

    std::fill (sumRe.begin(), sumRe.end(), 0.0f);
    std::fill (sumIm.begin(), sumIm.end(), 0.0f);
    for (size_t p = 1; p < std::min (numPartitions, heardPartitions + 1); ++p)
    {
        const auto slot = ringSlot (p - 1);
        multiplyAdd (spectrumRe (inputSpectra, slot), spectrumIm (inputSpectra, slot),
                     spectrumRe (responseSpectra, p), spectrumIm (responseSpectra, p));
    }
    std::copy (sumRe.begin(), sumRe.end(), carriedRe.begin());
    std::copy (sumIm.begin(), sumIm.end(), carriedIm.begin());
}

void UniformPartitionStage::processDelayed (const float* input, float* output, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        output[i] += pending[static_cast<size_t> (fill + i)];

    std::copy_n (input, numSamples, window.begin() + size + fill);
    fill += numSamples;
    workUntil (fill);
    if (fill < size)
        return;

    // The partition is complete. The work of the last one is done: its sum
    // plays now. This one's window is kept for the work of the partition
    // after next, which runs while the next one comes in.
    std::swap (pending, next);
    std::copy (window.begin(), window.end(), completeWindow.begin());
    completePartition();
    stepsDone = 0;
}

void UniformPartitionStage::workUntil (int filled) noexcept
{
    const auto due = (workSteps * filled + size - 1) / size;
    while (stepsDone < std::min (due, workSteps))
        workStep();
}

void UniformPartitionStage::workStep() noexcept
{
    // Step 0 transforms the complete window, the last step transforms the
    // sum back, and the steps between share the products.
    constexpr auto productSteps = static_cast<size_t> (workSteps - 2);
    const auto step = stepsDone++;
    if (step == 0)
    {
        newest = (newest + 1) % ringSize;
        heardPartitions = std::min (heardPartitions + 1, ringSize);
        transform.forward (completeWindow.data(), spectrumRe (inputSpectra, newest), spectrumIm (inputSpectra, newest));
        std::fill (sumRe.begin(), sumRe.end(), 0.0f);
        std::fill (sumIm.begin(), sumIm.end(), 0.0f);
        return;
    }

    if (step == workSteps - 1)
    {
        transform.inverse (sumRe.data(), sumIm.data(), timeDomain.data());
        std::copy_n (timeDomain.begin() + size, size, next.begin());
        return;
    }

    // Partition p of the response meets the window p partitions before the newest.
    const auto share = static_cast<size_t> (step - 1);
    const auto first = numPartitions * share / productSteps;
    const auto last = std::min (numPartitions * (share + 1) / productSteps, heardPartitions);
    for (auto p = first; p < last; ++p)
    {
        const auto slot = ringSlot (p);
        multiplyAdd (spectrumRe (inputSpectra, slot), spectrumIm (inputSpectra, slot),
                     spectrumRe (responseSpectra, p), spectrumIm (responseSpectra, p));
    }
}

void UniformPartitionStage::completePartition() noexcept
{
    // The current partition becomes the previous one.
    std::copy_n (window.begin() + size, size, window.begin());
    std::fill (window.begin() + size, window.end(), 0.0f);
    fill = 0;
}
} // namespace dsp
