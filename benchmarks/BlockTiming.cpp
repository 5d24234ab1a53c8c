/*
 * Plays noise through a fresh processor, times each processBlock call on its own and hands the
 * list to statisticsOf. Warm-up and timed part are both whole tuner windows, so the first timed
 * block is position 1 of a window, which the per-position medians rely on.
 */
#include "BlockTiming.h"
#include "ProcessorSetup.h"

#include "app/CorvaneProcessor.h"
#include "engine/ParamIDs.h"

#include <chrono>
#include <cmath>
#include <vector>

namespace
{
// Whole windows, so that the timing starts with a window's first block.
int wholeWindowsOfBlocks (double seconds, double sampleRate, int blocksPerWindow)
{
    const auto blocks = static_cast<int> (std::ceil (seconds * sampleRate / timedBlockSize));
    // Integer division rounds up: 3 s at 48 kHz is 2250 blocks, which at 64 blocks to a window
    // becomes 36 windows, or 2304 blocks.
    return (blocks + blocksPerWindow - 1) / blocksPerWindow * blocksPerWindow;
}
} // namespace

BlockTimes timeBlocks (const BlockTimingRun& run)
{
    CorvaneProcessor processor;
    processor.setRateAndBufferSizeDetails (run.sampleRate, timedBlockSize);
    processor.prepareToPlay (run.sampleRate, timedBlockSize);
    setPlain (processor.parameters, ParamIDs::bypass, 1.0f);
    processor.tunerTap().enabled = run.tunerOn;

    juce::AudioBuffer<float> buffer (2, timedBlockSize);
    juce::MidiBuffer midi;
    juce::Random random (1);

    const auto blocksPerWindow = processor.tunerWindowLength() / timedBlockSize;
    for (int block = wholeWindowsOfBlocks (run.warmUpSeconds, run.sampleRate, blocksPerWindow); --block >= 0;)
    {
        fillGuitarNoise (buffer, random);
        processor.processBlock (buffer, midi);
    }

    const auto timedBlocks = wholeWindowsOfBlocks (run.timedSeconds, run.sampleRate, blocksPerWindow);
    std::vector<double> microseconds;
    // Reserved up front, so that push_back does not reallocate between timed blocks.
    microseconds.reserve (static_cast<size_t> (timedBlocks));
    for (int block = 0; block < timedBlocks; ++block)
    {
        // Filled before the clock starts, so the noise's cost stays out of the block's time.
        fillGuitarNoise (buffer, random);
        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (buffer, midi);
        const auto end = std::chrono::steady_clock::now();
        microseconds.push_back (std::chrono::duration<double, std::micro> (end - start).count());
    }
    return statisticsOf (microseconds, blocksPerWindow);
}
