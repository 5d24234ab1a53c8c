#pragma once

#include "engine/ConvolutionSlot.h"
#include "engine/DeviceSettings.h"
#include "engine/HandOff.h"
#include "model/nam/DSP.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace nam
{
struct ModelFileData;
}

// The neural model and the impulse response after it. Loaders on the
// message thread build new objects, ready for the device's rate and block
// size, and hand them to the audio thread, which adopts them at the start
// of a block (the response with a crossfade) and hands the old ones back to
// be freed on the message thread.
class ModelStage
{
public:
    ModelStage();

    // Message thread. On failure nothing changes and whyNot says why.
    bool loadModel (const juce::String& path, juce::String& whyNot);
    // From a model file's text held in memory (the built-in model), shown as path.
    bool loadModel (const juce::String& path, const char* json, size_t numBytes, juce::String& whyNot);
    bool loadImpulseResponse (const juce::String& path, juce::String& whyNot);
    // From samples kept in memory (a saved state's copy of a file that may be gone).
    bool loadImpulseResponse (const juce::String& path, std::shared_ptr<const ResponseFile> samples, juce::String& whyNot)
    {
        return impulseResponse.load (path, std::move (samples), whyNot);
    }
    std::shared_ptr<const ResponseFile> getIrFile() const { return impulseResponse.getFile(); }
    // Message thread: no model, or no response, from the next block on.
    void clearModel();
    void clearImpulseResponse() { impulseResponse.clear(); }

    juce::String getModelPath() const;
    juce::String getIrPath() const { return impulseResponse.getPath(); }

    // prepareToPlay: adopts what is pending, resets the model for the new
    // rate and block size, and rebuilds the impulse response at the new rate
    // from its samples.
    void prepare (double sampleRate, int blockSize);

    // Audio thread, first thing in a block.
    void adoptPending() noexcept;

    // Audio thread: channel 0 through the model (x10 in, x3 out) and then
    // the impulse response. Without a model nothing happens.
    void process (float* channel0, int numSamples) noexcept;

    // Audio thread: the chain skipped the stage for this block; the model
    // and the response start again from silence.
    void skip (int numSamples) noexcept;

    bool hasActiveModel() const noexcept { return model.current() != nullptr; }
    bool hasActiveIr() const noexcept { return impulseResponse.current() != nullptr; }

    // The impulse response at a rate, as dsp::ImpulseResponse makes it.
    static bool design (const ResponseFile& file, double sampleRate, ConvolutionSlot::Design& designed,
                        juce::String& whyNot);

    // Fixed gains around the model, part of the sound: +20 dB into it, x3 out.
    static constexpr double modelInputGain = 10.0;
    static constexpr float modelOutputGain = 3.0f;

private:
    using ModelReader = std::function<std::unique_ptr<nam::DSP> (nam::ModelFileData&)>;
    bool loadModel (const juce::String& path, const ModelReader& read, juce::String& whyNot);

    HandOff<nam::DSP> model;
    ConvolutionSlot impulseResponse;

    mutable std::mutex pathLock;
    juce::String modelPath;

    std::vector<double> modelInput, modelOutput;
    std::vector<float> modelResult;
    bool interrupted = false;

    // Written by prepare, read by the model loader on the message thread.
    DeviceSettings deviceSettings;
};
