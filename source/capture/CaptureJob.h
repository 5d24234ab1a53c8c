#pragma once

#include "dsp/BodyCapture.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <vector>

class CorvaneProcessor;

// Turns a completed take into a body image on a thread of its own, so that
// neither the audio nor the message thread does the work: it checks the
// recordings as tambrel-capture does, plays the pickup through a second
// processor that holds the settings that played (the body image off) and
// designs the image from that and the microphone, or, given an acoustic's
// reference instead, fits the image to it from the pickup alone.
class CaptureJob final : private juce::Thread
{
public:
    // Message thread. The chain processor is made and restored by the
    // caller; the job only runs it, and it goes with the job, on the thread
    // that destroys the job. With an acoustic (it outlives the job: the
    // built-in references live as long as the process) the microphone's
    // samples are not looked at and may be empty.
    CaptureJob (std::vector<float> pickupSamples, std::vector<float> microphoneSamples, double sampleRate,
                std::unique_ptr<CorvaneProcessor> chainToPlay, const ReferenceSpectrum* acousticToFit = nullptr);
    // Stops the work (it notices within a block or a frame) and waits for it.
    ~CaptureJob() override;

    void start() { startThread(); }

    // 0 .. 1 while it runs; true once the outcome is ready.
    double getProgress() const noexcept { return progress.load(); }
    bool isDone() const noexcept { return done.load(); }

    // Once done: the image (or why there is none) and what was found.
    const BodyCapture::Outcome& getOutcome() const noexcept { return outcome; }

    const std::vector<float>& getPickup() const noexcept { return pickup.samples; }
    const std::vector<float>& getMicrophone() const noexcept { return microphone.samples; }
    // Whether the image is fitted to an acoustic (no microphone recorded).
    bool isFit() const noexcept { return acoustic != nullptr; }
    double getSampleRate() const noexcept { return pickup.sampleRate; }

    // The share of the work the chain's render takes; the design the rest.
    static constexpr double renderShare = 0.4;

private:
    void run() override;
    BodyCapture::Outcome work();

    BodyCapture::Recording pickup, microphone;
    std::unique_ptr<CorvaneProcessor> chain;
    const ReferenceSpectrum* const acoustic;
    BodyCapture::Outcome outcome;
    std::atomic<double> progress { 0.0 };
    std::atomic<bool> done { false };
};
