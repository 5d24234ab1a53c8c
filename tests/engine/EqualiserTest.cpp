/*
 * Measures the equaliser from outside, by its gain on steady sines and by comparing its output
 * with its input. The fixture holds one equaliser and one set of settings; a test changes the
 * settings, and the equaliser receives them with each process call. Most tests look at the settled
 * gain, while the last one looks at the moment a band moves.
 */
#include "TestSupport.h"
#include "engine/Equaliser.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;

class EqualiserTest : public ::testing::Test
{
protected:
    void SetUp() override { equaliser.prepare ({ rate, 512, 2 }); }

    double gainDb (float frequencyHz)
    {
        // Prepares again for each measurement, so that a table of cases does not run on from the
        // filter state of the case before.
        equaliser.prepare ({ rate, 512, 2 });
        return TestSupport::steadyGainDb ([&] (float* x, int n) { equaliser.process (x, n, settings); }, frequencyHz);
    }

    Equaliser equaliser;
    Equaliser::Settings settings;
};
} // namespace

TEST_F (EqualiserTest, FlatSettingsAreTransparent)
{
    auto audio = TestSupport::sine (1, 4096, 440.0f, 0.5f);
    juce::Random random (2);
    // The added noise, between -0.15 and 0.15, spreads the check over all frequencies instead of
    // 440 Hz alone.
    for (int i = 0; i < 4096; ++i)
        audio.setSample (0, i, audio.getSample (0, i) + 0.3f * (random.nextFloat() - 0.5f));
    const auto input = audio;

    for (int start = 0; start < 4096; start += 512)
        equaliser.process (audio.getWritePointer (0, start), 512, settings);

    for (int i = 0; i < 4096; ++i)
        ASSERT_NEAR (audio.getSample (0, i), input.getSample (0, i), 1e-6f) << i;
}

TEST_F (EqualiserTest, BandsBoostTheirOwnOctave)
{
    struct Case
    {
        size_t band;
        float bandDb, probeHz;
        double expectedDb, toleranceDb;
    };
    const Case cases[] = {
        { 5, 12.0f, 1000.0f, 12.0, 0.05 },   // eq_1k at +12 raises 1 kHz by 12 dB
        { 5, 12.0f, 62.5f, 0.0, 0.1 },       // and leaves 62.5 Hz almost unchanged
        { 5, -12.0f, 1000.0f, -12.0, 0.05 },
        { 0, 6.0f, 31.25f, 6.0, 0.05 },
        { 9, 9.0f, 16000.0f, 9.0, 0.05 },
        { 3, -6.0f, 250.0f, -6.0, 0.05 },
    };

    for (const auto& c : cases)
    {
        // Back to flat first, so that a single band is raised per case. Band n is centred on 31.25
        // Hz * 2^n: band 5 is 1000 Hz, band 9 is 16000 Hz.
        settings = {};
        settings.bandsDb[c.band] = c.bandDb;
        EXPECT_NEAR (gainDb (c.probeHz), c.expectedDb, c.toleranceDb)
            << "band " << c.band << " at " << c.bandDb << " dB, probe " << c.probeHz << " Hz";
    }
}

TEST_F (EqualiserTest, TrimsApplyOnlyBeyondFiveHundredthsOfADecibel)
{
    struct Case
    {
        float volumeDb, gainDb;
        double expectedDb;
    };
    const Case cases[] = {
        { 0.05f, 0.0f, 0.0 }, { 0.0f, -0.05f, 0.0 }, { 0.1f, 0.0f, 0.1 },
        { 0.0f, 0.06f, 0.06 }, { 6.0f, -3.0f, 3.0 }, { -12.0f, -12.0f, -24.0 },
    };

    for (const auto& c : cases)
    {
        settings = {};
        settings.volumeDb = c.volumeDb;
        settings.gainDb = c.gainDb;
        // The two trims add up in decibels: 6 and -3 give 3. The tolerance of 1e-4 dB is fine
        // enough to tell an ignored 0.05 dB from an applied one.
        EXPECT_NEAR (gainDb (440.0f), c.expectedDb, 1e-4) << c.volumeDb << " / " << c.gainDb;
    }
}

TEST_F (EqualiserTest, MovingABandKeepsTheFilterState)
{
    // A block at +12 dB, then the band back at 0 dB: the filter's memory of
    // the boosted block rings on into the next one instead of being reset.
    settings.bandsDb[5] = 12.0f;
    auto audio = TestSupport::sine (1, 4096, 1000.0f, 0.25f);
    const auto input = audio;
    equaliser.process (audio.getWritePointer (0), 2048, settings);

    settings.bandsDb[5] = 0.0f;
    equaliser.process (audio.getWritePointer (0, 2048), 2048, settings);

    // Sample 2048 is the first one after the move. With a reset filter it would equal the input,
    // as flat settings are transparent.
    EXPECT_GT (std::abs (audio.getSample (0, 2048) - input.getSample (0, 2048)), 1e-3f);
    // The ring dies away and the flat band is transparent again.
    EXPECT_NEAR (audio.getSample (0, 4095), input.getSample (0, 4095), 1e-4f);
}
