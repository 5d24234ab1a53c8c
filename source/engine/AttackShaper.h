#pragma once

// Transient shaper after the model: samples above the recent envelope are
// boosted and samples below it cut, by up to +/-5 dB at full amount.
class AttackShaper
{
public:
    void prepare (double sampleRate) noexcept;

    // amount 0..1; returns at once for 0 or less.
    void shapeAttack (float* samples, int numSamples, float amount) noexcept;

    float envelope() const noexcept { return attackEnvelope; }

private:
    float attackEnvelope = 0.0f;
    float attackFastCoef = 0.0f;
    float attackSlowCoef = 0.0f;
};
