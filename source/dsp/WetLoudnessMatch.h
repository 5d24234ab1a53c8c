#pragma once

#include "dsp/KWeighting.h"

// Keeps a wet path as loud as the dry signal it was made from, K-weighted,
// on whatever is playing: a filter levelled for an average guitar comes out
// quieter or louder on a guitar far brighter or darker than that. It
// follows the K-weighted power of both slowly (seconds, long compared with
// a note, so a pluck never pumps it), learns only while the dry signal is
// above a floor (a quiet string or a pause holds what it learnt, so the
// hiss of an idle pickup is never lifted), and moves a bounded gain for the
// wet path smoothly towards their ratio.
class WetLoudnessMatch
{
public:
    // Not on the audio thread: forgets everything, the gain is 1 again.
    // filtersAfter: the fixed filters both meet after the match (see
    // KWeighting).
    void prepare (double sampleRate, std::span<const BiquadDesigns::Design> filtersAfter = {}) noexcept;

    // Audio thread: a different wet path is crossfading in (a new image).
    // For the samples given the gain holds and nothing is learnt; then the
    // followers and filters start afresh on the new path alone, so what was
    // learnt never depends on whether, or from what, it faded in.
    void holdThenStartAfresh (int numSamples) noexcept { samplesToHold = numSamples; }

    // Audio thread: the signals stopped being followed for a while (the
    // caller played the dry signal alone, or nothing); the weighting
    // filters start again from silence, so a stale state cannot leak in.
    void interrupt() noexcept { filtersNeedRestart = true; }

    // Audio thread: takes in one sample of each and returns the gain for
    // the wet one.
    float next (float dry, float wet) noexcept
    {
        if (samplesToHold > 0)
        {
            if (--samplesToHold == 0)
            {
                forgetPowers();
                filtersNeedRestart = true;
            }
            return static_cast<float> (gain);
        }
        if (filtersNeedRestart)
            restartFilters();
        const auto dryWeighted = dryWeighting.process (dry);
        const auto wetWeighted = wetWeighting.process (wet);
        const auto dryPowerNow = dryWeighted * dryWeighted;
        playingPower += gateCoefficient * (dryPowerNow - playingPower);
        if (playingPower > floorPower)
        {
            dryPower += learnCoefficient * (dryPowerNow - dryPower);
            wetPower += learnCoefficient * (wetWeighted * wetWeighted - wetPower);
            ++samplesLearnt;
        }
        if (--samplesToTargetUpdate <= 0)
            updateTarget();
        gain += glideCoefficient * (targetGain - gain);
        return static_cast<float> (gain);
    }

    float getGain() const noexcept { return static_cast<float> (gain); }

    // How long the powers are averaged over, and how long the gain takes to
    // follow their ratio.
    static constexpr double learnSeconds = 3.0;
    static constexpr double glideSeconds = 1.5;
    // The dry signal counts as playing above this K-weighted level, followed
    // over a short window.
    static constexpr double floorDb = -50.0;
    static constexpr double gateSeconds = 0.05;
    static constexpr double largestCorrectionDb = 6.0;
    // What both powers start from: the design's level (a gain of 1). The
    // ratio learnt counts for only as much as the time it was learnt over
    // (a share 1 - exp (-time / trustSeconds)), so the first notes play at
    // the design's level and the trim grows in over a few seconds of playing
    // rather than following the first attack.
    static constexpr double startPowerDb = -40.0;
    static constexpr double trustSeconds = 1.0;
    static constexpr int samplesPerTargetUpdate = 32;

private:
    void restartFilters() noexcept;
    void updateTarget() noexcept;
    void forgetPowers() noexcept;

    KWeighting dryWeighting, wetWeighting;
    bool filtersNeedRestart = true;
    double learnCoefficient = 0.0, glideCoefficient = 0.0, gateCoefficient = 0.0;
    double floorPower = 0.0, startPower = 0.0, largestGain = 1.0;
    double playingPower = 0.0, dryPower = 0.0, wetPower = 0.0;
    double gain = 1.0, targetGain = 1.0;
    int samplesToTargetUpdate = 0;
    int samplesToHold = 0;
    double samplesLearnt = 0.0, trustSamples = 1.0;
};
