/*
 * Tests pitch detection at two levels: the detector on single windows, and the tuner that turns a
 * frequency into a note and gathers windows from small blocks. The detector compares a window with
 * itself at a range of lags and keeps candidates, each with a lag and a value; the frequency is
 * the sample rate divided by the chosen lag, and 0 means no pitch. Signals are synthesised at
 * known frequencies, so errors can be measured in cents.
 */
#include "GuitarSignals.h"
#include "TestSupport.h"
#include "engine/PitchDetector.h"
#include "engine/Tuner.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

using GuitarSignals::Kind;

namespace
{
class PitchDetectorAt : public ::testing::Test
{
protected:
    // Prepares the detector on each call, because the lag range depends on the sample rate. The
    // window is passed as a bare pointer, so it must hold at least PitchDetector::windowSize
    // samples.
    float detect (const std::vector<float>& window, double sampleRate = 48000.0)
    {
        detector.prepare (sampleRate);
        return detector.detectPitch (window.data());
    }

    static std::vector<float> sineWindow (double frequencyHz, double sampleRate = 48000.0)
    {
        std::vector<float> window (PitchDetector::windowSize);
        for (size_t i = 0; i < window.size(); ++i)
            window[i] = 0.5f * static_cast<float> (std::sin (2.0 * std::numbers::pi * frequencyHz
                                                             * static_cast<double> (i) / sampleRate));
        return window;
    }

    // Allows one sample either way, as a true period rarely falls on a whole lag. Returns null
    // when nothing is close; use the pointer before the next detect call.
    const PitchDetector::Candidate* candidateNear (int lag) const
    {
        for (const auto& candidate : detector.lastCandidates())
            if (std::abs (candidate.lag - lag) <= 1)
                return &candidate;
        return nullptr;
    }

    PitchDetector detector;
};
} // namespace

TEST_F (PitchDetectorAt, LagRangeFollowsTheSampleRate)
{
    struct Case { double sampleRate; int minLag; int maxLag; };
    // The longest lag corresponds to 60 Hz, as in 48000 / 60 = 800, until 192 kHz, where 3200 is
    // cut to 2048. That cap puts the lowest detectable pitch there at 93.75 Hz, above a guitar's
    // low E.
    for (const auto& c : { Case { 48000.0, 34, 800 }, Case { 44100.0, 31, 735 },
                           Case { 96000.0, 68, 1600 }, Case { 192000.0, 137, 2048 } })
    {
        detector.prepare (c.sampleRate);
        EXPECT_EQ (detector.minimumLag(), c.minLag) << c.sampleRate;
        EXPECT_EQ (detector.maximumLag(), c.maxLag) << c.sampleRate;
    }
}

TEST_F (PitchDetectorAt, SilenceHasNoCandidateAndNoPitch)
{
    EXPECT_EQ (detect (std::vector<float> (PitchDetector::windowSize, 0.0f)), 0.0f);
    EXPECT_TRUE (detector.lastCandidates().empty());
}

TEST_F (PitchDetectorAt, NoiseHasOnlyWeakCandidatesAndNoPitch)
{
    EXPECT_EQ (detect (TestSupport::noise (PitchDetector::windowSize, 0.5f, 7)), 0.0f);
    // Without this the loop below could pass by having nothing to check.
    ASSERT_FALSE (detector.lastCandidates().empty());
    for (const auto& candidate : detector.lastCandidates())
        EXPECT_LT (candidate.value, 0.3f) << "lag " << candidate.lag;
}

TEST_F (PitchDetectorAt, SineAt110HzReadsItsPeriodNotTheLeadingRegionOrAMultiple)
{
    const auto frequency = detect (sineWindow (110.0));

    // The period is 48000 / 110 = 436.36 samples. At the shortest lag, 34, the sine has barely
    // moved, giving cos(2 pi * 34 / 436.36) = 0.88. Two periods would be 873 samples, past the
    // longest lag, so the last candidate sits at the edge, 800, on the rising slope with a value
    // of 0.5.
    const auto* leading = candidateNear (34);
    const auto* period = candidateNear (436);
    const auto* twice = candidateNear (800);
    ASSERT_NE (leading, nullptr);
    ASSERT_NE (period, nullptr);
    ASSERT_NE (twice, nullptr);
    EXPECT_EQ (leading->lag, 34);
    EXPECT_NEAR (leading->value, 0.88f, 0.02f);
    EXPECT_NEAR (period->value, 1.0f, 0.01f);
    EXPECT_NEAR (twice->value, 0.5f, 0.05f);

    // Needs a lag finer than whole samples: 436 alone would give 110.09 Hz, about 1.4 cents sharp.
    EXPECT_NEAR (48000.0f / frequency, 436.36f, 0.01f);
    const auto reading = Tuner::readingFor (frequency);
    EXPECT_NEAR (reading.frequency, 110.0f, 0.01f);
    EXPECT_EQ (reading.note, 45);
    EXPECT_LT (std::abs (reading.cents), 0.1f);
}

// Low notes have the slope of the zero-lag peak still high at the shortest
// lag; near the top of the range the period itself lies in that first region.
TEST_F (PitchDetectorAt, SinesAcrossTheRangeReadTheirFrequency)
{
    for (const auto frequencyHz : { 61.0, 82.407, 110.0, 440.0, 659.255, 1000.0, 1300.0 })
    {
        const auto measured = detect (sineWindow (frequencyHz));
        ASSERT_GT (measured, 0.0f) << frequencyHz;
        EXPECT_LT (std::abs (GuitarSignals::centsBetween (measured, frequencyHz)), 1.0) << frequencyHz;
    }
}

TEST_F (PitchDetectorAt, TonesBelowTheLagRangeHaveNoPitch)
{
    // The period is 960 samples, beyond the longest lag of 800, and must not be reported as some
    // shorter lag.
    EXPECT_EQ (detect (sineWindow (50.0)), 0.0f);
}

// Every string of a guitar in standard tuning, and the 12th fret of the
// high E, as tones with strong harmonics; at two device rates.
TEST_F (PitchDetectorAt, GuitarNotesReadTheirFundamental)
{
    const std::array notes { 82.407f, 110.0f, 146.832f, 195.998f, 246.942f, 329.628f, 659.255f };
    for (const auto sampleRate : { 48000.0, 44100.0 })
        for (const auto kind : { Kind::sawtooth, Kind::pluckedString, Kind::weakFundamental })
            for (const auto noteHz : notes)
            {
                const auto window = GuitarSignals::make (kind, noteHz, PitchDetector::windowSize, sampleRate);
                const auto measured = detect (window, sampleRate);
                SCOPED_TRACE (testing::Message() << GuitarSignals::nameOf (kind) << " " << noteHz << " Hz at "
                                                 << sampleRate << " Hz");
                ASSERT_GT (measured, 0.0f);
                // The nearest whole note number must match, so picking a harmonic or a multiple of
                // the period fails here: an octave error moves the note by 12.
                EXPECT_EQ (Tuner::readingFor (measured).note, std::lround (GuitarSignals::semitonesOf (noteHz)));
                EXPECT_LT (std::abs (GuitarSignals::centsBetween (measured, noteHz)), 5.0);
            }
}

TEST (TunerReading, RoundsToTheNearestNoteAndRefusesTheEndsOfTheRange)
{
    struct Case { float frequency; int note; float cents; };
    const Case cases[] = {
        { 440.0f, 69, 0.0f },
        // 452.89 Hz lies a hair below the half-way point between A4 and A#4
        // (452.893 Hz), so it still reads as A4, 50 cents sharp.
        { 452.89f, 69, 49.99f },
        { 452.90f, 70, -49.97f },
        { 110.0f, 45, 0.0f },
        { 82.407f, 40, 0.0f },
        { 20.0f, -1, 0.0f },
        { 2000.0f, -1, 0.0f },
        { 0.0f, -1, 0.0f },
        { 5000.0f, -1, 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto reading = Tuner::readingFor (c.frequency);
        EXPECT_EQ (reading.note, c.note) << c.frequency;
        EXPECT_NEAR (reading.cents, c.cents, 0.02f) << c.frequency;
        // A refused frequency gives note -1 and clears the frequency and cents to 0, while an
        // accepted one is passed through unrounded.
        EXPECT_EQ (reading.frequency, c.note < 0 ? 0.0f : c.frequency) << c.frequency;
    }
}

// The tuner as the block callback feeds it: up to 96 kHz every window goes
// to the detector as it is (its correlations gathered block by block, so
// only the rounding of the sums differs); above, the signal is decimated
// first, and every string still reads right.
TEST (TunerAtDeviceRates, EveryStringReadsWithin5Cents)
{
    const std::array notes { 82.407f, 110.0f, 146.832f, 195.998f, 246.942f, 329.628f, 659.255f };
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0, 176400.0, 192000.0 })
        for (const auto kind : { Kind::sawtooth, Kind::pluckedString, Kind::weakFundamental })
            for (const auto noteHz : notes)
            {
                SCOPED_TRACE (testing::Message() << GuitarSignals::nameOf (kind) << " " << noteHz << " Hz at "
                                                 << sampleRate << " Hz");
                // Enough for one window at the decimated rate.
                const auto factor = static_cast<int> (std::ceil (sampleRate / 96000.0));
                const auto signal = GuitarSignals::make (kind, noteHz, PitchDetector::windowSize * factor, sampleRate);

                Tuner tuner;
                tuner.prepare (sampleRate);
                std::vector<float> readings;
                // Blocks of 256 samples, the last cut short if the length is not a multiple, so
                // that feed never reads past the signal.
                for (size_t start = 0; start < signal.size(); start += 256)
                    tuner.feed (signal.data() + start, static_cast<int> (std::min<size_t> (256, signal.size() - start)),
                                [&readings] (float frequencyHz) { readings.push_back (frequencyHz); });
                // The signal is exactly one window long after decimation, so a second reading or
                // none means the windows are counted wrongly. It also guards the readings[0]
                // accesses below.
                ASSERT_EQ (readings.size(), 1u);

                if (factor == 1)
                {
                    PitchDetector detector;
                    detector.prepare (sampleRate);
                    const auto whole = detector.detectPitch (signal.data());
                    // The tolerance is relative, about 0.02 cents at any pitch, leaving room only
                    // for rounding.
                    EXPECT_NEAR (readings[0], whole, 1.0e-5f * whole) << "the window goes straight in";
                }
                ASSERT_GT (readings[0], 0.0f);
                EXPECT_EQ (Tuner::readingFor (readings[0]).note, std::lround (GuitarSignals::semitonesOf (noteHz)));
                EXPECT_LT (std::abs (GuitarSignals::centsBetween (readings[0], noteHz)), 5.0);
            }
}
