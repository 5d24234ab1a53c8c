#pragma once

#include <array>

// Second-order filter designs in single precision, as (b0, b1, b2, a0, a1, a2)
// before normalisation; the framework's IIR coefficient set divides by a0 on
// assignment. Computing them here instead of through the framework's
// Coefficients::make... functions keeps the audio thread free of allocation.
namespace BiquadDesigns
{
using Design = std::array<float, 6>;

// Peaking equaliser of the Audio EQ Cookbook, linear gain (floored at 1e-15);
// flat for a centre at or above Nyquist.
Design peak (double sampleRate, float frequencyHz, float q, float gainLinear) noexcept;

// High shelf of the Audio EQ Cookbook, linear gain (floored at 1e-15); flat
// for a corner at or above Nyquist.
Design highShelf (double sampleRate, float cornerHz, float q, float gainLinear) noexcept;

// Resonant second-order high-pass (bilinear transform with tan prewarping);
// a cut-off at or above Nyquist moves to 0.45 times the rate.
Design highPass (double sampleRate, float cutoffHz, float q) noexcept;
} // namespace BiquadDesigns
