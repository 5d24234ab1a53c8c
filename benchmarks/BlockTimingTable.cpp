#include "BlockTimingTable.h"
#include "BlockTiming.h"
#include "SteadyWork.h"

#include <iomanip>
#include <ostream>
#include <string>

namespace
{
constexpr double rates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };

// The worst block of one run is often a block the system interrupted; of
// these runs, the one with the smallest worst block is reported.
constexpr int repetitions = 3;

// Enough audio for dozens of tuner windows (4096 samples, or 8192 input
// samples above 96 kHz) at every rate.
constexpr double warmUpSeconds = 0.5;
constexpr double timedSeconds = 3.0;

// Three seconds at 48 kHz, in whole windows of 64 blocks.
constexpr int steadyWorkBlocks = 36 * 64;

void printTimes (std::ostream& out, const BlockTimes& times)
{
    const auto position = std::to_string (times.dearestPosition) + "/" + std::to_string (times.positionsPerWindow);
    out << std::setw (8) << times.medianMicroseconds << std::setw (8) << times.percentile999Microseconds
        << std::setw (8) << times.worstMicroseconds << std::setw (8) << times.dearestPositionMicroseconds
        << std::setw (8) << position << " |";
}

void printRatios (std::ostream& out, const BlockTimes& times)
{
    const auto ratio = [&out, &times] (double microseconds)
    { out << std::setw (8) << microseconds / times.medianMicroseconds; };

    out << std::setprecision (2);
    ratio (times.worstMicroseconds);
    ratio (times.percentile999Microseconds);
    ratio (times.dearestPositionMicroseconds);
    out << " |" << std::setprecision (1);
}

BlockTimes timeChain (double rate, bool tunerOn)
{
    return leastDisturbedOf ([=] { return timeBlocks ({ rate, tunerOn, warmUpSeconds, timedSeconds }); }, repetitions);
}
} // namespace

void printBlockTimingTable (std::ostream& out)
{
    out << "Block times in us, blocks of " << timedBlockSize << " samples, acoustic chain on, guitar-level noise.\n"
        << timedSeconds << " s timed after " << warmUpSeconds << " s of warm-up (both rounded up to whole tuner windows);\n"
        << "of " << repetitions << " runs per cell, the one with the smallest worst block. 'dearest' is the dearest\n"
        << "position in the tuner's window, each position's median over the windows timed, 'at' that position.\n\n"
        << "             |              tuner off                 |              tuner on                  |"
           "  tuner on / its median   | budget\n"
        << "   rate (Hz) |  median   p99.9   worst dearest      at |  median   p99.9   worst dearest      at |"
           "   worst   p99.9 dearest |   (us)\n";

    out << std::fixed << std::setprecision (1);
    for (const auto rate : rates)
    {
        const auto off = timeChain (rate, false);
        const auto on = timeChain (rate, true);

        out << std::setw (12) << rate << " |";
        printTimes (out, off);
        printTimes (out, on);
        printRatios (out, on);
        out << std::setw (7) << 1.0e6 * timedBlockSize / rate << "\n" << std::flush;
    }

    // What the machine adds: the same arithmetic every block, no chain.
    const auto steady = leastDisturbedOf ([] { return timeSteadyWork (steadyWorkBlocks); }, repetitions);
    out << "\n steady work |" << std::string (40, ' ') << "|";
    printTimes (out, steady);
    printRatios (out, steady);
    out << "\n(the same arithmetic in every block, no processor: the machine's own spread)\n";
}
