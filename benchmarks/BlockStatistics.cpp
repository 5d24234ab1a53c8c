/*
 * Reduces one run's block times to a few figures. A sorted copy yields the median, the 99.9th
 * percentile and the worst block, while the untouched input, still in play order, is split by
 * window position.
 */
#include "BlockStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace
{
double medianOf (std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t> (values.size() / 2);
    std::nth_element (values.begin(), middle, values.end());
    return *middle;
}
} // namespace

BlockTimes statisticsOf (const std::vector<double>& microseconds, int positionsPerWindow)
{
    if (microseconds.empty() || positionsPerWindow < 1)
        return {};

    auto sorted = microseconds;
    std::sort (sorted.begin(), sorted.end());
    const auto count = sorted.size();
    // Nearest rank, made zero-based: 2304 blocks give ceil (2301.696) - 1 = 2301, so two blocks
    // are dearer.
    const auto percentileIndex = static_cast<size_t> (std::ceil (0.999 * static_cast<double> (count))) - 1;
    BlockTimes times { sorted[count / 2], sorted[percentileIndex], sorted.back(), 0.0, 0, positionsPerWindow };

    std::vector<double> atPosition;
    for (int position = 0; position < positionsPerWindow; ++position)
    {
        atPosition.clear();
        for (auto block = static_cast<size_t> (position); block < count; block += static_cast<size_t> (positionsPerWindow))
            atPosition.push_back (microseconds[block]);

        // With fewer blocks than positions the later ones stay empty, and medianOf would
        // dereference the end.
        if (atPosition.empty())
            continue;
        // Strictly greater, so a tie keeps the earlier position.
        if (const auto typical = medianOf (atPosition); typical > times.dearestPositionMicroseconds)
        {
            times.dearestPositionMicroseconds = typical;
            times.dearestPosition = position + 1;
        }
    }
    return times;
}
