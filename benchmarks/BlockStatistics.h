#pragma once

#include <vector>

// What the block-timing table reports of one run's block times.
struct BlockTimes
{
    double medianMicroseconds = 0.0;
    double percentile999Microseconds = 0.0;
    double worstMicroseconds = 0.0;

    // The blocks' positions within the tuner's window (which the chain's own
    // cycles divide), each position's median over the windows timed, and
    // the dearest of them: a block dear by design shows here, a block the
    // system happened to interrupt does not. Positions count from 1, the
    // last one completes a window.
    double dearestPositionMicroseconds = 0.0;
    int dearestPosition = 0;
    int positionsPerWindow = 0;
};

// The statistics of one run's block times, in the order played, the first
// one a window's first block.
BlockTimes statisticsOf (const std::vector<double>& microseconds, int positionsPerWindow);

// Several runs, and the one whose worst block is the smallest: a block the
// scheduler happened to interrupt can be the worst of any one run, but
// seldom of all of them, while a block that is dear by design is dear in
// every run.
template <typename TimeOneRun>
BlockTimes leastDisturbedOf (TimeOneRun&& timeOneRun, int repetitions)
{
    auto best = timeOneRun();
    for (int repetition = 1; repetition < repetitions; ++repetition)
        if (const auto times = timeOneRun(); times.worstMicroseconds < best.worstMicroseconds)
            best = times;
    return best;
}
