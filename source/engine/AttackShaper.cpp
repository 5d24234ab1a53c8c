/*
 * Compares sample levels with a running envelope and turns the ratio into a gain. prepare sets the
 * coefficients and clears the envelope, which then carries over between blocks.
 */
#include "engine/AttackShaper.h"
#include "engine/LevelFollower.h"

#include <algorithm>
#include <cmath>

void AttackShaper::prepare (double sampleRate) noexcept
{
    // 5 ms rise and 50 ms fall.
    attackFastCoef = static_cast<float> (std::exp (-1.0 / (0.005 * sampleRate)));
    attackSlowCoef = static_cast<float> (std::exp (-1.0 / (0.05 * sampleRate)));
    attackEnvelope = 0.0f;
}

void AttackShaper::shapeAttack (float* samples, int numSamples, float amount) noexcept
{
    if (amount <= 0.0f)
        return;

    // At full amount the gain runs linearly from -5 dB (t = -1) to +5 dB (t = +1).
    const auto up = std::pow (10.0f, 0.25f) - 1.0f;
    const auto down = std::pow (10.0f, -0.25f) - 1.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto level = std::abs (samples[i]);
        attackEnvelope = followLevel (attackEnvelope, level, attackFastCoef, attackSlowCoef);

        // The 1e-4 floor avoids dividing by a near-zero envelope; a level 1.5 times the envelope
        // gives t = 0.5.
        const auto t = attackEnvelope > 1.0e-4f ? std::clamp (level / attackEnvelope - 1.0f, -1.0f, 1.0f) : 0.0f;
        // down is about -0.438, so t = -1 at full amount gives 1 - 0.438 = 0.562.
        const auto gain = t > 0.0f ? 1.0f + up * t * amount : 1.0f - down * t * amount;
        samples[i] *= gain;
    }
}
