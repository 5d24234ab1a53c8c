#pragma once

#include "dsp/BiquadDesigns.h"

#include <array>
#include <span>

// The K-weighting of ITU-R BS.1770 as two biquads at the device's rate (its
// head shelf, then its high-pass), for following a signal's loudness as it
// plays, optionally followed by the fixed filters the signal still meets
// before it is heard (so that what is followed is its loudness at the
// output). The state runs in double precision: the high-pass's poles sit
// close to 1, where single precision would hum.
class KWeighting
{
public:
    static constexpr size_t mostFiltersAfter = 3;

    void prepare (double sampleRate, std::span<const BiquadDesigns::Design> filtersAfter = {}) noexcept;
    void reset() noexcept;

    double process (double sample) noexcept
    {
        auto out = highPass.process (shelf.process (sample));
        for (size_t i = 0; i < numAfter; ++i)
            out = after[i].process (out);
        return out;
    }

    static constexpr float shelfCornerHz = 1681.97f;
    static constexpr float shelfGainDb = 4.0f;
    static constexpr float shelfQ = 0.7072f;
    static constexpr float highPassCutoffHz = 38.135f;
    static constexpr float highPassQ = 0.5003f;

private:
    struct Section
    {
        void setDesign (const BiquadDesigns::Design& design) noexcept;

        // Transposed direct form II.
        double process (double in) noexcept
        {
            const auto out = b0 * in + z1;
            z1 = b1 * in - a1 * out + z2;
            z2 = b2 * in - a2 * out;
            return out;
        }

        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double z1 = 0.0, z2 = 0.0;
    };

    Section shelf, highPass;
    std::array<Section, mostFiltersAfter> after;
    size_t numAfter = 0;
};
