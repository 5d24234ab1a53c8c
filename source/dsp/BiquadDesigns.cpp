#include "dsp/BiquadDesigns.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace BiquadDesigns
{
namespace
{
constexpr float pi = std::numbers::pi_v<float>;
constexpr float gainFloor = 1.0e-15f;

// At low device rates some of the chain's fixed frequencies lie above
// Nyquist, where the designs below turn unstable: a band or shelf there has
// nothing to act on and is made flat, and a high-pass cut-off is brought
// below Nyquist.
constexpr Design flat { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
constexpr double highestCutoffShare = 0.45;

double nyquistOf (double sampleRate) noexcept
{
    return 0.5 * sampleRate;
}
} // namespace

Design peak (double sampleRate, float frequencyHz, float q, float gainLinear) noexcept
{
    // At exactly Nyquist the design degenerates to flat by itself, but in
    // single precision it keeps a double pole at -1: the flat set is exact.
    if (static_cast<double> (frequencyHz) >= nyquistOf (sampleRate))
        return flat;

    const auto a = std::sqrt (std::max (gainLinear, gainFloor));
    const auto omega = 2.0f * pi * std::max (frequencyHz, 2.0f) / static_cast<float> (sampleRate);
    const auto alpha = std::sin (omega) / (2.0f * q);
    const auto c = -2.0f * std::cos (omega);

    return { 1.0f + alpha * a, c, 1.0f - alpha * a, 1.0f + alpha / a, c, 1.0f - alpha / a };
}

Design highShelf (double sampleRate, float cornerHz, float q, float gainLinear) noexcept
{
    if (static_cast<double> (cornerHz) >= nyquistOf (sampleRate))
        return flat;

    const auto a = std::sqrt (std::max (gainLinear, gainFloor));
    const auto omega = 2.0f * pi * cornerHz / static_cast<float> (sampleRate);
    const auto cosOmega = std::cos (omega);
    const auto beta = std::sin (omega) * std::sqrt (a) / q;
    const auto aPlus1 = a + 1.0f;
    const auto aMinus1 = a - 1.0f;

    return { a * (aPlus1 + aMinus1 * cosOmega + beta),
             -2.0f * a * (aMinus1 + aPlus1 * cosOmega),
             a * (aPlus1 + aMinus1 * cosOmega - beta),
             aPlus1 - aMinus1 * cosOmega + beta,
             2.0f * (aMinus1 - aPlus1 * cosOmega),
             aPlus1 - aMinus1 * cosOmega - beta };
}

Design highPass (double sampleRate, float cutoffHz, float q) noexcept
{
    if (static_cast<double> (cutoffHz) >= nyquistOf (sampleRate))
        cutoffHz = static_cast<float> (highestCutoffShare * sampleRate);

    const auto n = std::tan (pi * cutoffHz / static_cast<float> (sampleRate));
    const auto nSquared = n * n;
    const auto k = 1.0f / (1.0f + n / q + nSquared);

    return { k, -2.0f * k, k, 1.0f, 2.0f * k * (nSquared - 1.0f), k * (1.0f - n / q + nSquared) };
}
} // namespace BiquadDesigns
