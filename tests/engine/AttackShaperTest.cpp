/*
 * Checks the gain the shaper applies to single samples against the envelope it has built up from
 * earlier ones. Tests first settle the envelope on a steady level, then send one louder or equal
 * sample and compare the output. The envelope carries over between calls, so their order matters.
 */
#include "engine/AttackShaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
// Decibels to gain is 10^(dB / 20): 5 dB gives about 1.778 and -5 dB about 0.562.
const float plus5Db = std::pow (10.0f, 0.25f);
const float minus5Db = std::pow (10.0f, -0.25f);

class AttackShaperTest : public ::testing::Test
{
protected:
    void SetUp() override { shaper.prepare (48000.0); }

    // Settles the envelope on a steady level.
    void settle (float level)
    {
        // One second at the prepared rate. The amount must be above zero, since at zero the
        // envelope does not move.
        std::vector<float> samples (48000, level);
        shaper.shapeAttack (samples.data(), static_cast<int> (samples.size()), 1.0f);
    }

    float shapeOne (float x, float amount)
    {
        shaper.shapeAttack (&x, 1, amount);
        return x;
    }

    AttackShaper shaper;
};
} // namespace

TEST_F (AttackShaperTest, PickAttackGetsAtMostFiveDecibels)
{
    struct Case
    {
        float amount, expectedGain;
    };
    // The amount scales the distance from unity gain: half of 0.778 gives a gain of about 1.389.
    const Case cases[] = { { 1.0f, plus5Db }, { 0.5f, 1.0f + 0.5f * (plus5Db - 1.0f) } };

    for (const auto& c : cases)
    {
        shaper.prepare (48000.0);
        settle (0.05f);
        // Ten times the envelope: t clamps to +1.
        EXPECT_FLOAT_EQ (shapeOne (0.5f, c.amount), 0.5f * c.expectedGain) << c.amount;
    }
}

TEST_F (AttackShaperTest, GainStaysWithinPlusMinusFiveDecibels)
{
    // A fixed seed makes the sequence the same on every run.
    std::mt19937 random (5);
    std::uniform_real_distribution<float> level (-1.0f, 1.0f);
    std::uniform_int_distribution<int> burst (0, 50);

    float lowest = 10.0f, highest = 0.0f;
    for (int i = 0; i < 200000; ++i)
    {
        // Bursts and near-silences, so both ends of the range are visited.
        const auto x = level (random) * (burst (random) == 0 ? 1.0f : 0.01f);
        const auto y = shapeOne (x, 1.0f);
        // Near zero the ratio y / x says little about the gain.
        if (std::abs (x) > 1.0e-6f)
        {
            lowest = std::min (lowest, y / x);
            highest = std::max (highest, y / x);
        }
    }

    EXPECT_GE (lowest, minus5Db * 0.9999f);
    EXPECT_LE (highest, plus5Db * 1.0001f);
    // Without these two checks a shaper that did nothing would pass the limits above.
    EXPECT_LT (lowest, 0.6f);   // the quiet samples after a burst were cut
    EXPECT_GT (highest, 1.7f);  // the bursts were boosted
}

TEST_F (AttackShaperTest, SteadyLevelIsLeftAlone)
{
    settle (0.2f);
    EXPECT_NEAR (shapeOne (0.2f, 1.0f), 0.2f, 1.0e-5f);
}

TEST_F (AttackShaperTest, NoAmountOrNoSignalDoesNothing)
{
    std::vector<float> samples { 0.5f, -0.25f, 0.125f };
    const auto input = samples;
    for (const float amount : { 0.0f, -1.0f })
    {
        shaper.shapeAttack (samples.data(), 3, amount);
        EXPECT_EQ (samples, input);
        // The envelope is still at its starting zero, so the samples were not even followed.
        EXPECT_EQ (shaper.envelope(), 0.0f);
    }

    std::vector<float> zeros (512, 0.0f);
    // With signal and envelope both zero, a level ratio would be 0 / 0; the exact comparisons
    // below also fail on NaN.
    shaper.shapeAttack (zeros.data(), 512, 1.0f);
    EXPECT_EQ (shaper.envelope(), 0.0f);
    for (const auto x : zeros)
        ASSERT_EQ (x, 0.0f);
}
