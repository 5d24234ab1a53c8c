#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <vector>

// Records the device's first two inputs as they arrive, before anything
// touches them: input 1 the pickup, input 2 a microphone in front of the
// guitar, for a body-image capture (or the pickup alone, for an image
// fitted to a built-in acoustic). The message thread starts a take of a
// chosen length (the memory is taken then, never on the audio thread) and
// collects it once complete; the audio thread copies every block in and
// publishes each input's peak and whether it clipped, take or no take, so
// the player can set levels before recording.
class CaptureTake
{
public:
    enum State { idle = 0, recording = 1, complete = 2, interrupted = 3 };

    static constexpr double shortestSeconds = 10.0;
    static constexpr double longestSeconds = 60.0;
    static constexpr float clipLevel = 0.999f;
    static constexpr int numInputs = 2;

    // What a take records: both inputs, or input 1 alone (the microphone's
    // recording then stays empty).
    enum class Inputs { pickupAndMicrophone, pickupOnly };

    // Message thread. Refuses, with the reason, when the device gives fewer
    // inputs than the take records or no audio runs; the length is held
    // within 10 .. 60 s.
    juce::Result start (double sampleRate, int numDeviceInputs, double seconds,
                        Inputs inputs = Inputs::pickupAndMicrophone);
    // Message thread: drops a take that runs or waits to be collected.
    void cancel();
    // Message thread, once complete: moves the recordings out (the take's
    // memory goes with them) and returns to idle. False otherwise.
    bool collect (std::vector<float>& pickup, std::vector<float>& microphone, double& sampleRate);

    // Whenever the device restarts (a new rate or block size): a take that
    // was running cannot go on, and says so.
    void interrupt() noexcept;

    State getState() const noexcept { return static_cast<State> (state.load()); }
    // 0 .. 1 of the chosen length, and the chosen length.
    double getProgress() const noexcept;
    double getLengthSeconds() const noexcept { return lengthSeconds; }

    // Message thread: the highest peak of an input since the last call
    // (0 .. ), and whether it reached full scale since then.
    float takePeak (int input) noexcept { return peaks[static_cast<size_t> (input)].exchange (0.0f); }
    bool takeClipped (int input) noexcept { return clipped[static_cast<size_t> (input)].exchange (false); }
    // How many samples of an input reached full scale in the running take.
    int getClippedSamples (int input) const noexcept { return clippedSamples[static_cast<size_t> (input)].load(); }

    // Audio thread, first thing in a block: the raw inputs (input2 null
    // when the device gives one).
    void feed (const float* input1, const float* input2, int numSamples) noexcept;

private:
    // The audio thread only tries it: the message thread holds it while it
    // swaps the take's memory, when no take runs.
    juce::SpinLock memoryLock;
    std::vector<float> pickupSamples, microphoneSamples;
    std::atomic<int> framesWritten { 0 };
    int framesWanted = 0;
    bool recordsMicrophone = true;
    double takeSampleRate = 0.0, lengthSeconds = 30.0;

    std::atomic<int> state { idle };
    std::array<std::atomic<float>, numInputs> peaks {};
    std::array<std::atomic<bool>, numInputs> clipped {};
    std::array<std::atomic<int>, numInputs> clippedSamples {};
};
