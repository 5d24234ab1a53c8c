#pragma once

#include <complex>
#include <cstddef>
#include <vector>

// The Fourier transform of a real signal in double precision, for the
// body-image design: its spectra and its cepstrum span more than the 24
// bits of a float, and its answers have to match the reference design to a
// fraction of a decibel. Same conventions as numpy's rfft and irfft.
class DoubleFFT
{
public:
    using Complex = std::complex<double>;

    // A power of two of at least 4 samples.
    explicit DoubleFFT (size_t size);

    size_t size() const noexcept { return realSize; }
    size_t numBins() const noexcept { return realSize / 2 + 1; }

    // size() samples in, numBins() bins out, unscaled.
    void forward (const double* input, Complex* bins);

    // numBins() bins in, size() samples out, scaled so that
    // inverse (forward (x)) = x. The imaginary parts of the first and the
    // last bin, which a real signal cannot have, are ignored.
    void inverse (const Complex* bins, double* output);

private:
    // The complex transform of size() / 2 points, in place on `packed`.
    void transformPacked (bool inverseDirection);

    size_t realSize = 0;
    std::vector<Complex> packed;
    std::vector<Complex> twiddles;  // e^(-2 pi i k / size), k <= size / 2
    std::vector<size_t> bitReversed;
};
