#pragma once

#include <array>
#include <cstddef>
#include <vector>

// The virtual capo: a time-domain pitch shifter. Three read voices sweep a
// short circular delay line at a speed set by the transposition, each
// weighted by a raised-cosine window over its sweep, and are summed. The
// shifted signal lags the input by half a sweep (25 ms) on average.
class CapoShifter
{
public:
    // The sweep length W in seconds.
    static constexpr double sweepSeconds = 0.05;

    // Clears the delay line, restarts the voices and sizes the buffer for
    // the sweep at this rate. Does nothing for a rate of 0 or less.
    void prepareCapo (double sampleRate);

    // Shifts channel 0 in place by `capoSemitones`. A change of the value
    // only changes the voices' speed; at 0 nothing is read or written, so
    // the buffer and voices keep their stale state until the next shift.
    void process (float* samples, int numSamples, int capoSemitones) noexcept;

    // Writes the samples into the delay line without reading it or moving
    // the voices, so that a shift taken up later starts from recent sound.
    void listen (const float* samples, int numSamples) noexcept;

    double window() const noexcept { return capoWindow; }
    double rate() const noexcept { return capoRate; }
    int writePosition() const noexcept { return capoWritePos; }
    const std::array<double, 3>& delays() const noexcept { return capoDelays; }
    size_t bufferSize() const noexcept { return capoBuffer.size(); }
    const std::vector<float>& buffer() const noexcept { return capoBuffer; }

private:
    float shiftSample (float input) noexcept;
    static double rateFor (int capoSemitones) noexcept;

    // Circular; a power of two so that positions wrap with a mask. 8192
    // samples at common rates; larger only when the sweep would not fit.
    std::vector<float> capoBuffer;
    int capoMask = 0;
    int capoWritePos = 0;
    double capoWindow = 0.0;
    std::array<double, 3> capoDelays {};
    double capoRate = 0.0;
    int lastCapo = 0;
};
