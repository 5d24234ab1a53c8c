#include "engine/LevelTap.h"
#include "engine/ChannelOps.h"

void LevelTap::publish (const float* channel0, int numSamples) noexcept
{
    publishPeak (ChannelOps::peakOf (channel0, numSamples));
}

void LevelTap::publishPeak (float peak) noexcept
{
    last.store (peak);

    // Unsigned arithmetic: the counter wraps after about a month of blocks
    // without undefined behaviour, and the slot stays in 0 .. 255.
    const auto count = static_cast<unsigned int> (counter.load());
    peaks[count % ringSize].store (peak, std::memory_order_relaxed);
    counter.store (static_cast<int> (count + 1u));
}
