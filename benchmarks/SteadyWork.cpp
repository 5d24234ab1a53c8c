/*
 * Times the same fixed load of dot products once per block and hands the durations, in
 * microseconds, to statisticsOf in windows of 64.
 */
#include "SteadyWork.h"

#include "dsp/DotProduct.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

BlockTimes timeSteadyWork (int numBlocks)
{
    // About as long as a block of the chain with the tuner on.
    constexpr size_t length = 2048;
    constexpr size_t passes = 96;
    // The first operand is longer by the number of passes because each pass starts one sample
    // later: the last, pass 95, reads up to index 95 + 2047 = 2142 of 2144.
    const std::vector<float> a (length + passes, 0.5f), b (length, 0.25f);

    std::vector<double> microseconds;
    microseconds.reserve (static_cast<size_t> (numBlocks));
    for (int block = 0; block < numBlocks; ++block)
    {
        const auto start = std::chrono::steady_clock::now();
        auto sum = 0.0f;
        for (size_t pass = 0; pass < passes; ++pass)
            sum += dsp::dotProduct (a.data() + pass, b.data(), length);
        // Makes the sum count as used, or the compiler could drop the work being timed.
        benchmark::DoNotOptimize (sum);
        const auto end = std::chrono::steady_clock::now();
        microseconds.push_back (std::chrono::duration<double, std::micro> (end - start).count());
    }
    return statisticsOf (microseconds, 64);
}
