#include "dsp/SpectrumAverage.h"

#include "dsp/DoubleFFT.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <complex>
#include <numbers>

namespace
{
constexpr size_t hop = SpectrumAverage::frameSize / 2;
constexpr size_t framesPerProgressCall = 64;

// The periodic Hann window of a spectral analysis (scipy's get_window ("hann")).
std::vector<double> hannWindow()
{
    std::vector<double> window (SpectrumAverage::frameSize);
    for (size_t n = 0; n < window.size(); ++n)
        window[n] = 0.5 - 0.5 * std::cos (2.0 * std::numbers::pi * static_cast<double> (n)
                                          / static_cast<double> (window.size()));
    return window;
}
} // namespace

std::optional<SpectrumAverage> SpectrumAverage::measure (const std::vector<float>& source, const std::vector<float>& wanted,
                                                         double sampleRate, const Progress& progress)
{
    assert (source.size() == wanted.size() && source.size() >= frameSize);

    const auto window = hannWindow();
    DoubleFFT transform (frameSize);
    const auto bins = transform.numBins();

    std::vector<double> sourceFrame (frameSize), wantedFrame (frameSize);
    std::vector<DoubleFFT::Complex> sourceSpectrum (bins), wantedSpectrum (bins);
    std::vector<double> sourceSum (bins, 0.0), wantedSum (bins, 0.0);
    std::vector<DoubleFFT::Complex> crossSum (bins, 0.0);

    // Whole frames only: the tail that does not fill one is left out.
    const auto frames = (source.size() - hop) / hop;
    for (size_t frame = 0; frame < frames; ++frame)
    {
        if (progress && frame % framesPerProgressCall == 0
            && ! progress (static_cast<double> (frame) / static_cast<double> (frames)))
            return std::nullopt;

        const auto start = frame * hop;
        for (size_t n = 0; n < frameSize; ++n)
        {
            sourceFrame[n] = window[n] * static_cast<double> (source[start + n]);
            wantedFrame[n] = window[n] * static_cast<double> (wanted[start + n]);
        }
        transform.forward (sourceFrame.data(), sourceSpectrum.data());
        transform.forward (wantedFrame.data(), wantedSpectrum.data());

        for (size_t k = 0; k < bins; ++k)
        {
            const auto x = sourceSpectrum[k], y = wantedSpectrum[k];
            sourceSum[k] += std::norm (x);
            wantedSum[k] += std::norm (y);
            // conj (x) y, written out (see DoubleFFT)
            crossSum[k] += DoubleFFT::Complex (x.real() * y.real() + x.imag() * y.imag(),
                                               x.real() * y.imag() - x.imag() * y.real());
        }
    }

    // Density scaling, the mean over the frames, and the negative
    // frequencies folded onto the positive ones (all but DC and Nyquist).
    double windowPower = 0.0;
    for (const auto w : window)
        windowPower += w * w;
    const auto scale = 1.0 / (sampleRate * windowPower) / static_cast<double> (frames);

    // Keeps bins without energy at a gain and coherence of 0, as the
    // reference design does.
    constexpr double tiny = 1e-30;
    const auto binHz = 1.0 / (static_cast<double> (frameSize) * (1.0 / sampleRate));

    SpectrumAverage average;
    average.frequenciesHz.resize (bins);
    average.gain.resize (bins);
    average.coherence.resize (bins);
    average.sourcePower.resize (bins);
    for (size_t k = 0; k < bins; ++k)
    {
        const auto sides = k == 0 || k == bins - 1 ? 1.0 : 2.0;
        const auto sourcePower = sourceSum[k] * scale * sides;
        const auto wantedPower = wantedSum[k] * scale * sides;
        const auto crossPower = std::norm (crossSum[k] * (scale * sides));

        average.frequenciesHz[k] = static_cast<double> (k) * binHz;
        average.sourcePower[k] = sourcePower;
        average.gain[k] = crossPower / (sourcePower * sourcePower + tiny);
        average.coherence[k] = std::clamp (crossPower / (sourcePower * wantedPower + tiny), 0.0, 1.0);
    }

    if (progress && ! progress (1.0))
        return std::nullopt;
    return average;
}
