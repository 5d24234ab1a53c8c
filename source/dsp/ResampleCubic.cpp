/*
 * Walks through the input in steps of the output period and evaluates a cubic over the four
 * samples around each position.
 */
#include "dsp/ResampleCubic.h"

#include <cmath>
#include <stdexcept>

namespace dsp
{
void resampleCubic (const std::vector<float>& input, double inputRate, double outputRate, double startTime,
                    std::vector<float>& output)
{
    if (startTime < 0.0)
        throw std::runtime_error ("Starting time must be non-negative");

    const auto n = input.size();
    if (n == 0)
        return;

    // Indices past either end repeat the end sample: the last interval, h = n - 2, asks for sample
    // n and gets n - 1.
    const auto at = [&input, n] (long long index)
    {
        const auto clamped = index < 0 ? 0 : (static_cast<size_t> (index) >= n ? n - 1 : static_cast<size_t> (index));
        return static_cast<double> (input[clamped]);
    };

    const auto dt = 1.0 / inputRate;
    const auto endTime = static_cast<double> (n - 1) * dt;
    const auto step = 1.0 / outputRate;

    // The strict bound keeps p2 inside the input; with one or two samples nothing is appended, as
    // endTime is at most dt.
    for (auto t = startTime + dt; t < endTime; t += step)
    {
        const auto h = static_cast<long long> (std::floor (t / dt));
        const auto p0 = h == 0 ? at (0) : at (h - 1);
        const auto p1 = at (h);
        const auto p2 = at (h + 1);
        const auto p3 = at (h + 2);
        const auto u = (t - static_cast<double> (h) * dt) / dt;

        // Catmull-Rom cubic through p0 .. p3, between p1 and p2.
        const auto y = p1 + 0.5 * u * ((p2 - p0) + u * ((2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) + u * (3.0 * (p1 - p2) + p3 - p0)));
        output.push_back (static_cast<float> (y));
    }
}
} // namespace dsp
