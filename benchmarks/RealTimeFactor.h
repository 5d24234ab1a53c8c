#pragma once

#include <benchmark/benchmark.h>

// The "rtf" counter: processing time / audio time, for blocks of blockSize
// samples at the sample rate. 0.01 means a second of audio takes 10 ms of
// one core.
inline void reportRealTimeFactor (benchmark::State& state, int blockSize, double sampleRate = 48000.0)
{
    state.counters["rtf"] = benchmark::Counter (blockSize / sampleRate,
                                                benchmark::Counter::kIsIterationInvariantRate
                                                    | benchmark::Counter::kInvert);
}
