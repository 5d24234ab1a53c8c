#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace RubberBand
{
class RubberBandStretcher;
}

// The capo's quality mode: Rubber Band's real-time pitch shifter (the R2
// engine with its short window), behind a latency that does not depend on
// the shift. The library's own delay grows as the pitch goes down; the
// output is read from its stream at an offset that makes up the difference,
// so every shift (and 0, where the input itself is played) comes out exactly
// latencySamples() late. A change of shift moves that offset with a short
// crossfade, and a change to or from 0 crossfades between the shifted and
// the plain input, so nothing clicks.
class QualityShifter
{
public:
    QualityShifter();
    ~QualityShifter();

    // The device rates it runs at (32 to 192 kHz).
    static bool supports (double sampleRate) noexcept;

    // Makes the stretcher and the buffers for this rate and block size; at
    // a rate it does not support it holds nothing and reports no latency.
    void prepare (double sampleRate, int maximumBlockSize);

    bool isPrepared() const noexcept { return stretcher != nullptr; }

    // Starts from silence, as after prepare. Allocates nothing.
    void reset() noexcept;

    // Replaces the samples by the shifted signal, latencySamples() late.
    void process (float* samples, int numSamples, int capoSemitones) noexcept;

    int latencySamples() const noexcept { return latency; }

    // Output samples for which the stretcher had not delivered its part
    // in time (played as silence); 0 unless the latency is too short.
    std::int64_t shortfalls() const noexcept { return missing; }

    // Messages the library sent since prepare: it sends them only when it
    // meets something unplanned, such as having to allocate.
    int libraryReports() const noexcept { return reports.load(); }


private:
    void feedStretcher (const float* samples, int numSamples) noexcept;
    void collectOutput() noexcept;
    void setShift (int capoSemitones) noexcept;
    float nextSample (float input) noexcept;
    float wetAt (std::int64_t index) noexcept;
    int offsetFor (int capoSemitones) const noexcept;

    std::atomic<int> reports { 0 };   // outlives the stretcher that counts into it
    std::unique_ptr<RubberBand::RubberBandStretcher> stretcher;
    int latency = 0;
    int chunkSize = 64;
    int fadeLength = 1;
    int startDelay = 0;
    std::array<int, 25> startDelays {};   // the library's at each shift, -12 .. 12

    // The stretcher's output, with its start delay trimmed: sample k
    // belongs to input sample k at the shift the stretcher started with.
    std::vector<float> wet;
    std::int64_t wetWritten = 0;
    int toDiscard = 0;
    std::vector<float> retrieved;

    // The plain input, for shift 0.
    std::vector<float> dry;
    std::int64_t position = 0;

    int shift = 0;
    int wetOffset = 0;            // output n plays wet[n - wetOffset]
    int previousOffset = 0;       // while a splice fades from it
    int spliceLeft = 0;
    float wetMix = 0.0f;          // 0 plays the plain input, 1 the shifted
    float wetMixStep = 0.0f;
    std::int64_t missing = 0;
};
