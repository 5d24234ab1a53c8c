#include "dsp/RealFFT.h"

#include <cmath>
#include <numbers>

namespace dsp
{
RealFFT::RealFFT (int order)
    : realSize (1 << order), halfSizeTransform (order - 1)
{
    const auto half = static_cast<size_t> (realSize / 2);
    packed.resize (half);
    transformed.resize (half);
    twiddles.resize (half);
    for (size_t k = 0; k < half; ++k)
    {
        const auto angle = -2.0 * std::numbers::pi * static_cast<double> (k) / realSize;
        twiddles[k] = { static_cast<float> (std::cos (angle)), static_cast<float> (std::sin (angle)) };
    }
}

void RealFFT::forward (const float* input, float* real, float* imag) noexcept
{
    // Even samples as the real parts, odd samples as the imaginary parts.
    const auto half = realSize / 2;
    for (int k = 0; k < half; ++k)
        packed[static_cast<size_t> (k)] = { input[2 * k], input[2 * k + 1] };

    halfSizeTransform.perform (packed.data(), transformed.data(), false);

    // The spectra of the even and the odd samples, E and O, from Z and its
    // mirror image; then X[k] = E[k] + w^k O[k]. Written out in real
    // arithmetic: the library's complex product checks for NaN and is slow.
    for (int k = 0; k <= half; ++k)
    {
        const auto z = transformed[static_cast<size_t> (k % half)];
        const auto m = transformed[static_cast<size_t> ((half - k) % half)];
        const auto evenRe = 0.5f * (z.real() + m.real());
        const auto evenIm = 0.5f * (z.imag() - m.imag());
        const auto oddRe = 0.5f * (z.imag() + m.imag());
        const auto oddIm = -0.5f * (z.real() - m.real());
        const auto w = k < half ? twiddles[static_cast<size_t> (k)] : Complex (-1.0f, 0.0f);
        real[k] = evenRe + w.real() * oddRe - w.imag() * oddIm;
        imag[k] = evenIm + w.real() * oddIm + w.imag() * oddRe;
    }
}

void RealFFT::inverse (const float* real, const float* imag, float* output) noexcept
{
    // E[k] = (X[k] + conj X[h - k]) / 2 and O[k] = (X[k] - conj X[h - k]) conj(w^k) / 2
    // give Z[k] = E[k] + i O[k], whose inverse holds the even and odd samples.
    const auto half = realSize / 2;
    for (int k = 0; k < half; ++k)
    {
        const auto xRe = real[k], xIm = imag[k];
        const auto mRe = real[half - k], mIm = -imag[half - k];
        const auto evenRe = 0.5f * (xRe + mRe), evenIm = 0.5f * (xIm + mIm);
        const auto dRe = 0.5f * (xRe - mRe), dIm = 0.5f * (xIm - mIm);
        const auto w = twiddles[static_cast<size_t> (k)];
        // odd = d * conj (w)
        const auto oddRe = dRe * w.real() + dIm * w.imag();
        const auto oddIm = dIm * w.real() - dRe * w.imag();
        packed[static_cast<size_t> (k)] = { evenRe - oddIm, evenIm + oddRe };
    }

    halfSizeTransform.perform (packed.data(), transformed.data(), true);

    for (int k = 0; k < half; ++k)
    {
        output[2 * k] = transformed[static_cast<size_t> (k)].real();
        output[2 * k + 1] = transformed[static_cast<size_t> (k)].imag();
    }
}
} // namespace dsp
