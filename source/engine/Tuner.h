#pragma once

#include "engine/PitchDetector.h"
#include "engine/TunerDecimator.h"

#include <vector>

// Collects channel 0 into non-overlapping windows of 4096 samples and
// analyses each full window for its pitch. Above 96 kHz the samples are
// decimated first, so that a window holds enough periods of the low E and
// its period fits the detector's lag range. The correlations are gathered
// block by block as the window fills, so the block that completes a window
// costs about what any other does.
class Tuner
{
public:
    static constexpr int windowSize = PitchDetector::windowSize;

    // Empties the window and prepares the detector for this rate.
    void prepare (double sampleRate);

    // Appends the samples; for every window that fills, calls
    // publish (frequencyHz), with 0 for no pitch.
    template <typename Publish>
    void feed (const float* samples, int numSamples, Publish&& publish) noexcept
    {
        if (tunerBuffer.size() < static_cast<size_t> (windowSize))
            return;

        for (int i = 0; i < numSamples; ++i)
        {
            float kept = 0.0f;
            if (! decimator.push (samples[i], kept))
                continue;

            tunerBuffer[static_cast<size_t> (tunerFill++)] = kept;
            if (tunerFill == windowSize)
            {
                publish (finishWindow());
                tunerFill = 0;
            }
        }
        analyseNewSamples();
    }

    // Input samples per window: the window times the decimation factor.
    int inputSamplesPerWindow() const noexcept { return windowSize * decimator.factor(); }

    // What the display shows for a measured frequency: the nearest MIDI
    // note (A4 = 440 Hz = 69) and the deviation from it in cents, or
    // 0 Hz, note -1 and 0 cents outside 20 .. 2000 Hz (both exclusive).
    struct Reading
    {
        float frequency = 0.0f;
        int note = -1;
        float cents = 0.0f;
    };
    static Reading readingFor (float frequencyHz) noexcept;

    int fill() const noexcept { return tunerFill; }
    const std::vector<float>& window() const noexcept { return tunerBuffer; }

private:
    void analyseNewSamples() noexcept;
    float finishWindow() noexcept;

    std::vector<float> tunerBuffer;
    int tunerFill = 0;
    int analysedUpTo = 0;
    TunerDecimator decimator;
    PitchDetector detector;
};
