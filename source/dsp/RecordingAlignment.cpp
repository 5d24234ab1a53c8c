#include "dsp/RecordingAlignment.h"

#include "dsp/DoubleFFT.h"

#include <algorithm>
#include <cmath>

namespace RecordingAlignment
{
namespace
{
// The correlation sum_n delayed[n + lag] reference[n] over 0 <= n, n + lag
// < span for every lag in -longest .. longest, in that order.
std::vector<double> correlation (const std::vector<float>& reference, const std::vector<float>& delayed,
                                 size_t span, size_t longest)
{
    const auto lags = 2 * longest + 1;
    size_t fftSize = 1024;
    while (fftSize < 4 * lags)
        fftSize *= 2;
    // A block of the reference and the stretch of `delayed` around it
    // (longest samples either side) fit one transform without wrapping.
    const auto blockLength = fftSize - 2 * longest;

    DoubleFFT transform (fftSize);
    std::vector<double> referenceBlock (fftSize), delayedBlock (fftSize), product (fftSize);
    std::vector<DoubleFFT::Complex> referenceSpectrum (transform.numBins()), delayedSpectrum (transform.numBins());
    std::vector<double> sums (lags, 0.0);

    const auto sampleAt = [span] (const std::vector<float>& samples, long long index)
    {
        return index >= 0 && static_cast<size_t> (index) < span ? static_cast<double> (samples[static_cast<size_t> (index)]) : 0.0;
    };

    for (size_t start = 0; start < span; start += blockLength)
    {
        std::fill (referenceBlock.begin(), referenceBlock.end(), 0.0);
        for (size_t n = 0; n < blockLength && start + n < span; ++n)
            referenceBlock[n] = reference[start + n];
        for (size_t n = 0; n < fftSize; ++n)
            delayedBlock[n] = sampleAt (delayed, static_cast<long long> (start + n) - static_cast<long long> (longest));

        transform.forward (referenceBlock.data(), referenceSpectrum.data());
        transform.forward (delayedBlock.data(), delayedSpectrum.data());
        for (size_t k = 0; k < referenceSpectrum.size(); ++k)
        {
            const auto r = referenceSpectrum[k], d = delayedSpectrum[k];
            // d conj (r), written out
            delayedSpectrum[k] = { d.real() * r.real() + d.imag() * r.imag(), d.imag() * r.real() - d.real() * r.imag() };
        }
        transform.inverse (delayedSpectrum.data(), product.data());

        // product[j] = sum_m delayedBlock[m + j] referenceBlock[m]: lag j - longest.
        for (size_t j = 0; j < lags; ++j)
            sums[j] += product[j];
    }
    return sums;
}
} // namespace

int findLag (const std::vector<float>& reference, const std::vector<float>& delayed, double sampleRate)
{
    const auto span = std::min ({ reference.size(), delayed.size(), static_cast<size_t> (searchedSeconds * sampleRate) });
    if (span < 2)
        return 0;
    const auto longest = std::min (static_cast<size_t> (longestDelaySeconds * sampleRate), span - 1);

    const auto sums = correlation (reference, delayed, span, longest);
    // The first of equal peaks, the earliest lag.
    size_t best = 0;
    for (size_t j = 1; j < sums.size(); ++j)
        if (std::abs (sums[j]) > std::abs (sums[best]))
            best = j;
    return static_cast<int> (best) - static_cast<int> (longest);
}

std::vector<float> shifted (const std::vector<float>& delayed, int lag, size_t length)
{
    std::vector<float> out (length, 0.0f);
    for (size_t n = 0; n < length; ++n)
    {
        const auto source = static_cast<long long> (n) + lag;
        if (source >= 0 && static_cast<size_t> (source) < delayed.size())
            out[n] = delayed[static_cast<size_t> (source)];
    }
    return out;
}
} // namespace RecordingAlignment
