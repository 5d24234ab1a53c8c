/*
 * Builds a filter from magnitudes alone in three transforms: log magnitude back to a cepstrum, the
 * folded cepstrum forward to log gain and phase, and the spectrum made from those back to samples.
 * The same buffers are reused throughout, so the steps depend on their order. Unusable input gives
 * zeros of the requested length, not an error.
 */
#include "dsp/MinimumPhase.h"
#include "dsp/RealFFT.h"

#include <algorithm>
#include <cmath>

namespace dsp
{
namespace
{
int orderOf (size_t size)
{
    auto order = 0;
    while ((size_t { 1 } << order) < size)
        ++order;
    return order;
}
} // namespace

std::vector<float> minimumPhaseFromMagnitude (const std::vector<float>& magnitude, size_t length,
                                              double floorBelowPeakDb)
{
    std::vector<float> taps (length, 0.0f);
    if (magnitude.size() < 3 || length == 0)
        return taps;

    const auto fftSize = 2 * (magnitude.size() - 1);
    const auto order = orderOf (fftSize);
    // Only 2^n / 2 + 1 bins pass: 5 bins make 8 points, while 6 make 10, which is no power of two.
    if ((size_t { 1 } << order) != fftSize)
        return taps;

    const auto peak = *std::max_element (magnitude.begin(), magnitude.end());
    if (! (peak > 0.0f) || ! std::isfinite (peak))
        return taps;

    // At 120 dB the floor is a millionth of the peak.
    const auto floor = static_cast<float> (static_cast<double> (peak) * std::pow (10.0, -floorBelowPeakDb / 20.0));
    const auto numBins = magnitude.size();
    std::vector<float> real (numBins), imag (numBins, 0.0f), signal (fftSize);
    for (size_t k = 0; k < numBins; ++k)
        real[k] = std::log (std::max (magnitude[k], floor));

    RealFFT fft (order);
    fft.inverse (real.data(), imag.data(), signal.data());

    // The cepstrum of a real magnitude is even; doubling the positive
    // quefrencies and dropping the negative ones gives the cepstrum of the
    // causal filter with the same log-magnitude, the minimum-phase one.
    const auto half = fftSize / 2;
    // Quefrencies 0 and half are their own mirror images, so they stay undoubled.
    for (size_t n = 1; n < half; ++n)
        signal[n] *= 2.0f;
    std::fill (signal.begin() + static_cast<std::ptrdiff_t> (half) + 1, signal.end(), 0.0f);

    fft.forward (signal.data(), real.data(), imag.data());
    for (size_t k = 0; k < numBins; ++k)
    {
        const auto gain = std::exp (real[k]);
        const auto phase = imag[k];
        real[k] = gain * std::cos (phase);
        imag[k] = gain * std::sin (phase);
    }
    fft.inverse (real.data(), imag.data(), signal.data());

    // Taps beyond fftSize stay zero.
    std::copy_n (signal.begin(), std::min (length, fftSize), taps.begin());
    return taps;
}
} // namespace dsp
