#pragma once

#include "dsp/BodyCapture.h"

#include <juce_core/juce_core.h>

#include <vector>

class CorvaneProcessor;

// The pickup recording played through the chain with the body image off,
// as tambrel-render plays a file: one mono input channel, stereo output,
// blocks of blockSize samples after prepareToPlay at the recording's rate.
// The processor keeps the settings the caller gave it; its body-image mix
// is 0 while the pickup plays and as it was afterwards. No audio device and
// no file is touched, so any thread that owns the processor may run it.
namespace CaptureChain
{
inline constexpr int blockSize = 512;

// chainOutput: the mean of the two output channels, as long as the pickup.
// Fails with the reason when the processor refuses the layout, and with
// "cancelled" when progress (0 .. 1, called every few blocks) returns false.
juce::Result render (CorvaneProcessor& processor, const std::vector<float>& pickup, double sampleRate,
                     std::vector<float>& chainOutput, const BodyCapture::Progress& progress = {});
} // namespace CaptureChain
