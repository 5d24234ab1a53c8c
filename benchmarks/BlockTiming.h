#pragma once

#include "BlockStatistics.h"

// Times every processBlock call of a processor running the acoustic chain
// in blocks of 64 samples on guitar-level noise, so that the dearest block
// shows, not only the average one.
struct BlockTimingRun
{
    double sampleRate = 48000.0;
    bool tunerOn = false;
    double warmUpSeconds = 0.5;
    double timedSeconds = 3.0;
};

inline constexpr int timedBlockSize = 64;

// One run on a freshly made and prepared processor.
BlockTimes timeBlocks (const BlockTimingRun& run);
