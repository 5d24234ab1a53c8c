/*
 * Records raw input into memory sized beforehand and measures levels whether or not a take runs. A
 * take goes from idle to recording in start, then to complete once feed has written the last
 * wanted frame, or to interrupted. The atomic state says which step is allowed, while the spin
 * lock guards the sample memory that the message thread swaps and feed fills.
 */
#include "engine/CaptureTake.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
juce::String inputsText (int numDeviceInputs)
{
    return numDeviceInputs <= 0 ? "no input" : "one input";
}

// Adds to clippedCount rather than setting it, so the caller zeroes it first. Magnitudes are
// compared, so negative peaks count too.
float peakOf (const float* samples, int numSamples, int& clippedCount) noexcept
{
    auto peak = 0.0f;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto size = std::abs (samples[i]);
        peak = std::max (peak, size);
        clippedCount += size >= CaptureTake::clipLevel ? 1 : 0;
    }
    return peak;
}
} // namespace

juce::Result CaptureTake::start (double sampleRate, int numDeviceInputs, double seconds, Inputs inputs)
{
    const auto withMicrophone = inputs == Inputs::pickupAndMicrophone;
    // Written as a negation so that a NaN rate is refused along with zero and negative ones.
    if (! (sampleRate > 0.0))
        return juce::Result::fail ("No audio runs: choose an audio device in the settings.");
    if (! withMicrophone && numDeviceInputs < 1)
        return juce::Result::fail ("A fit needs the pickup on input 1. The audio device gives no input: "
                                   "switch input 1 on in the audio settings, or choose a device with an input.");
    if (withMicrophone && numDeviceInputs < numInputs)
        return juce::Result::fail ("A capture needs two inputs: the pickup on input 1 and a microphone on input 2. "
                                   "The audio device gives " + inputsText (numDeviceInputs)
                                   + ": switch input 2 on in the audio settings, or choose a device with two inputs.");

    lengthSeconds = std::clamp (seconds, shortestSeconds, longestSeconds);
    // Rounded up, so a take never falls short of its length: 5 s asked at 48000 Hz is held to 10 s
    // and gives 480000 frames.
    const auto frames = static_cast<int> (std::ceil (lengthSeconds * sampleRate));

    // Allocated before the lock and declared outside its block: after the swap these hold the old
    // recordings, which are freed once the lock is released.
    std::vector<float> newPickup (static_cast<size_t> (frames)), newMicrophone (withMicrophone ? static_cast<size_t> (frames) : 0);
    {
        const juce::SpinLock::ScopedLockType guard (memoryLock);
        state = idle;
        std::swap (pickupSamples, newPickup);
        std::swap (microphoneSamples, newMicrophone);
        framesWanted = frames;
        recordsMicrophone = withMicrophone;
        takeSampleRate = sampleRate;
        framesWritten = 0;
        for (auto& count : clippedSamples)
            count = 0;
        // Set last, when the memory, length and counters all belong to the new take, because feed
        // starts writing on this value.
        state = recording;
    }
    return juce::Result::ok();
}

void CaptureTake::cancel()
{
    std::vector<float> oldPickup, oldMicrophone;
    {
        const juce::SpinLock::ScopedLockType guard (memoryLock);
        state = idle;
        std::swap (pickupSamples, oldPickup);
        std::swap (microphoneSamples, oldMicrophone);
        framesWritten = 0;
    }
}

bool CaptureTake::collect (std::vector<float>& pickup, std::vector<float>& microphone, double& sampleRate)
{
    const juce::SpinLock::ScopedLockType guard (memoryLock);
    // An interrupted take is refused here too; it stays in that state until start or cancel.
    if (state.load() != complete)
        return false;
    pickup = std::exchange (pickupSamples, {});
    microphone = std::exchange (microphoneSamples, {});
    sampleRate = takeSampleRate;
    framesWritten = 0;
    state = idle;
    return true;
}

void CaptureTake::interrupt() noexcept
{
    // Only a running take changes state, so a complete one survives a device restart and can still
    // be collected.
    auto expected = static_cast<int> (recording);
    state.compare_exchange_strong (expected, interrupted);
}

double CaptureTake::getProgress() const noexcept
{
    if (getState() == complete)
        return 1.0;
    // With 120000 of 480000 frames written this gives 0.25; the test avoids dividing by zero
    // before the first take.
    return framesWanted > 0 ? static_cast<double> (framesWritten.load()) / framesWanted : 0.0;
}

void CaptureTake::feed (const float* input1, const float* input2, int numSamples) noexcept
{
    const float* inputs[numInputs] = { input1, input2 };
    for (size_t i = 0; i < static_cast<size_t> (numInputs); ++i)
    {
        if (inputs[i] == nullptr)
            continue;
        auto clippedHere = 0;
        const auto peak = peakOf (inputs[i], numSamples, clippedHere);
        if (peak > peaks[i].load())
            peaks[i] = peak;
        if (clippedHere > 0)
        {
            clipped[i] = true;
            // The clipped flag is raised with or without a take, but this count grows only while
            // one records.
            if (state.load() == recording)
                clippedSamples[i] += clippedHere;
        }
    }

    if (state.load() != recording || input1 == nullptr)
        return;

    // The audio thread must not wait, so a block that finds the lock taken is not recorded. The
    // state is read again under the lock because start or cancel may have swapped the memory since
    // the first look.
    const juce::SpinLock::ScopedTryLockType guard (memoryLock);
    if (! guard.isLocked() || state.load() != recording || (recordsMicrophone && input2 == nullptr))
        return;

    const auto written = framesWritten.load();
    // The last block is cut to fit: with 479800 of 480000 frames written, a block of 512 adds only
    // 200.
    const auto count = std::min (numSamples, framesWanted - written);
    std::copy (input1, input1 + count, pickupSamples.data() + written);
    if (recordsMicrophone)
        std::copy (input2, input2 + count, microphoneSamples.data() + written);
    framesWritten = written + count;
    if (written + count >= framesWanted)
        state = complete;
}
