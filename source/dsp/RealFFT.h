#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace dsp
{
// Fourier transform of a real signal of 2^order samples through a complex
// transform of half that size, with the spectrum in split form (real parts
// and imaginary parts in separate arrays of size() / 2 + 1 bins, DC to
// Nyquist), so that products of spectra run as plain vector loops.
// Everything is allocated by the constructor; the transforms never allocate.
class RealFFT
{
public:
    // order >= 2: at least four samples.
    explicit RealFFT (int order);

    int size() const noexcept { return realSize; }
    int numBins() const noexcept { return realSize / 2 + 1; }

    // size() samples in, numBins() bins out.
    void forward (const float* input, float* real, float* imag) noexcept;

    // numBins() bins in, size() samples out, scaled so that inverse (forward (x)) = x.
    void inverse (const float* real, const float* imag, float* output) noexcept;

private:
    using Complex = juce::dsp::Complex<float>;

    int realSize = 0;
    juce::dsp::FFT halfSizeTransform;
    std::vector<Complex> packed, transformed;
    std::vector<Complex> twiddles; // e^(-2 pi i k / size), k < size / 2
};
} // namespace dsp
