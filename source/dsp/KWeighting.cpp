/*
 * Sets up the coefficients and clears the state that the per-sample cascade in the header runs on,
 * so prepare has to come before the first sample.
 */
#include "dsp/KWeighting.h"

#include <algorithm>
#include <cmath>

void KWeighting::Section::setDesign (const BiquadDesigns::Design& design) noexcept
{
    // Dividing by a0 here, already in double, spares the per-sample recursion that division.
    const auto a0 = static_cast<double> (design[3]);
    b0 = static_cast<double> (design[0]) / a0;
    b1 = static_cast<double> (design[1]) / a0;
    b2 = static_cast<double> (design[2]) / a0;
    a1 = static_cast<double> (design[4]) / a0;
    a2 = static_cast<double> (design[5]) / a0;
}

void KWeighting::prepare (double sampleRate, std::span<const BiquadDesigns::Design> filtersAfter) noexcept
{
    // Filters beyond mostFiltersAfter are dropped: given five, the first three run.
    numAfter = std::min (filtersAfter.size(), mostFiltersAfter);
    for (size_t i = 0; i < numAfter; ++i)
        after[i].setDesign (filtersAfter[i]);
    shelf.setDesign (BiquadDesigns::highShelf (sampleRate, shelfCornerHz, shelfQ,
                                               std::pow (10.0f, shelfGainDb / 20.0f)));
    highPass.setDesign (BiquadDesigns::highPass (sampleRate, highPassCutoffHz, highPassQ));
    reset();
}

void KWeighting::reset() noexcept
{
    shelf.z1 = shelf.z2 = 0.0;
    highPass.z1 = highPass.z2 = 0.0;
    // Clears the slots past numAfter too.
    for (auto& section : after)
        section.z1 = section.z2 = 0.0;
}
