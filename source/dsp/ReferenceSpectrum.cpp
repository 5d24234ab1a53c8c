/*
 * Reads a level off a tabulated spectrum by finding the two points around a frequency and blending
 * their dB values.
 */
#include "dsp/ReferenceSpectrum.h"

#include <algorithm>
#include <cmath>

double ReferenceSpectrum::levelDbAt (double frequencyHz) const
{
    if (frequenciesHz.empty())
        return 0.0;
    if (frequencyHz <= frequenciesHz.front())
        return levelDb.front();
    if (frequencyHz >= frequenciesHz.back())
        return levelDb.back();
    const auto above = static_cast<size_t> (std::upper_bound (frequenciesHz.begin(), frequenciesHz.end(), frequencyHz)
                                            - frequenciesHz.begin());
    const auto below = above - 1;
    // Equal frequency ratios count equally: between points at 100 and 400 Hz, 200 Hz gives a share
    // of 0.5.
    const auto share = std::log (frequencyHz / frequenciesHz[below]) / std::log (frequenciesHz[above] / frequenciesHz[below]);
    return levelDb[below] + share * (levelDb[above] - levelDb[below]);
}
