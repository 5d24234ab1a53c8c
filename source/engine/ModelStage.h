#pragma once

#include "engine/DeviceSettings.h"
#include "model/dsp/ImpulseResponse.h"
#include "model/nam/DSP.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// The neural model and the impulse response after it. Loaders on the
// message thread build new objects into the pending slots; the audio thread
// adopts them at the start of a block. modelLock guards the pending slots,
// so a load never races with an adoption.
class ModelStage
{
public:
    // Message thread. On failure nothing changes and whyNot says why.
    bool loadModel (const juce::String& path, juce::String& whyNot);
    bool loadImpulseResponse (const juce::String& path, juce::String& whyNot);

    juce::String getModelPath() const;
    juce::String getIrPath() const;

    // prepareToPlay: adopts what is pending, resets the model for the new
    // rate and block size, and rebuilds the impulse response from its file
    // at the new rate.
    void prepare (double sampleRate, int blockSize);

    // Audio thread, first thing in a block.
    void adoptPending() noexcept;

    // Audio thread: channel 0 through the model (x10 in, x3 out) and then
    // the impulse response. Without a model nothing happens, and the block
    // is skipped when a loader holds the lock.
    void process (float* channel0, int numSamples) noexcept;

    bool hasActiveModel() const noexcept { return activeModel != nullptr; }
    bool hasActiveIr() const noexcept { return activeIr != nullptr; }
    const nam::DSP* getActiveModel() const noexcept { return activeModel.get(); }

    // An absolute path naming an existing regular file.
    static bool isExistingFile (const juce::String& path);

    // Fixed gains around the model, part of the sound: +20 dB into it, x3 out.
    static constexpr double modelInputGain = 10.0;
    static constexpr float modelOutputGain = 3.0f;

private:
    // A response for the settings' rate, its buffers sized for their block size.
    std::unique_ptr<dsp::ImpulseResponse> buildImpulseResponse (const juce::String& path, DeviceSettings::Values settings,
                                                                juce::String& whyNot) const;

    std::unique_ptr<nam::DSP> activeModel, pendingModel;
    std::unique_ptr<dsp::ImpulseResponse> activeIr, pendingIr;
    juce::String modelPath, irPath;

    std::vector<double> modelInput, modelOutput;

    // modelLock is the one lock the audio thread tries; the paths have
    // their own, so saving the state never makes a block miss the model.
    // A loader takes pathLock inside modelLock, never the other way round.
    mutable juce::SpinLock modelLock;
    mutable std::mutex pathLock;
    std::atomic<bool> modelReady { false }, irReady { false };

    // Written by prepare, read by the loaders on the message thread.
    DeviceSettings deviceSettings;
};
