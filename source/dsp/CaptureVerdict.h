#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Plain words for how well the two recordings of a capture agree, from the
// coherence per octave band: where the microphone hears little of what the
// pickup plays (the bottom octaves far from the guitar, a noisy room, a
// moving microphone), the image holds little there.
namespace CaptureVerdict
{
// Below this mean coherence a band is one where the recordings disagree.
inline constexpr double weakCoherence = 0.5;
// From this on everywhere, they agree well.
inline constexpr double goodCoherence = 0.8;

// One or more sentences, the first the summary; coherence per band of
// BodyCapture::octaveBandCentresHz.
juce::StringArray describe (const std::vector<double>& octaveCoherence);
} // namespace CaptureVerdict
