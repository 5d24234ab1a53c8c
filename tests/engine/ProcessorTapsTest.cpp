/*
 * Feeds known blocks and frequencies to the two taps and reads back what they publish. LevelTap
 * keeps the latest peak, a running count and a ring of past peaks, while TunerTap keeps the latest
 * reading and a count of analyses.
 */
#include "engine/LevelTap.h"
#include "engine/TunerTap.h"

#include <gtest/gtest.h>

#include <array>

TEST (LevelTap, PublishesEachBlocksPeakIntoTheRing)
{
    LevelTap tap;
    EXPECT_EQ (tap.written(), 0);
    EXPECT_EQ (tap.lastPeak(), 0.0f);

    const std::array<float, 4> block { 0.1f, -0.6f, 0.3f, 0.0f };
    tap.publish (block.data(), static_cast<int> (block.size()));
    EXPECT_EQ (tap.written(), 1);
    // The peak is the largest magnitude, so -0.6 reads as 0.6.
    EXPECT_EQ (tap.lastPeak(), 0.6f);
    EXPECT_EQ (tap.ring()[0].load(), 0.6f);

    tap.publish (block.data(), 0);
    EXPECT_EQ (tap.written(), 2);
    EXPECT_EQ (tap.lastPeak(), 0.0f) << "a block of no samples has no peak";
}

TEST (LevelTap, TheRingWrapsOverTheOldestPeaks)
{
    LevelTap tap;
    for (int block = 0; block < LevelTap::ringSize + 2; ++block)
        tap.publishPeak (static_cast<float> (block));

    // The count runs on past the ring size, and peak k lands in slot k modulo ringSize. The last
    // two peaks therefore replace 0 and 1, while slot 2 still holds 2.
    EXPECT_EQ (tap.written(), LevelTap::ringSize + 2);
    EXPECT_EQ (tap.ring()[0].load(), static_cast<float> (LevelTap::ringSize));
    EXPECT_EQ (tap.ring()[1].load(), static_cast<float> (LevelTap::ringSize + 1));
    EXPECT_EQ (tap.ring()[2].load(), 2.0f);
    EXPECT_EQ (tap.lastPeak(), static_cast<float> (LevelTap::ringSize + 1));
}

TEST (TunerTap, PublishesTheReadingOfAWindowAndCountsIt)
{
    TunerTap tap;
    EXPECT_FALSE (tap.enabled.load());

    tap.publishTuning (440.0f);
    EXPECT_EQ (tap.analyses.load(), 1u);
    EXPECT_EQ (tap.frequency.load(), 440.0f);
    EXPECT_EQ (tap.note.load(), 69);
    EXPECT_NEAR (tap.cents.load(), 0.0f, 1.0e-3f);

    // A frequency of zero stands for no pitch, yet still counts as an analysis.
    tap.publishTuning (0.0f);
    EXPECT_EQ (tap.analyses.load(), 2u);
    EXPECT_EQ (tap.frequency.load(), 0.0f);
    EXPECT_EQ (tap.note.load(), -1) << "no pitch, no note";
    EXPECT_EQ (tap.cents.load(), 0.0f);
}
