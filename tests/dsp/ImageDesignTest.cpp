#include "dsp/ImageDesign.h"

#include "dsp/DoubleFFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace
{
const std::vector<double>& grid()
{
    return ImageDesign::designGrid();
}

// The grid index nearest to a frequency.
size_t nearest (double frequencyHz)
{
    return static_cast<size_t> (std::round (48.0 * std::log2 (frequencyHz / 20.0)));
}

// A body-like design curve: a low resonance, a presence dip, some air.
std::vector<double> bodyCurveDb()
{
    std::vector<double> curve;
    for (const auto f : grid())
        curve.push_back (8.0 * std::exp (-std::pow (std::log2 (f / 110.0) / 0.4, 2))
                         - 6.0 * std::exp (-std::pow (std::log2 (f / 2500.0) / 0.7, 2))
                         + 4.0 * std::exp (-std::pow (std::log2 (f / 8000.0) / 0.8, 2)));
    return curve;
}

std::vector<double> response (size_t length, double first)
{
    std::vector<double> taps (length, 0.0);
    taps[0] = first;
    return taps;
}
} // namespace

TEST (ImageDesign, GridRunsFromTwentyHertzInFortyEighthsOfAnOctave)
{
    ASSERT_EQ (grid().size(), 492u);
    EXPECT_DOUBLE_EQ (grid().front(), 20.0);
    EXPECT_NEAR (grid()[48], 40.0, 1e-9);
    EXPECT_NEAR (grid().back(), 24005.8, 0.1);
}

TEST (ImageDesign, SoftLimitKeepsSmallGainsAndNeverPassesTheLimit)
{
    struct Case { double inDb; double outDb; };
    const Case cases[] = {
        { 0.0, 0.0 }, { 5.0, 5.0 }, { -12.0, -12.0 }, { 12.0, 12.0 },
        { 13.0, 12.0 + 6.0 * std::tanh (1.0 / 6.0) }, { -18.0, -(12.0 + 6.0 * std::tanh (1.0)) },
        { 40.0, 12.0 + 6.0 * std::tanh (28.0 / 6.0) }, { -1000.0, -18.0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (ImageDesign::softLimitedDb (c.inDb), c.outDb, 1e-9) << c.inDb;
        EXPECT_LE (std::abs (ImageDesign::softLimitedDb (c.inDb)), 18.0);
    }
}

// Inside 60 Hz .. 16 kHz the curve stays; from half an octave beyond the
// edges on it is the edge value capped at 0 dB, falling 6 dB an octave; in
// between it glides from one to the other.
TEST (ImageDesign, OutsideTheBandTheCurveGlidesIntoARollOff)
{
    for (const auto levelDb : { 6.0, -6.0 })
    {
        SCOPED_TRACE (levelDb);
        const auto curve = ImageDesign::shapedOutsideBand (std::vector<double> (grid().size(), levelDb));
        for (size_t i = 0; i < grid().size(); ++i)
        {
            const auto f = grid()[i];
            const auto octaves = f < 60.0 ? std::log2 (60.0 / f) : f > 16000.0 ? std::log2 (f / 16000.0) : 0.0;
            const auto settledDb = std::min (levelDb, 0.0) - 6.0 * octaves;
            if (octaves == 0.0)
                EXPECT_EQ (curve[i], levelDb) << f;
            else if (octaves >= 0.5)
                EXPECT_NEAR (curve[i], settledDb, 1e-9) << f;
            else
            {
                EXPECT_LE (curve[i], std::max (levelDb, settledDb)) << f;
                EXPECT_GE (curve[i], std::min (levelDb, settledDb)) << f;
            }
        }
        EXPECT_NEAR (curve[0], std::min (levelDb, 0.0) - 6.0 * std::log2 (3.0), 1e-9);   // 20 Hz
    }
}

TEST (ImageDesign, FlattenAboveHoldsTheValueThere)
{
    std::vector<double> curve (grid().size());
    std::iota (curve.begin(), curve.end(), 0.0);
    ImageDesign::flattenAbove (curve, 19845.0);     // 0.45 x 44.1 kHz
    const auto held = curve.back();
    for (size_t i = 0; i < grid().size(); ++i)
        if (grid()[i] > 19845.0)
            EXPECT_EQ (curve[i], held);
        else
            EXPECT_EQ (curve[i], static_cast<double> (i));
    const auto below = static_cast<size_t> (std::upper_bound (grid().begin(), grid().end(), 19845.0) - grid().begin()) - 1;
    EXPECT_GT (held, static_cast<double> (below));
    EXPECT_LT (held, static_cast<double> (below + 1));
}

TEST (ImageDesign, SmoothingWeighsBinsByCoherenceAndPower)
{
    std::vector<double> frequencies, gain, coherence, power;
    for (size_t k = 0; k <= 4096; ++k)
    {
        const auto f = static_cast<double> (k) * 48000.0 / 8192.0;
        frequencies.push_back (f);
        // 4 (+6 dB) where the two agree, 100 (+20 dB) where they do not.
        const auto agree = f < 3000.0;
        gain.push_back (agree ? 4.0 : 100.0);
        coherence.push_back (agree ? 1.0 : 0.0);
        power.push_back (f < 10000.0 ? 1.0 : 1e-9);
    }
    const auto smoothed = ImageDesign::smoothedGainDb (frequencies, gain, coherence, power);
    EXPECT_NEAR (smoothed[nearest (1000.0)], 6.0206, 1e-3);
    EXPECT_NEAR (smoothed[nearest (2900.0)], 6.0206, 1e-3);   // the band reaches past 3 kHz: no weight there
    EXPECT_EQ (smoothed[nearest (5000.0)], 0.0);               // nothing usable
    EXPECT_EQ (smoothed[0], 0.0);                               // no bin but DC at 20 Hz +- 1/12 octave
}

// Minimum phase: of all responses with the same magnitude, its energy comes
// first; here it beats the linear-phase one at every length, and its
// magnitude is the curve.
TEST (ImageDesign, MinimumPhaseHasTheCurveAndItsEnergyFirst)
{
    const auto curve = bodyCurveDb();
    const auto minimum = ImageDesign::minimumPhase (curve);
    ASSERT_EQ (minimum.size(), ImageDesign::cepstrumSize);

    const std::vector<double> image (minimum.begin(), minimum.begin() + ImageDesign::taps);
    const auto realised = ImageDesign::realisedDb (image);
    for (size_t i = nearest (60.0); i <= nearest (16000.0); ++i)
        EXPECT_NEAR (realised[i], curve[i], 0.1) << grid()[i] << " Hz";

    // The linear-phase response of the same magnitude, centred.
    const auto n = ImageDesign::cepstrumSize;
    DoubleFFT transform (n);
    std::vector<DoubleFFT::Complex> spectrum (transform.numBins());
    transform.forward (minimum.data(), spectrum.data());
    for (size_t k = 0; k < spectrum.size(); ++k)
        spectrum[k] = std::abs (spectrum[k]) * (k % 2 == 0 ? 1.0 : -1.0);
    std::vector<double> linear (n);
    transform.inverse (spectrum.data(), linear.data());

    double minimumEnergy = 0.0, linearEnergy = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        minimumEnergy += minimum[i] * minimum[i];
        linearEnergy += linear[i] * linear[i];
        if (i % 64 == 0)
        {
            ASSERT_GE (minimumEnergy, linearEnergy * (1.0 - 1e-9)) << i;
        }
    }
    EXPECT_NEAR (minimumEnergy, linearEnergy, 1e-9 * linearEnergy);
}

TEST (ImageDesign, BodyImageIsCutFadedAndOfUnitLoudness)
{
    std::vector<double> frequencies, power;
    for (size_t k = 0; k <= 4096; ++k)
    {
        frequencies.push_back (static_cast<double> (k) * 48000.0 / 8192.0);
        power.push_back (1.0 / (1.0 + frequencies.back() / 500.0));   // a guitar-ish tilt
    }
    const auto image = ImageDesign::bodyImage (bodyCurveDb(), frequencies, power);
    ASSERT_EQ (image.size(), ImageDesign::taps);
    EXPECT_EQ (image.back(), 0.0);
    EXPECT_NEAR (ImageDesign::loudnessGainDb (image, frequencies, power), 0.0, 1e-9);
    EXPECT_GT (std::abs (image[0]), 0.1);   // minimum phase: the peak at the start
}

TEST (ImageDesign, LoudnessGainOfPlainGains)
{
    const std::vector<double> frequencies { 100.0, 1000.0, 5000.0 }, power { 1.0, 2.0, 3.0 };
    EXPECT_NEAR (ImageDesign::loudnessGainDb (response (8, 1.0), frequencies, power), 0.0, 1e-12);
    EXPECT_NEAR (ImageDesign::loudnessGainDb (response (8, 0.5), frequencies, power), -6.0206, 1e-4);
}
