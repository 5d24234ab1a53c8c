#include "engine/PitchDetector.h"
#include "dsp/DotProduct.h"

#include <algorithm>
#include <cmath>

namespace
{
// Lag ranges never exceed this, whatever the sample rate.
constexpr int largestMaxLag = 2048;

// How much higher the lag at twice a candidate may score before the
// candidate counts as half a period (the lag at which a strong second
// harmonic lines up, while the fundamental does not).
constexpr float doubleLagMargin = 0.03f;

// Share of the best score within which the shortest lag wins: the period
// and its multiples score almost alike for a steady tone.
constexpr float nearBestShare = 0.9f;
} // namespace

void PitchDetector::prepare (double newSampleRate)
{
    sampleRate = static_cast<float> (newSampleRate);
    minLag = std::max (1, static_cast<int> (newSampleRate / 1400.0));
    maxLag = std::min (static_cast<int> (newSampleRate / 60.0), largestMaxLag);

    values.assign (static_cast<size_t> (largestMaxLag) + 2, 0.0f);
    sums.assign (values.size(), 0.0f);
    energy.assign (static_cast<size_t> (windowSize) + 1, 0.0);
    candidates.clear();
    candidates.reserve (static_cast<size_t> (largestMaxLag) / 2 + 2);
}

float PitchDetector::detectPitch (const float* window) noexcept
{
    beginWindow();
    accumulate (window, 0, windowSize);
    return finishWindow (window);
}

void PitchDetector::beginWindow() noexcept
{
    std::fill (sums.begin(), sums.end(), 0.0f);
}

void PitchDetector::accumulate (const float* x, int from, int to) noexcept
{
    // Every pair (j, j + lag) whose later sample is in [from, to).
    if (sums.empty())
        return;

    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        const auto start = std::max (from, lag);
        if (start < to)
            sums[static_cast<size_t> (lag)] += dsp::dotProduct (x + start, x + start - lag, static_cast<size_t> (to - start));
    }
}

float PitchDetector::finishWindow (const float* window) noexcept
{
    candidates.clear();
    if (maxLag < minLag || values.empty())
        return 0.0f;

    normalise (window);
    collectCandidates();

    const auto* chosen = choosePeriod();
    if (chosen == nullptr || chosen->lag < 1 || chosen->value < 0.3f)
        return 0.0f;

    return sampleRate / refinedLag (chosen->lag);
}

void PitchDetector::normalise (const float* x) noexcept
{
    // Running energy, so that each lag's normalising sum
    // m = sum x[j]^2 + x[j + lag]^2 over j < n is two look-ups.
    energy[0] = 0.0;
    for (size_t j = 0; j < static_cast<size_t> (windowSize); ++j)
        energy[j + 1] = energy[j] + static_cast<double> (x[j]) * static_cast<double> (x[j]);

    const auto total = energy[static_cast<size_t> (windowSize)];
    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        const auto n = static_cast<size_t> (windowSize - lag);
        const auto r = sums[static_cast<size_t> (lag)];
        const auto m = static_cast<float> (energy[n] + total - energy[static_cast<size_t> (lag)]);
        values[static_cast<size_t> (lag)] = m > 1.0e-10f ? 2.0f * r / m : 0.0f;
    }
}

void PitchDetector::collectCandidates() noexcept
{
    // The highest value of every region in which the function is not negative.
    auto inPositiveRegion = false;
    auto best = Candidate { -1, 0.0f };

    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        const auto value = values[static_cast<size_t> (lag)];
        if (value >= 0.0f)
        {
            inPositiveRegion = true;
            if (value > best.value)
                best = { lag, value };
        }
        else
        {
            if (inPositiveRegion && best.lag > 0)
                candidates.push_back (best);
            inPositiveRegion = false;
            best = { -1, 0.0f };
        }
    }

    if (inPositiveRegion && best.lag > 0)
        candidates.push_back (best);
}

const PitchDetector::Candidate* PitchDetector::choosePeriod() const noexcept
{
    if (candidates.empty())
        return nullptr;

    auto largest = 0.0f;
    for (const auto& candidate : candidates)
        largest = std::max (largest, candidate.value);
    const auto threshold = 0.7f * largest;

    // A region whose highest value sits on an end of the lag range holds no
    // peak: at the short end it is the slope of the peak at lag 0, at the
    // long end the rise towards a period longer than the range.
    const auto isPeak = [this, threshold] (const Candidate& candidate)
    {
        return candidate.value >= threshold && candidate.lag > minLag && candidate.lag < maxLag;
    };

    auto bestPeak = 0.0f;
    for (const auto& candidate : candidates)
        if (isPeak (candidate))
            bestPeak = std::max (bestPeak, candidate.value);

    // The highest value near twice a lag, when twice the lag is in range.
    const auto valueNearDouble = [this] (int lag)
    {
        auto highest = -1.0f;
        for (auto other = 2 * lag - 2; other <= 2 * lag + 2; ++other)
            if (other > minLag && other < maxLag)
                highest = std::max (highest, values[static_cast<size_t> (other)]);
        return highest;
    };

    // The period and its multiples score nearly alike, so the shortest lag
    // close to the best score is the period; a lag whose double scores
    // clearly higher is half the period and is passed over.
    for (const auto& candidate : candidates)
        if (isPeak (candidate) && candidate.value >= nearBestShare * bestPeak
            && valueNearDouble (candidate.lag) <= candidate.value + doubleLagMargin)
            return &candidate;

    for (const auto& candidate : candidates)
        if (isPeak (candidate) && candidate.value >= bestPeak)
            return &candidate;

    return nullptr;
}

float PitchDetector::refinedLag (int lag) const noexcept
{
    if (lag <= minLag || lag >= maxLag)
        return static_cast<float> (lag);

    // Vertex of the parabola through the three values around the peak.
    const auto left = values[static_cast<size_t> (lag - 1)];
    const auto middle = values[static_cast<size_t> (lag)];
    const auto right = values[static_cast<size_t> (lag + 1)];
    const auto d = left - 2.0f * middle + right;
    if (std::abs (2.0f * d) <= 1.0e-10f)
        return static_cast<float> (lag);

    return static_cast<float> (lag) + (left - right) / (2.0f * d);
}
