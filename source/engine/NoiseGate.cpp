/*
 * Follows the signal's level sample by sample and turns down what lies below the threshold; the
 * envelope carries over between blocks until prepare clears it.
 */
#include "engine/NoiseGate.h"
#include "engine/ChannelOps.h"
#include "engine/LevelFollower.h"

#include <cmath>

void NoiseGate::prepare (double sampleRate) noexcept
{
    // 0.5 ms rise and 50 ms fall, in single precision.
    const auto rate = static_cast<float> (sampleRate);
    gateAttackCoef = std::exp (-1.0f / (0.0005f * rate));
    gateReleaseCoef = std::exp (-1.0f / (0.05f * rate));
    gateEnvelope = 0.0f;
}

void NoiseGate::process (float* samples, int numSamples, float thresholdDb) noexcept
{
    const auto threshold = ChannelOps::decibelsToGain (thresholdDb);

    for (int i = 0; i < numSamples; ++i)
    {
        gateEnvelope = followLevel (gateEnvelope, std::abs (samples[i]), gateAttackCoef, gateReleaseCoef);
        // At half the threshold the gain is 0.5. The tiny term keeps the divisor above zero.
        const auto gain = gateEnvelope > threshold ? 1.0f : gateEnvelope / (threshold + 1.0e-10f);
        samples[i] *= gain;
    }
}
