/*
 * Checks the averaged spectra of a source and a wanted signal: the power gain between them, their
 * coherence and the source's power density. Signals with known answers are used: a two-tap filter,
 * white noise, unrelated noise and a single impulse. The result is optional and is empty when the
 * progress callback cancels, so tests that read it first assert that it has a value.
 */
#include "dsp/SpectrumAverage.h"

#include "SignalSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
constexpr double rate = 48000.0;

// y[n] = 0.5 x[n] + 0.3 x[n - 1]: |H|^2 = 0.34 + 0.3 cos (w).
std::vector<float> twoTapFilter (const std::vector<float>& x)
{
    std::vector<float> y (x.size());
    for (size_t n = 0; n < x.size(); ++n)
        y[n] = 0.5f * x[n] + (n > 0 ? 0.3f * x[n - 1] : 0.0f);
    return y;
}
} // namespace

TEST (SpectrumAverage, RecoversAKnownFilterWithFullCoherence)
{
    const auto source = TestSupport::noise (20 * 48000, 0.5f, 7);
    const auto average = SpectrumAverage::measure (source, twoTapFilter (source), rate);
    ASSERT_TRUE (average.has_value());
    // Bins run from DC to Nyquist with both included, hence the extra one.
    ASSERT_EQ (average->frequenciesHz.size(), SpectrumAverage::frameSize / 2 + 1);
    EXPECT_DOUBLE_EQ (average->frequenciesHz[1], rate / SpectrumAverage::frameSize);
    EXPECT_DOUBLE_EQ (average->frequenciesHz.back(), rate / 2);

    for (const auto frequencyHz : { 100.0, 1000.0, 8000.0, 20000.0 })
    {
        // The expected gain is worked out at the bin's own frequency, not the one asked for: with
        // 8192-point frames 100 Hz falls on bin 17, at about 99.6 Hz.
        const auto k = static_cast<size_t> (std::round (frequencyHz / average->frequenciesHz[1]));
        const auto w = 2.0 * std::numbers::pi * average->frequenciesHz[k] / rate;
        EXPECT_NEAR (10.0 * std::log10 (average->gain[k]), 10.0 * std::log10 (0.34 + 0.3 * std::cos (w)), 0.05) << frequencyHz;
        EXPECT_GT (average->coherence[k], 0.999) << frequencyHz;
    }
}

// One-sided density: white noise of variance s^2 has 2 s^2 / rate per Hz
// (s^2 / rate at DC and Nyquist, which have no negative twin).
TEST (SpectrumAverage, SourcePowerIsAOneSidedDensity)
{
    const auto amplitude = 0.5f;
    const auto variance = 0.25 / 3.0;    // uniform in [-a, a]
    const auto source = TestSupport::noise (40 * 48000, amplitude, 3);
    const auto average = SpectrumAverage::measure (source, source, rate);
    ASSERT_TRUE (average.has_value());

    double mean = 0.0;
    // Averaging 2900 bins evens out the scatter of single ones, and the range stays clear of DC
    // and Nyquist, where the factor of 2 does not apply.
    for (size_t k = 100; k < 3000; ++k)
        mean += average->sourcePower[k];
    mean /= 2900.0;
    EXPECT_NEAR (mean / (2.0 * variance / rate), 1.0, 0.02);
}

TEST (SpectrumAverage, UnrelatedSignalsHaveLowCoherence)
{
    const auto source = TestSupport::noise (20 * 48000, 0.5f, 1);
    const auto other = TestSupport::noise (20 * 48000, 0.5f, 2);
    const auto average = SpectrumAverage::measure (source, other, rate);
    ASSERT_TRUE (average.has_value());

    double mean = 0.0;
    // DC and Nyquist are skipped, which is why the divisor is the size less 2.
    for (size_t k = 1; k < average->coherence.size() - 1; ++k)
        mean += average->coherence[k];
    mean /= static_cast<double> (average->coherence.size() - 2);
    EXPECT_LT (mean, 0.02);   // about 1 / frames for unrelated noise
}

// Only whole frames count: a tail shorter than a hop is left out.
TEST (SpectrumAverage, LeavesOutTheTailThatFillsNoFrame)
{
    struct Case { size_t length; bool tailCounts; };
    // Frames are 8192 long and start every 4096. At 12287 samples only the first frame is whole
    // and the impulse at 10239 lies past it; one sample more completes the frame from 4096 to
    // 12287, which holds the impulse at 10240.
    for (const auto& c : { Case { 8192, true }, Case { 12287, false }, Case { 12288, true } })
    {
        SCOPED_TRACE (c.length);
        std::vector<float> source (c.length, 0.0f);
        source[c.length - 2048] = 1.0f;     // inside the last frame only if that frame is whole
        const auto average = SpectrumAverage::measure (source, source, rate);
        ASSERT_TRUE (average.has_value());
        EXPECT_EQ (average->sourcePower[10] > 0.0, c.tailCounts);
    }
}

TEST (SpectrumAverage, ProgressRisesAndCanCancel)
{
    const auto source = TestSupport::noise (10 * 48000, 0.5f, 1);
    std::vector<double> reported;
    EXPECT_TRUE (SpectrumAverage::measure (source, source, rate, [&] (double f) { reported.push_back (f); return true; }));
    ASSERT_GE (reported.size(), 2u);
    EXPECT_TRUE (std::is_sorted (reported.begin(), reported.end()));
    // The final report must be exactly 1, not merely close to it.
    EXPECT_EQ (reported.back(), 1.0);

    // Returning false stops the work: the first report of 0.5 or more cancels, and no result comes
    // back.
    EXPECT_FALSE (SpectrumAverage::measure (source, source, rate, [] (double f) { return f < 0.5; }));
}

// The source alone is averaged exactly as beside a wanted signal.
TEST (SpectrumAverage, TheSourceAloneGivesTheSamePower)
{
    const auto source = TestSupport::noise (5 * 8192, 0.3f, 8);
    const auto both = SpectrumAverage::measure (source, source, rate);
    const auto alone = SpectrumAverage::measureSource (source, rate);
    ASSERT_TRUE (both && alone);
    // Equality is exact, so both paths must do the same arithmetic in the same order.
    EXPECT_EQ (alone->frequenciesHz, both->frequenciesHz);
    EXPECT_EQ (alone->sourcePower, both->sourcePower);
    // Without a wanted signal these two stay empty, so they must not be indexed by bin.
    EXPECT_TRUE (alone->gain.empty() && alone->coherence.empty());
    EXPECT_FALSE (SpectrumAverage::measureSource (source, rate, [] (double) { return false; }));
}
