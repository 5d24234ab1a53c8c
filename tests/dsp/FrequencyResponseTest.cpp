#include "dsp/FrequencyResponse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
double db (double power)
{
    return 10.0 * std::log10 (power);
}
} // namespace

// The K-weighting's gain as scipy.signal.freqz gives it for the BS.1770
// biquads: the low cut, flat in the middle, the head's +4 dB shelf above.
TEST (FrequencyResponse, KWeightingHasTheStandardsShape)
{
    struct Case { double frequencyHz; double gainDb; };
    const Case cases[] = { { 20.0, -13.2754 }, { 100.0, -1.1335 }, { 1000.0, 0.6977 }, { 10000.0, 4.0419 }, { 20000.0, 4.0431 } };
    std::vector<double> frequencies;
    for (const auto& c : cases)
        frequencies.push_back (c.frequencyHz);

    const auto weighting = FrequencyResponse::kWeighting (frequencies);
    for (size_t i = 0; i < std::size (cases); ++i)
        EXPECT_NEAR (db (weighting[i]), cases[i].gainDb, 1e-3) << cases[i].frequencyHz;
}

TEST (FrequencyResponse, FirAndRecursiveFiltersAtAnyFrequency)
{
    const std::vector<double> frequencies { 0.0, 6000.0, 12000.0, 24000.0, 36000.0 };
    // A two-tap mean: |H|^2 = cos^2 (pi f / rate), wrapping beyond Nyquist.
    const auto mean = FrequencyResponse::powerGain ({ 0.5, 0.5 }, frequencies, 48000.0);
    const double expectedMean[] = { 1.0, 0.853553, 0.5, 0.0, 0.5 };
    for (size_t i = 0; i < frequencies.size(); ++i)
        EXPECT_NEAR (mean[i], expectedMean[i], 1e-6) << frequencies[i];

    // A one-pole low-pass y = x + 0.5 y[-1]: |H|^2 = 1 / (1.25 - cos w).
    const auto pole = FrequencyResponse::powerGain ({ 1.0 }, { 1.0, -0.5 }, frequencies, 48000.0);
    const double expectedPole[] = { 4.0, 1.841983, 0.8, 0.444444, 0.8 };
    for (size_t i = 0; i < frequencies.size(); ++i)
        EXPECT_NEAR (pole[i], expectedPole[i], 1e-6) << frequencies[i];
}
