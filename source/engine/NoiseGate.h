#pragma once

// Downward expander after the input gain: below the threshold the level is
// turned down by envelope / threshold, a 1:2 expansion; above it, nothing.
class NoiseGate
{
public:
    void prepare (double sampleRate) noexcept;
    void process (float* samples, int numSamples, float thresholdDb) noexcept;

    float envelope() const noexcept { return gateEnvelope; }

private:
    float gateEnvelope = 0.0f;
    float gateAttackCoef = 0.0f;
    float gateReleaseCoef = 0.0f;
};
