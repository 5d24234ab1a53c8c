/*
 * Averages windowed, half-overlapping FFT frames into power spectra and, for a pair of signals,
 * into gain and coherence per bin. Both public functions run the same frame loop, which gathers
 * raw sums, and then scale these to one-sided densities. The loop takes the second signal as an
 * optional pointer, so measuring a source alone skips its transforms and cross products. A
 * progress callback that returns false ends the work at once, and the caller then gets no partial
 * result.
 */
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
    // Periodic means dividing by the size, not by size - 1: the window is 0 at sample 0 and peaks
    // at exactly 1 at sample 4096.
    std::vector<double> window (SpectrumAverage::frameSize);
    for (size_t n = 0; n < window.size(); ++n)
        window[n] = 0.5 - 0.5 * std::cos (2.0 * std::numbers::pi * static_cast<double> (n)
                                          / static_cast<double> (window.size()));
    return window;
}

// The frame sums of Welch's method: the source's power and, with a wanted
// signal, its power and the cross spectrum, bin by bin.
struct FrameSums
{
    std::vector<double> sourceSum, wantedSum;
    std::vector<DoubleFFT::Complex> crossSum;
    size_t frames = 0;
};

// A null wanted leaves wantedSum and crossSum empty. The source must hold at least frameSize
// samples: the frame count is an unsigned subtraction, which would wrap below hop. A wanted signal
// is read at the same positions, so it must be as long as the source.
std::optional<FrameSums> sumFrames (const std::vector<float>& source, const std::vector<float>* wanted,
                                    const SpectrumAverage::Progress& progress)
{
    constexpr auto frameSize = SpectrumAverage::frameSize;
    const auto window = hannWindow();
    DoubleFFT transform (frameSize);
    const auto bins = transform.numBins();

    std::vector<double> sourceFrame (frameSize), wantedFrame (frameSize);
    std::vector<DoubleFFT::Complex> sourceSpectrum (bins), wantedSpectrum (bins);
    FrameSums sums { std::vector<double> (bins, 0.0), std::vector<double> (wanted != nullptr ? bins : 0, 0.0),
                     std::vector<DoubleFFT::Complex> (wanted != nullptr ? bins : 0, 0.0), 0 };

    // Whole frames only: the tail that does not fill one is left out.
    sums.frames = (source.size() - hop) / hop;
    // Frames start every 4096 samples: 8192 samples give one frame, 12287 still one, and 12288
    // two.
    for (size_t frame = 0; frame < sums.frames; ++frame)
    {
        // Asked before the work of frames 0, 64, 128 and so on, so the first call reports 0 and a
        // cancel costs at most 64 frames of delay.
        if (progress && frame % framesPerProgressCall == 0
            && ! progress (static_cast<double> (frame) / static_cast<double> (sums.frames)))
            return std::nullopt;

        const auto start = frame * hop;
        for (size_t n = 0; n < frameSize; ++n)
            sourceFrame[n] = window[n] * static_cast<double> (source[start + n]);
        transform.forward (sourceFrame.data(), sourceSpectrum.data());

        if (wanted == nullptr)
        {
            for (size_t k = 0; k < bins; ++k)
                sums.sourceSum[k] += std::norm (sourceSpectrum[k]);
            continue;
        }

        for (size_t n = 0; n < frameSize; ++n)
            wantedFrame[n] = window[n] * static_cast<double> ((*wanted)[start + n]);
        transform.forward (wantedFrame.data(), wantedSpectrum.data());

        for (size_t k = 0; k < bins; ++k)
        {
            const auto x = sourceSpectrum[k], y = wantedSpectrum[k];
            sums.sourceSum[k] += std::norm (x);
            sums.wantedSum[k] += std::norm (y);
            // conj (x) y, written out (see DoubleFFT)
            sums.crossSum[k] += DoubleFFT::Complex (x.real() * y.real() + x.imag() * y.imag(),
                                                    x.real() * y.imag() - x.imag() * y.real());
        }
    }
    return sums;
}

// Density scaling and the mean over the frames.
double densityScale (double sampleRate, size_t frames)
{
    // Dividing by the window's summed squares undoes the power it takes away, and dividing by the
    // sample rate makes the result a density per Hz. For this Hann window the sum is 3/8 of 8192,
    // or 3072.
    double windowPower = 0.0;
    for (const auto w : hannWindow())
        windowPower += w * w;
    return 1.0 / (sampleRate * windowPower) / static_cast<double> (frames);
}

double binFrequencyHz (size_t bin, double sampleRate)
{
    // At 48000 Hz the bins lie 5.859375 Hz apart, and bin 4096, the last, falls on 24000 Hz.
    return static_cast<double> (bin) * (1.0 / (static_cast<double> (SpectrumAverage::frameSize) * (1.0 / sampleRate)));
}

// The negative frequencies folded onto the positive ones (all but DC and Nyquist).
double sidesOf (size_t bin, size_t bins)
{
    // The last bin is Nyquist only because frameSize is even; like DC it has no mirrored partner
    // to fold in.
    return bin == 0 || bin == bins - 1 ? 1.0 : 2.0;
}
} // namespace

std::optional<SpectrumAverage> SpectrumAverage::measure (const std::vector<float>& source, const std::vector<float>& wanted,
                                                         double sampleRate, const Progress& progress)
{
    assert (source.size() == wanted.size() && source.size() >= frameSize);

    const auto sums = sumFrames (source, &wanted, progress);
    if (! sums)
        return std::nullopt;
    const auto scale = densityScale (sampleRate, sums->frames);
    const auto bins = sums->sourceSum.size();

    // Keeps bins without energy at a gain and coherence of 0, as the
    // reference design does.
    constexpr double tiny = 1e-30;

    SpectrumAverage average;
    average.frequenciesHz.resize (bins);
    average.gain.resize (bins);
    average.coherence.resize (bins);
    average.sourcePower.resize (bins);
    for (size_t k = 0; k < bins; ++k)
    {
        const auto sides = sidesOf (k, bins);
        const auto sourcePower = sums->sourceSum[k] * scale * sides;
        const auto wantedPower = sums->wantedSum[k] * scale * sides;
        // The scale goes inside the norm and so gets squared, as it does in the product of two
        // powers below; it therefore cancels in both ratios.
        const auto crossPower = std::norm (sums->crossSum[k] * (scale * sides));

        average.frequenciesHz[k] = binFrequencyHz (k, sampleRate);
        average.sourcePower[k] = sourcePower;
        // A power gain, not an amplitude one: a wanted signal at twice the source has a cross
        // spectrum of 2P, so 4P^2 / P^2 gives 4.
        average.gain[k] = crossPower / (sourcePower * sourcePower + tiny);
        // Coherence says something only over several frames: with a single one it comes out as 1
        // wherever both signals have clear energy. The clamp takes off rounding that would push it
        // past 1.
        average.coherence[k] = std::clamp (crossPower / (sourcePower * wantedPower + tiny), 0.0, 1.0);
    }

    // Even this last call can cancel, which discards the finished average.
    if (progress && ! progress (1.0))
        return std::nullopt;
    return average;
}

std::optional<SpectrumAverage> SpectrumAverage::measureSource (const std::vector<float>& source, double sampleRate,
                                                               const Progress& progress)
{
    assert (source.size() >= frameSize);

    const auto sums = sumFrames (source, nullptr, progress);
    if (! sums)
        return std::nullopt;
    const auto scale = densityScale (sampleRate, sums->frames);
    const auto bins = sums->sourceSum.size();

    SpectrumAverage average;
    average.frequenciesHz.resize (bins);
    average.sourcePower.resize (bins);
    for (size_t k = 0; k < bins; ++k)
    {
        average.frequenciesHz[k] = binFrequencyHz (k, sampleRate);
        // Scaled and folded just as in measure, so both functions give the same sourcePower for
        // the same source.
        average.sourcePower[k] = sums->sourceSum[k] * scale * sidesOf (k, bins);
    }

    if (progress && ! progress (1.0))
        return std::nullopt;
    return average;
}
