/*
 * Sets up the loudness follower and does its occasional work, while the per-sample path in the
 * header calls in here to restart filters or renew the target gain.
 */
#include "dsp/WetLoudnessMatch.h"

#include <algorithm>
#include <cmath>

namespace
{
// A follower with this coefficient covers about 63% of a step in the given time.
double onePoleCoefficient (double seconds, double sampleRate) noexcept
{
    return 1.0 - std::exp (-1.0 / (seconds * sampleRate));
}

double powerOf (double decibels) noexcept
{
    return std::pow (10.0, decibels / 10.0);
}
} // namespace

void WetLoudnessMatch::prepare (double sampleRate, std::span<const BiquadDesigns::Design> filtersAfter) noexcept
{
    const auto rate = sampleRate > 0.0 ? sampleRate : 48000.0;
    dryWeighting.prepare (rate, filtersAfter);
    wetWeighting.prepare (rate, filtersAfter);
    learnCoefficient = onePoleCoefficient (learnSeconds, rate);
    glideCoefficient = onePoleCoefficient (glideSeconds, rate);
    gateCoefficient = onePoleCoefficient (gateSeconds, rate);
    trustSamples = trustSeconds * rate;
    floorPower = powerOf (floorDb);
    startPower = powerOf (startPowerDb);
    largestGain = std::pow (10.0, largestCorrectionDb / 20.0);
    gain = targetGain = 1.0;
    forgetPowers();
    filtersNeedRestart = true;
    samplesToHold = 0;
}

// Equal starting powers make the learnt ratio 1. The current gain stays, so it glides rather than
// jumps.
void WetLoudnessMatch::forgetPowers() noexcept
{
    playingPower = 0.0;
    dryPower = wetPower = startPower;
    samplesLearnt = 0.0;
    samplesToTargetUpdate = samplesPerTargetUpdate;
}

// The learnt powers survive; only the gate must open again.
void WetLoudnessMatch::restartFilters() noexcept
{
    dryWeighting.reset();
    wetWeighting.reset();
    playingPower = 0.0;
    filtersNeedRestart = false;
}

void WetLoudnessMatch::updateTarget() noexcept
{
    samplesToTargetUpdate = samplesPerTargetUpdate;
    // A non-finite sample would poison the followers for good: start over.
    if (! std::isfinite (dryPower) || ! std::isfinite (wetPower) || ! std::isfinite (playingPower)
        || ! std::isfinite (gain))
    {
        gain = 1.0;
        forgetPowers();
        targetGain = 1.0;
        filtersNeedRestart = true;
        return;
    }
    if (! (wetPower > 0.0) || ! (dryPower > 0.0))
        return;
    // With the wet path far too quiet, the ratio is held at 6 dB; after one second of learning the
    // share is 0.632, so the target is about 3.8 dB.
    const auto learntShare = 1.0 - std::exp (-samplesLearnt / trustSamples);
    const auto learntGain = std::clamp (std::sqrt (dryPower / wetPower), 1.0 / largestGain, largestGain);
    targetGain = std::pow (learntGain, learntShare);
}
