#pragma once

#include <cstddef>
#include <vector>

// Estimates the pitch of one analysis window with the normalised square
// difference function (McLeod's NSDF) over lags of 60 .. 1400 Hz. The
// correlations can be gathered while the window fills (accumulate on each
// new stretch of samples), so that completing a window costs little more
// than choosing its peak.
class PitchDetector
{
public:
    static constexpr int windowSize = 4096;

    // Sizes the lag and candidate arrays for the largest lag range, so that
    // an analysis never allocates.
    void prepare (double sampleRate);

    // The frequency in Hz of the `windowSize` samples, or 0 when there is no
    // clear pitch.
    float detectPitch (const float* window) noexcept;

    // The same in steps: beginWindow, then accumulate for every stretch
    // [from, to) of the window as it arrives, in order, then finishWindow
    // once all `windowSize` samples are in.
    void beginWindow() noexcept;
    void accumulate (const float* window, int from, int to) noexcept;
    float finishWindow (const float* window) noexcept;

    struct Candidate
    {
        int lag = 0;
        float value = 0.0f;
    };

    int minimumLag() const noexcept { return minLag; }
    int maximumLag() const noexcept { return maxLag; }
    float valueAt (int lag) const noexcept { return values[static_cast<size_t> (lag)]; }

    // The candidates of the last analysis, in increasing lag order.
    const std::vector<Candidate>& lastCandidates() const noexcept { return candidates; }

private:
    void normalise (const float* window) noexcept;
    void collectCandidates() noexcept;
    const Candidate* choosePeriod() const noexcept;
    float refinedLag (int lag) const noexcept;

    float sampleRate = 48000.0f;
    int minLag = 1;
    int maxLag = 1;
    std::vector<float> values;     // indexed by lag, 0 .. maxLag
    std::vector<float> sums;       // the correlation at each lag so far
    std::vector<double> energy;    // running sums of x^2, windowSize + 1 entries
    std::vector<Candidate> candidates;
};
