#include "engine/TunerDecimator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Well below the decimated Nyquist (at least 44.1 kHz) and far above any
// string's useful harmonics.
constexpr double cutoffHz = 16000.0;

// The Q of the two sections of a fourth-order Butterworth low-pass.
constexpr std::array<double, 2> butterworthQ { 0.54119610014619701, 1.3065629648763764 };
} // namespace

void TunerDecimator::prepare (double sampleRate) noexcept
{
    decimationFactor = std::max (1, static_cast<int> (std::ceil (sampleRate / highestDirectRate)));
    rateOut = sampleRate / decimationFactor;
    phase = 0;

    for (size_t i = 0; i < sections.size(); ++i)
    {
        auto& section = sections[i];
        section = {};
        if (decimationFactor == 1)
            continue;

        // Low-pass of the Audio EQ Cookbook.
        const auto omega = 2.0 * std::numbers::pi * cutoffHz / sampleRate;
        const auto alpha = std::sin (omega) / (2.0 * butterworthQ[i]);
        const auto cosOmega = std::cos (omega);
        const auto a0 = 1.0 + alpha;
        section.b0 = (1.0 - cosOmega) / 2.0 / a0;
        section.b1 = (1.0 - cosOmega) / a0;
        section.b2 = section.b0;
        section.a1 = -2.0 * cosOmega / a0;
        section.a2 = (1.0 - alpha) / a0;
    }
}
