/*
 * Turns a measured gain into the taps of a minimum-phase filter. A measured curve is smoothed onto
 * a logarithmic grid, then limited, rolled off and flattened by shapedCurveDb; bodyImage makes the
 * response from it, shortens it and sets its loudness, and realisedDb reads back what the taps do.
 * The curves in dB passed between these steps hold one value per point of designGrid, so a change
 * to the grid reaches them all.
 */
#include "dsp/ImageDesign.h"

#include "dsp/DoubleFFT.h"
#include "dsp/FrequencyResponse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ImageDesign
{
namespace
{
// numpy's interp: linear between the points, held at the end values beyond them.
double interpolate (double x, const std::vector<double>& xs, const std::vector<double>& ys)
{
    // These two exits also guarantee a neighbour on both sides for the search below.
    if (x <= xs.front())
        return ys.front();
    if (x >= xs.back())
        return ys.back();
    const auto above = static_cast<size_t> (std::upper_bound (xs.begin(), xs.end(), x) - xs.begin());
    const auto below = above - 1;
    const auto slope = (ys[above] - ys[below]) / (xs[above] - xs[below]);
    return slope * (x - xs[below]) + ys[below];
}

std::vector<double> logGrid()
{
    std::vector<double> logs;
    for (const auto f : designGrid())
        logs.push_back (std::log (f));
    return logs;
}
} // namespace

const std::vector<double>& designGrid()
{
    // Built once on first use, so callers may keep the reference.
    static const std::vector<double> grid = []
    {
        // 48 points per octave from 20 Hz: point 48 is 40 Hz and the last, point 491, lies at
        // about 24.0 kHz.
        std::vector<double> points (492);
        for (size_t k = 0; k < points.size(); ++k)
            points[k] = 20.0 * std::pow (2.0, static_cast<double> (k) / 48.0);
        return points;
    }();
    return grid;
}

// Averages decibels, weighed by coherence times source power, so bins where the recordings agree
// and the source is strong decide the curve. The inputs run parallel and must hold at least one
// bin.
std::vector<double> smoothedGainDb (const std::vector<double>& frequenciesHz, const std::vector<double>& gain,
                                    const std::vector<double>& coherence, const std::vector<double>& sourcePower)
{
    std::vector<double> levelDb (gain.size()), weight (gain.size());
    for (size_t k = 0; k < gain.size(); ++k)
    {
        // The small offset puts a zero gain at -300 dB instead of minus infinity.
        levelDb[k] = 10.0 * std::log10 (gain[k] + 1e-30);
        weight[k] = frequenciesHz[k] > 0.0 ? coherence[k] * sourcePower[k] : 0.0;
    }
    // A window weighing no more than a millionth of the strongest bin keeps 0 dB, leaving the
    // sound unchanged there. It also avoids a division by zero when the weights are all zero.
    const auto floor = 1e-6 * *std::max_element (weight.begin(), weight.end());
    // For a fraction of 6 this is 2^(1/12), so the window around 1000 Hz runs from about 944 to
    // 1059 Hz.
    const auto halfBand = std::pow (2.0, 1.0 / (2.0 * smoothingFraction));

    const auto& grid = designGrid();
    std::vector<double> out (grid.size(), 0.0);
    for (size_t i = 0; i < grid.size(); ++i)
    {
        // The bins with centre / halfBand <= f <= centre x halfBand (the frequencies rise).
        const auto first = std::lower_bound (frequenciesHz.begin(), frequenciesHz.end(), grid[i] / halfBand) - frequenciesHz.begin();
        const auto end = std::upper_bound (frequenciesHz.begin(), frequenciesHz.end(), grid[i] * halfBand) - frequenciesHz.begin();
        double total = 0.0, weighed = 0.0;
        for (auto k = static_cast<size_t> (first); k < static_cast<size_t> (end); ++k)
        {
            total += weight[k];
            weighed += weight[k] * levelDb[k];
        }
        if (total > floor)
            out[i] = weighed / total;
    }
    return out;
}

double softLimitedDb (double gainDb)
{
    const auto size = std::abs (gainDb);
    if (size <= kneeDb)
        return gainDb;
    // The tanh starts with slope 1 at the knee, so the curve has no corner, and it levels off
    // towards limitDb. With a knee of 10 and a limit of 15, for instance, 15 dB would become 10 +
    // 5 tanh(1) = 13.8 dB.
    const auto room = limitDb - kneeDb;
    return std::copysign (kneeDb + room * std::tanh ((size - kneeDb) / room), gainDb);
}

std::vector<double> shapedOutsideBand (const std::vector<double>& gainDb)
{
    const auto& grid = designGrid();
    const auto logs = logGrid();
    auto out = gainDb;
    for (const auto edgeHz : { lowEdgeHz, highEdgeHz })
    {
        // Read from the input rather than from out, so the two edges are shaped independently.
        const auto atEdgeDb = interpolate (std::log (edgeHz), logs, gainDb);
        for (size_t i = 0; i < grid.size(); ++i)
        {
            if (edgeHz == lowEdgeHz ? grid[i] >= lowEdgeHz : grid[i] <= highEdgeHz)
                continue;
            const auto octaves = std::abs (std::log2 (grid[i] / edgeHz));
            // A boost at the edge is not carried outwards: the roll-off then starts from 0 dB,
            // while a cut starts from its own level.
            const auto settledDb = std::min (atEdgeDb, 0.0) - rollOffDbPerOctave * octaves;
            // Falls from 1 at the edge to 0 at edgeGlideOctaves, which joins the roll-off to the
            // curve without a step.
            const auto glide = 0.5 * (1.0 + std::cos (std::numbers::pi * std::min (octaves / edgeGlideOctaves, 1.0)));
            out[i] = glide * atEdgeDb + (1.0 - glide) * settledDb;
        }
    }
    return out;
}

void flattenAbove (std::vector<double>& gainDb, double frequencyHz)
{
    const auto& grid = designGrid();
    // Taken before the loop overwrites the points it is interpolated from.
    const auto heldDb = interpolate (frequencyHz, grid, gainDb);
    for (size_t i = 0; i < grid.size(); ++i)
        if (grid[i] > frequencyHz)
            gainDb[i] = heldDb;
}

std::vector<double> hannSmoothedPowerDb (const std::vector<double>& frequenciesHz, const std::vector<double>& power,
                                         double widthOctaves)
{
    const auto& grid = designGrid();
    std::vector<double> out (grid.size(), 0.0);
    for (size_t i = 0; i < grid.size(); ++i)
    {
        // Grid points above the last measured frequency reuse the window at that frequency, so
        // they are not left without bins.
        const auto centreHz = std::min (grid[i], frequenciesHz.back());
        // Only the bins within half the width of the centre weigh anything.
        const auto first = std::upper_bound (frequenciesHz.begin(), frequenciesHz.end(), centreHz * std::pow (2.0, -0.5 * widthOctaves))
                           - frequenciesHz.begin();
        double weighed = 0.0, total = 0.0;
        // Bin 0 is skipped because its distance in octaves is infinite at 0 Hz.
        for (auto k = std::max<size_t> (1, static_cast<size_t> (first)); k < frequenciesHz.size(); ++k)
        {
            const auto distance = std::log2 (frequenciesHz[k] / centreHz) / widthOctaves;
            if (distance >= 0.5)
                break;
            if (distance <= -0.5)
                continue;
            // 1 at the centre, 0.5 a quarter of the width away, 0 at half the width.
            const auto weight = std::pow (std::cos (std::numbers::pi * distance), 2.0);
            weighed += weight * power[k];
            total += weight;
        }
        // The mean is taken in power and only then turned into decibels; a window without bins
        // gives -300 dB.
        out[i] = 10.0 * std::log10 ((total > 0.0 ? weighed / total : 0.0) + 1e-30);
    }
    return out;
}

// Limiting comes first so that it bounds the edge levels without squashing the roll-off.
// Flattening comes last and replaces the roll-off above its frequency with a held level.
std::vector<double> shapedCurveDb (std::vector<double> smoothedDb, double recordingRate)
{
    for (auto& level : smoothedDb)
        level = softLimitedDb (level);
    auto curveDb = shapedOutsideBand (smoothedDb);
    flattenAbove (curveDb, flatAboveShareOfRate * recordingRate);
    return curveDb;
}

void removeLevelBandMean (std::vector<double>& gainDb)
{
    // The grid is logarithmic, so each octave inside the band counts alike in this mean.
    const auto& grid = designGrid();
    double sum = 0.0;
    int count = 0;
    for (size_t i = 0; i < grid.size(); ++i)
        if (grid[i] >= levelBandLowHz && grid[i] <= levelBandHighHz)
        {
            sum += gainDb[i];
            ++count;
        }
    for (auto& level : gainDb)
        level -= sum / count;
}

// Works through the real cepstrum: the log magnitude is transformed back, folded onto positive
// time and transformed forward again, which adds the phase belonging to that magnitude. The result
// has cepstrumSize samples, not yet shortened.
std::vector<double> minimumPhase (const std::vector<double>& gainDb)
{
    const auto& grid = designGrid();
    const auto logs = logGrid();
    DoubleFFT transform (cepstrumSize);
    const auto bins = transform.numBins();
    const auto binHz = 1.0 / (static_cast<double> (cepstrumSize) * (1.0 / sampleRate));

    std::vector<DoubleFFT::Complex> spectrum (bins);
    for (size_t k = 0; k < bins; ++k)
    {
        // Bin 0 is treated as 1 Hz below, since the logarithm of 0 would be infinite.
        const auto f = static_cast<double> (k) * binHz;
        // Below the grid the curve keeps rolling off towards DC.
        const auto curveDb = f < grid.front()
                                 ? gainDb.front() - rollOffDbPerOctave * std::log2 (grid.front() / std::max (f, 1.0))
                                 : interpolate (std::log (std::max (f, 1.0)), logs, gainDb);
        // Decibels to the natural logarithm of the amplitude: 20 dB becomes 2.303, which the
        // exponential below turns into 10.
        spectrum[k] = curveDb * std::log (10.0) / 20.0;
    }

    std::vector<double> cepstrum (cepstrumSize);
    transform.inverse (spectrum.data(), cepstrum.data());

    // Folded: the anticausal half added onto the causal one.
    std::vector<double> folded (cepstrumSize, 0.0);
    const auto half = cepstrumSize / 2;
    // The cepstrum of a real log magnitude is symmetric, so doubling one side equals adding the
    // other. Samples 0 and half are their own mirror images and count once.
    folded[0] = cepstrum[0];
    for (size_t n = 1; n < half; ++n)
        folded[n] = 2.0 * cepstrum[n];
    folded[half] = cepstrum[half];

    transform.forward (folded.data(), spectrum.data());
    for (auto& bin : spectrum)
        bin = std::exp (bin);
    std::vector<double> response (cepstrumSize);
    transform.inverse (spectrum.data(), response.data());
    return response;
}

// Compares the K-weighted power of the source with and without the filter. The weighted source
// power must not sum to zero, as it is the divisor.
double loudnessGainDb (const std::vector<double>& response, const std::vector<double>& frequenciesHz,
                       const std::vector<double>& power)
{
    const auto weighting = FrequencyResponse::kWeighting (frequenciesHz);
    const auto gain = FrequencyResponse::powerGain (response, frequenciesHz, sampleRate);
    double through = 0.0, plain = 0.0;
    for (size_t k = 0; k < gain.size(); ++k)
    {
        const auto weight = power[k] * weighting[k];
        through += gain[k] * weight;
        plain += weight;
    }
    return 10.0 * std::log10 (through / plain);
}

std::vector<double> bodyImage (const std::vector<double>& gainDb, const std::vector<double>& frequenciesHz,
                               const std::vector<double>& sourcePower)
{
    auto response = minimumPhase (gainDb);
    // A minimum-phase response has its energy packed towards the start, so the cut falls in the
    // weak tail; the fade then runs from 1 to 0 to end it without a step.
    response.resize (taps);
    for (size_t n = 0; n < fadeSamples; ++n)
    {
        const auto phase = std::numbers::pi * static_cast<double> (n) / static_cast<double> (fadeSamples - 1);
        response[taps - fadeSamples + n] *= 0.5 * (1.0 + std::cos (phase));
    }

    // Measured on the shortened and faded taps, so their effect is made good too. A gain of 6 dB
    // gives a factor of about 0.5.
    const auto scale = std::pow (10.0, -loudnessGainDb (response, frequenciesHz, sourcePower) / 20.0);
    for (auto& tap : response)
        tap *= scale;
    return response;
}

std::vector<double> realisedDb (const std::vector<double>& response)
{
    auto levels = FrequencyResponse::powerGain (response, designGrid(), sampleRate);
    // The offset is added to the amplitude here, so silence reads -600 dB.
    for (auto& level : levels)
        level = 20.0 * std::log10 (std::sqrt (level) + 1e-30);
    return levels;
}
} // namespace ImageDesign
