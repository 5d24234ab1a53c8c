#pragma once

#include "dsp/ReferenceSpectrum.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <vector>

// A guitar's body image from two recordings made at the same time: the
// pickup, played through the chain with the body image off, and a
// microphone in front of the guitar. The image is the filter that turns the
// first into the second (aligned by cross-correlation, a coherence-weighted
// transfer function smoothed to 1/6 octave, limited and rolled off outside
// 60 Hz .. 16 kHz, minimum-phase, 4096 taps at 48 kHz, scaled so the chain's
// output keeps its K-weighted loudness through it). Without a microphone
// the image is fitted instead: the chain's output of the pickup alone,
// taken to a reference spectrum (an acoustic guitar's) by the same design.
namespace BodyCapture
{
inline constexpr double imageSampleRate = 48000.0;
inline constexpr double shortestSeconds = 3.0;
inline constexpr double lengthToleranceSeconds = 0.010;
inline constexpr int octaveBandCentresHz[] = { 63, 125, 250, 500, 1000, 2000, 4000, 8000 };

// One recording as read: the samples the capture uses (for the pickup the
// channel the chain plays, for the microphone the mean of its channels),
// its rate and the share of samples at full scale in that channel (or, as
// tambrel-capture counts a microphone's, in any of its channels).
struct Recording
{
    juce::String name; // "PICKUP" or "MIC", as messages name it ("the first channel of PICKUP")
    std::vector<float> samples;
    double sampleRate = 0.0;
    double clippedShare = 0.0;
};

// Sets the share of clipped samples (|x| >= 0.999) from the samples.
void measureClipping (Recording& recording);

// Refuses recordings the capture cannot use (different rates, lengths more
// than 10 ms apart, shorter than 3 s, not finite, silent, clipped), with
// the message the command prints; ok otherwise.
juce::Result checkRecordings (const Recording& pickup, const Recording& microphone);

// The same checks of one recording alone (shorter than 3 s, not finite,
// silent, clipped), as a fit makes them of the pickup.
juce::Result checkRecording (const Recording& recording);

// What a capture found besides the image.
struct Report
{
    double delaySeconds = 0.0;                  // the microphone after the pickup
    std::vector<double> octaveCoherence;        // per octaveBandCentresHz, 0 .. 1; NaN above Nyquist; empty for a fit
    std::vector<double> curveFrequenciesHz;     // the design grid
    std::vector<double> curveDb;                // the shaped design curve on it
    std::vector<double> imageDb;                // the image's magnitude on it, as written
    // The lines the command prints after the image is written: for a
    // capture the delay and the coherence, for a fit (no microphone) the
    // image's level per octave band.
    juce::StringArray describe() const;
};

struct Outcome
{
    juce::Result result = juce::Result::ok();   // a refusal's message otherwise
    std::vector<float> image;                   // at imageSampleRate, finite
    Report report;
};

// Progress from 0 to 1 as the design goes; returning false cancels it (the
// outcome then fails with "cancelled").
using Progress = std::function<bool (double fraction)>;

// The image from the chain's output of the pickup and the microphone
// recording, both at sampleRate and of equal length. Never returns a
// non-finite image: such a result is refused with a message, as are inputs
// of different lengths, shorter than 3 s or not finite, and a chain output
// of digital silence.
Outcome designImage (const std::vector<float>& chainOutput, const std::vector<float>& microphone,
                     double sampleRate, const Progress& progress = {});

// The image that takes the chain's output of the pickup (at sampleRate) to
// the reference's long-term spectrum: the gain on the design grid is the
// reference over the output's Welch average, smoothed in power as the
// reference is, both levelled alike (ImageDesign's level band at 0 dB),
// then shaped, made minimum-phase and scaled (for the output's spectrum) as
// designImage does. Refuses what designImage refuses of the chain's output.
Outcome fitImage (const std::vector<float>& chainOutput, double sampleRate, const ReferenceSpectrum& reference,
                  const Progress& progress = {});
} // namespace BodyCapture
