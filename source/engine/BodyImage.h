#pragma once

#include "engine/DeviceSettings.h"
#include "model/dsp/PartitionedConvolver.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// The body image: the difference between a guitar's pickup and a microphone
// in front of it, as a filter. The chain's signal is convolved with the
// image (no latency) and mixed with itself by `bodyMix`; the image is
// scaled to the loudness of no filter for a guitar through the chain, so
// the mix changes the colour, not the level.
//
// Images are built on the message thread (read and resampled from a mono
// WAV file as the impulse response is) into a pending slot that the audio
// thread adopts at the start of a block; prepareToPlay rebuilds the current
// image for the device's rate.
class BodyImage
{
public:
    // Message thread. On failure nothing changes and whyNot says why. An
    // empty path names the built-in image, whose file builtInPath gives.
    bool loadImage (const juce::String& path, juce::String& whyNot);

    // The file of the built-in image (the program writes it at start); the
    // stage plays it while no image of the user's is loaded.
    void setBuiltInPath (const juce::String& path);

    // The user's image, or empty for the built-in one.
    juce::String getImagePath() const;

    // prepareToPlay: adopts what is pending and rebuilds the image for the rate.
    void prepare (double sampleRate, int blockSize);

    // Audio thread, first thing in a block.
    void adoptPending() noexcept;

    // Audio thread: channel 0 becomes (1 - m) dry + m wet, m = mixPercent / 100.
    // At 0 % (or without an image) the samples are left exactly as they are.
    void process (float* channel0, int numSamples, float mixPercent) noexcept;

    bool hasActiveImage() const noexcept { return active != nullptr; }

    // The longest image kept, in seconds at any rate.
    static constexpr double longestImageSeconds = 0.25;

private:
    // An image ready to play at one rate: its convolution and the gain
    // that gives it unit loudness.
    struct Prepared
    {
        dsp::PartitionedConvolver convolver;
        float loudnessGain = 1.0f;
    };

    std::unique_ptr<Prepared> build (const juce::String& file, DeviceSettings::Values settings,
                                     juce::String& whyNot) const;
    juce::String fileFor (const juce::String& path) const;

    std::unique_ptr<Prepared> active, pending;
    std::vector<float> wet;

    // The audio thread only tries pendingLock; the paths have their own lock.
    juce::SpinLock pendingLock;
    std::atomic<bool> pendingReady { false };
    mutable std::mutex pathLock;
    juce::String imagePath, builtInPath;

    DeviceSettings deviceSettings;
};
