#include "dsp/ImageResampler.h"
#include "dsp/MinimumPhase.h"
#include "dsp/RealFFT.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dsp
{
namespace
{
// Where the image starts: its first sample within 60 dB of the peak.
constexpr float onsetBelowPeak = 1.0e-3f;

// Transforms this many times longer than what they resolve: fine enough
// for linear interpolation of the magnitude, and for negligible cepstral
// aliasing in the minimum-phase rebuild.
constexpr size_t oversampling = 8;

// A file longer than this many times what the result can hold is read only
// that far, so that a long file or an odd rate cannot make the transforms huge.
constexpr double longestInputInResults = 4.0;

constexpr double fadeSeconds = 0.002;
constexpr size_t longestFadeInParts = 25; // 4 % of the result

size_t powerOfTwoAtLeast (double size)
{
    size_t power = 4;
    while (static_cast<double> (power) < size)
        power *= 2;
    return power;
}

int orderOf (size_t powerOfTwo)
{
    auto order = 0;
    while ((size_t { 1 } << order) < powerOfTwo)
        ++order;
    return order;
}

// Half-cosine fade to zero over the last samples.
void fadeOut (std::vector<float>& taps, double rate)
{
    const auto fadeLength = std::max<size_t> (1, std::min (static_cast<size_t> (std::lround (fadeSeconds * rate)),
                                                           taps.size() / longestFadeInParts));
    const auto start = taps.size() - std::min (fadeLength, taps.size());
    for (size_t i = start; i < taps.size(); ++i)
    {
        const auto position = static_cast<double> (i - start + 1) / static_cast<double> (fadeLength);
        taps[i] *= static_cast<float> (0.5 * (1.0 + std::cos (std::numbers::pi * position)));
    }
}

// |X| on the numBins of a size-point transform of the samples, zero-padded.
std::vector<float> magnitudeOf (const float* samples, size_t count, size_t size)
{
    RealFFT fft (orderOf (size));
    std::vector<float> padded (size, 0.0f);
    std::copy_n (samples, std::min (count, size), padded.begin());
    std::vector<float> real (static_cast<size_t> (fft.numBins())), imag (real.size());
    fft.forward (padded.data(), real.data(), imag.data());
    for (size_t k = 0; k < real.size(); ++k)
        real[k] = std::hypot (real[k], imag[k]);
    return real;
}

// The file's magnitude (on a grid of fileSize points at fileRate) on the
// bins of a targetSize-point transform at targetRate: linear between the
// file's bins, held at the file's Nyquist above it.
std::vector<float> magnitudeAtRate (const std::vector<float>& fileMagnitude, size_t fileSize, double fileRate,
                                    size_t targetSize, double targetRate)
{
    std::vector<float> magnitude (targetSize / 2 + 1);
    const auto lastFileBin = fileMagnitude.size() - 1;
    for (size_t k = 0; k < magnitude.size(); ++k)
    {
        const auto frequency = std::min (static_cast<double> (k) * targetRate / static_cast<double> (targetSize),
                                         0.5 * fileRate);
        const auto position = std::min (frequency * static_cast<double> (fileSize) / fileRate,
                                        static_cast<double> (lastFileBin));
        const auto below = std::min (static_cast<size_t> (position), lastFileBin);
        const auto above = std::min (below + 1, lastFileBin);
        const auto fraction = static_cast<float> (position - static_cast<double> (below));
        magnitude[k] = fileMagnitude[below] + fraction * (fileMagnitude[above] - fileMagnitude[below]);
    }
    return magnitude;
}
} // namespace

std::vector<float> imageForRate (const std::vector<float>& fileSamples, double fileRate, double targetRate,
                                 size_t maxLength)
{
    const auto finite = [] (float x) { return std::isfinite (x); };
    if (fileSamples.empty() || maxLength == 0 || ! (fileRate > 0.0) || ! (targetRate > 0.0)
        || ! std::isfinite (fileRate) || ! std::isfinite (targetRate)
        || ! std::all_of (fileSamples.begin(), fileSamples.end(), finite))
        return {};

    if (fileRate == targetRate)
    {
        std::vector<float> taps (fileSamples.begin(),
                                 fileSamples.begin() + static_cast<std::ptrdiff_t> (std::min (fileSamples.size(), maxLength)));
        if (fileSamples.size() > maxLength)
            fadeOut (taps, targetRate);
        return taps;
    }

    const auto ratio = targetRate / fileRate;
    const auto naturalLength = std::ceil (static_cast<double> (fileSamples.size()) * ratio);
    const auto length = naturalLength < static_cast<double> (maxLength) ? static_cast<size_t> (naturalLength) : maxLength;
    const auto inputLimit = std::ceil (longestInputInResults * static_cast<double> (length) / ratio) + 1.0;
    const auto inputLength = inputLimit < static_cast<double> (fileSamples.size()) ? static_cast<size_t> (inputLimit)
                                                                                   : fileSamples.size();

    std::vector<float> taps (length, 0.0f);
    const auto* const input = fileSamples.data();
    const auto peak = std::abs (*std::max_element (input, input + inputLength,
                                                   [] (float a, float b) { return std::abs (a) < std::abs (b); }));
    if (peak == 0.0f)
        return taps;

    const auto onset = static_cast<size_t> (std::find_if (input, input + inputLength,
                                                          [peak] (float x) { return std::abs (x) >= onsetBelowPeak * peak; })
                                            - input);
    const auto delay = static_cast<size_t> (std::min (std::round (static_cast<double> (onset) * ratio),
                                                      static_cast<double> (length)));
    const auto bodyLength = length - delay;
    if (bodyLength == 0)
        return taps;

    // The body after the onset: its magnitude on a grid at least as fine as
    // the target's, rebuilt as a minimum-phase filter at the target rate.
    const auto bodyInput = inputLength - onset;
    const auto bodyNaturalLength = std::clamp (std::ceil (static_cast<double> (bodyInput) * ratio),
                                               static_cast<double> (bodyLength),
                                               longestInputInResults * static_cast<double> (length));
    const auto targetSize = powerOfTwoAtLeast (static_cast<double> (oversampling) * bodyNaturalLength);
    const auto fileGridLength = static_cast<double> (oversampling * bodyInput);
    const auto fileSize = powerOfTwoAtLeast (std::clamp (static_cast<double> (targetSize) / ratio, fileGridLength,
                                                         longestInputInResults * fileGridLength));

    const auto fileMagnitude = magnitudeOf (input + onset, bodyInput, fileSize);
    const auto body = minimumPhaseFromMagnitude (magnitudeAtRate (fileMagnitude, fileSize, fileRate, targetSize, targetRate),
                                                 bodyLength);
    std::copy (body.begin(), body.end(), taps.begin() + static_cast<std::ptrdiff_t> (delay));

    if (naturalLength > static_cast<double> (maxLength) || inputLength < fileSamples.size())
        fadeOut (taps, targetRate);

    if (! std::all_of (taps.begin(), taps.end(), finite))
        return {};
    return taps;
}
} // namespace dsp
