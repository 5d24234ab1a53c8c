#pragma once

#include <functional>
#include <optional>
#include <vector>

// Welch's averages of a source and the wanted signal it should become, as
// scipy.signal.welch and csd compute them with a periodic Hann window,
// frames of frameSize samples overlapping by half, no detrending and
// one-sided density scaling: the source's power spectrum, the transfer
// function's power gain by H1 (|cross spectrum|^2 / source power^2) and the
// coherence of the two, bin by bin from DC to Nyquist.
struct SpectrumAverage
{
    static constexpr size_t frameSize = 8192;

    std::vector<double> frequenciesHz;
    std::vector<double> gain;
    std::vector<double> coherence;      // 0 .. 1
    std::vector<double> sourcePower;    // per Hz

    // Called now and then with the share of frames done; false cancels.
    using Progress = std::function<bool (double fraction)>;

    // Both signals of equal length, at least frameSize samples. Nothing when
    // progress cancels.
    static std::optional<SpectrumAverage> measure (const std::vector<float>& source, const std::vector<float>& wanted,
                                                   double sampleRate, const Progress& progress = {});

    // The source alone, at least frameSize samples, as scipy.signal.welch
    // averages it: frequenciesHz and sourcePower only (gain and coherence
    // stay empty, there being nothing to compare with). Nothing when
    // progress cancels.
    static std::optional<SpectrumAverage> measureSource (const std::vector<float>& source, double sampleRate,
                                                         const Progress& progress = {});
};
