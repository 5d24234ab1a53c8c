/*
 * Runs the noise gate over buffers that it rewrites in place, covering signals that must come
 * through untouched, levels that must be expanded, and pure silence. The fixture prepares the gate
 * at 48 kHz before each test, and every process call brings its own threshold in dB. A test that
 * compares against the input has to copy it before that call.
 */
#include "TestSupport.h"
#include "engine/NoiseGate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
class NoiseGateTest : public ::testing::Test
{
protected:
    void SetUp() override { gate.prepare (48000.0); }

    // Runs a constant level long enough for the envelope to settle and
    // returns the last output sample.
    float settledOutput (float level, float thresholdDb)
    {
        // One second at 48 kHz; only the last sample is returned, so the envelope's rise stays out
        // of the result.
        std::vector<float> samples (48000, level);
        gate.process (samples.data(), static_cast<int> (samples.size()), thresholdDb);
        return samples.back();
    }

    NoiseGate gate;
};
} // namespace

TEST_F (NoiseGateTest, LowestThresholdPassesEverySampleUnchanged)
{
    auto samples = TestSupport::noise (4096, 1.0e-4f, 11);
    samples[100] = 0.0f;
    const auto input = samples;

    gate.process (samples.data(), static_cast<int> (samples.size()), -100.0f);
    EXPECT_EQ (samples, input);
}

TEST_F (NoiseGateTest, BelowThresholdExpandsOneToTwo)
{
    // Output level = envelope^2 / threshold: every dB below the threshold
    // becomes two.
    struct Case
    {
        float levelDb, thresholdDb;
    };
    const Case cases[] = { { -60, -40 }, { -80, -70 }, { -45, -30 }, { -71, -70 } };

    for (const auto& c : cases)
    {
        gate.prepare (48000.0);
        const auto level = std::pow (10.0f, c.levelDb / 20.0f);
        const auto outputDb = 20.0f * std::log10 (settledOutput (level, c.thresholdDb));
        // For -60 dB under a -40 dB threshold this expects 2 * -60 + 40 = -80 dB.
        EXPECT_NEAR (outputDb, 2.0f * c.levelDb - c.thresholdDb, 0.01f) << c.levelDb << " dB under " << c.thresholdDb;
    }
}

TEST_F (NoiseGateTest, SteadySineAboveThresholdPassesUnchanged)
{
    std::vector<float> samples (48000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * std::sin (2.0f * 3.14159265f * 220.0f * static_cast<float> (i) / 48000.0f);
    const auto input = samples;

    // The threshold is 0.01 in linear terms, against a peak of 0.3. A 220 Hz cycle lasts about 218
    // samples.
    gate.process (samples.data(), static_cast<int> (samples.size()), -40.0f);
    // After the first cycle the envelope never falls below the threshold.
    for (size_t i = 480; i < samples.size(); ++i)
        ASSERT_EQ (samples[i], input[i]) << i;
}

TEST_F (NoiseGateTest, SilenceKeepsTheEnvelopeAtZero)
{
    std::vector<float> samples (1024, 0.0f);
    gate.process (samples.data(), 1024, -70.0f);
    EXPECT_EQ (gate.envelope(), 0.0f);
    for (const auto x : samples)
        ASSERT_EQ (x, 0.0f);
}
