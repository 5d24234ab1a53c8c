/*
 * Checks a double-precision real FFT by comparing its forward bins with a directly summed DFT of
 * seeded noise, then taking those bins back through the inverse to the starting samples. A second
 * test alters the imaginary parts of the end bins between the two calls and expects the same
 * samples back.
 */
#include "dsp/DoubleFFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace
{
std::vector<double> randomSignal (size_t length, unsigned int seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);
    std::vector<double> signal (length);
    for (auto& x : signal)
        x = uniform (generator);
    return signal;
}

// The DFT by its definition, bin k of a real signal.
std::complex<double> directBin (const std::vector<double>& x, size_t k)
{
    std::complex<double> sum;
    // The product k * n is reduced modulo the length while still an integer, so the angle stays
    // within one turn and loses no precision. For k = 512, n = 1023 and length 1024, 523776 % 1024
    // = 512, half a turn.
    for (size_t n = 0; n < x.size(); ++n)
        sum += x[n] * std::polar (1.0, -2.0 * std::numbers::pi * static_cast<double> (k * n % x.size()) / static_cast<double> (x.size()));
    return sum;
}
} // namespace

TEST (DoubleFFT, ForwardIsTheDftAndInverseUndoesIt)
{
    for (const size_t size : { 4u, 16u, 1024u })
    {
        SCOPED_TRACE (size);
        DoubleFFT transform (size);
        ASSERT_EQ (transform.numBins(), size / 2 + 1);

        const auto x = randomSignal (size, static_cast<unsigned int> (size));
        std::vector<DoubleFFT::Complex> bins (transform.numBins());
        transform.forward (x.data(), bins.data());
        for (size_t k = 0; k < bins.size(); ++k)
            EXPECT_LT (std::abs (bins[k] - directBin (x, k)), 1e-10) << k;

        std::vector<double> back (size);
        // The result is compared with x directly, so the inverse itself must include the 1 / size
        // scaling.
        transform.inverse (bins.data(), back.data());
        for (size_t n = 0; n < size; ++n)
            EXPECT_NEAR (back[n], x[n], 1e-13) << n;
    }
}

// A real signal has no imaginary part at DC or Nyquist; one given there
// changes nothing (as numpy's irfft ignores it).
TEST (DoubleFFT, InverseIgnoresImaginaryPartsARealSignalCannotHave)
{
    DoubleFFT transform (64);
    const auto x = randomSignal (64, 5);
    std::vector<DoubleFFT::Complex> bins (transform.numBins());
    transform.forward (x.data(), bins.data());
    bins.front() += DoubleFFT::Complex (0.0, 3.0);
    bins.back() += DoubleFFT::Complex (0.0, -2.0);

    std::vector<double> back (64);
    transform.inverse (bins.data(), back.data());
    for (size_t n = 0; n < x.size(); ++n)
        EXPECT_NEAR (back[n], x[n], 1e-13) << n;
}
