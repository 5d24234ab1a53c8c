#pragma once

#include <cstddef>
#include <vector>

namespace dsp
{
// The minimum-phase filter with a given magnitude response, as its first
// `length` taps. The magnitude is sampled on the numBins = fftSize / 2 + 1
// bins (DC to Nyquist) of an fftSize-point transform, fftSize a power of
// two of at least 4; several times the filter's length keeps cepstral
// aliasing negligible. The magnitude is floored floorBelowPeakDb under its
// peak before the logarithm, so zeros in it do not blow the cepstrum up.
//
// Homomorphic design: the real cepstrum of log |H|, folded onto positive
// quefrencies, exponentiated back into a spectrum. A magnitude without a
// positive finite peak gives silence.
std::vector<float> minimumPhaseFromMagnitude (const std::vector<float>& magnitude, size_t length,
                                              double floorBelowPeakDb = 120.0);
} // namespace dsp
