#include "dsp/DoubleFFT.h"

#include <cassert>
#include <cmath>
#include <numbers>
#include <utility>

namespace
{
using Complex = DoubleFFT::Complex;

// Written out in real arithmetic: the library's complex product checks for
// infinities on every call and is several times slower.
Complex times (Complex a, Complex b) noexcept
{
    return { a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real() };
}
} // namespace

DoubleFFT::DoubleFFT (size_t size)
    : realSize (size), packed (size / 2), twiddles (size / 2 + 1), bitReversed (size / 2)
{
    assert (size >= 4 && (size & (size - 1)) == 0);

    for (size_t k = 0; k < twiddles.size(); ++k)
    {
        const auto angle = -2.0 * std::numbers::pi * static_cast<double> (k) / static_cast<double> (size);
        twiddles[k] = { std::cos (angle), std::sin (angle) };
    }

    const auto half = size / 2;
    auto bits = 0;
    while ((size_t { 1 } << bits) < half)
        ++bits;
    for (size_t i = 0; i < half; ++i)
    {
        size_t reversed = 0;
        for (auto b = 0; b < bits; ++b)
            reversed |= ((i >> b) & 1) << (bits - 1 - b);
        bitReversed[i] = reversed;
    }
}

void DoubleFFT::transformPacked (bool inverseDirection)
{
    const auto half = packed.size();
    for (size_t i = 0; i < half; ++i)
        if (i < bitReversed[i])
            std::swap (packed[i], packed[bitReversed[i]]);

    // Radix 2, decimation in time; the twiddles of the half-size transform
    // are every second one of the full size's.
    for (size_t length = 2; length <= half; length *= 2)
    {
        const auto stride = 2 * (half / length);
        for (size_t start = 0; start < half; start += length)
            for (size_t j = 0; j < length / 2; ++j)
            {
                auto w = twiddles[j * stride];
                if (inverseDirection)
                    w = std::conj (w);
                const auto u = packed[start + j];
                const auto v = times (packed[start + j + length / 2], w);
                packed[start + j] = u + v;
                packed[start + j + length / 2] = u - v;
            }
    }
}

void DoubleFFT::forward (const double* input, Complex* bins)
{
    // Even samples as the real parts, odd ones as the imaginary parts; their
    // spectra E and O come apart from the packed spectrum Z and its mirror
    // image, and X[k] = E[k] + w^k O[k].
    const auto half = realSize / 2;
    for (size_t n = 0; n < half; ++n)
        packed[n] = { input[2 * n], input[2 * n + 1] };

    transformPacked (false);

    for (size_t k = 0; k <= half; ++k)
    {
        const auto z = packed[k % half];
        const auto mirror = std::conj (packed[(half - k) % half]);
        const Complex even = 0.5 * (z + mirror);
        const Complex odd = times (0.5 * (z - mirror), { 0.0, -1.0 });
        bins[k] = even + times (twiddles[k], odd);
    }
}

void DoubleFFT::inverse (const Complex* bins, double* output)
{
    // E[k] = (X[k] + conj X[h - k]) / 2 and O[k] = (X[k] - conj X[h - k]) conj(w^k) / 2
    // give Z[k] = E[k] + i O[k], whose inverse holds the even and odd samples.
    const auto half = realSize / 2;
    const auto bin = [bins, half] (size_t k)
    {
        return k == 0 || k == half ? Complex (bins[k].real(), 0.0) : bins[k];
    };

    for (size_t k = 0; k < half; ++k)
    {
        const auto x = bin (k);
        const auto mirror = std::conj (bin (half - k));
        const Complex even = 0.5 * (x + mirror);
        const auto odd = times (0.5 * (x - mirror), std::conj (twiddles[k]));
        packed[k] = even + times ({ 0.0, 1.0 }, odd);
    }

    transformPacked (true);

    const auto scale = 1.0 / static_cast<double> (half);
    for (size_t n = 0; n < half; ++n)
    {
        output[2 * n] = packed[n].real() * scale;
        output[2 * n + 1] = packed[n].imag() * scale;
    }
}
