#include "engine/ModelStage.h"
#include "engine/ChannelOps.h"
#include "model/nam/ModelLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

namespace
{
void containModelOutput (double* samples, size_t count) noexcept
{
    constexpr auto limit = static_cast<double> (ChannelOps::sampleLimit);
    for (size_t i = 0; i < count; ++i)
        samples[i] = std::isfinite (samples[i]) ? std::clamp (samples[i], -limit, limit) : 0.0;
}
} // namespace

bool ModelStage::isExistingFile (const juce::String& path)
{
    // Only regular files: a device or a pipe named by a state file could
    // block the loader or feed it endlessly.
    std::error_code error;
    return path.isNotEmpty() && juce::File::isAbsolutePath (path)
           && std::filesystem::is_regular_file (std::filesystem::path (path.toStdString()), error);
}

bool ModelStage::loadModel (const juce::String& path, juce::String& whyNot)
{
    std::unique_ptr<nam::DSP> model;
    try
    {
        nam::ModelFileData data;
        model = nam::loadModelFile (path.toStdString(), data);
    }
    catch (const std::exception& error)
    {
        whyNot = juce::String (error.what()).trimEnd();
        return false;
    }

    if (model == nullptr)
    {
        whyNot = "the loader returned no model";
        return false;
    }

    // The chain hands the model one channel in and one out.
    if (model->getNumInputChannels() != 1 || model->getNumOutputChannels() != 1)
    {
        whyNot = "the model has " + juce::String (model->getNumInputChannels()) + " input and "
                 + juce::String (model->getNumOutputChannels()) + " output channels; only 1 and 1 can be played";
        return false;
    }

    std::unique_ptr<nam::DSP> replaced;
    {
        const juce::SpinLock::ScopedLockType lock (modelLock);
        replaced = std::exchange (pendingModel, std::move (model));
        modelReady = true;
        const std::scoped_lock pathGuard (pathLock);
        modelPath = path;
    }
    return true; // a model that never got played is destroyed here, outside the lock
}

std::unique_ptr<dsp::ImpulseResponse> ModelStage::buildImpulseResponse (const juce::String& path, DeviceSettings::Values settings,
                                                                       juce::String& whyNot) const
{
    try
    {
        auto response = std::make_unique<dsp::ImpulseResponse> (path.toStdString(), settings.sampleRate);
        if (response->getWavState() != dsp::WavLoadResult::Success)
        {
            whyNot = dsp::nameOf (response->getWavState());
            return nullptr;
        }
        if (! response->usable())
        {
            whyNot = "the file holds no samples";
            return nullptr;
        }
        const auto& taps = response->getTaps();
        if (! std::all_of (taps.begin(), taps.end(), [] (float tap) { return std::isfinite (tap); }))
        {
            whyNot = "the response holds samples that are not finite numbers (NaN or infinity)";
            return nullptr;
        }
        response->prepare (1, settings.blockSize);
        return response;
    }
    catch (const std::exception& error)
    {
        whyNot = error.what();
        return nullptr;
    }
}

bool ModelStage::loadImpulseResponse (const juce::String& path, juce::String& whyNot)
{
    return deviceSettings.buildAndPublish (
        modelLock,
        [&] (DeviceSettings::Values settings) { return buildImpulseResponse (path, settings, whyNot); },
        [&] (std::unique_ptr<dsp::ImpulseResponse> response)
        {
            auto replaced = std::exchange (pendingIr, std::move (response));
            irReady = true;
            const std::scoped_lock pathGuard (pathLock);
            irPath = path;
            return replaced;
        },
        whyNot);
}

juce::String ModelStage::getModelPath() const
{
    const std::scoped_lock pathGuard (pathLock);
    return modelPath;
}

juce::String ModelStage::getIrPath() const
{
    const std::scoped_lock pathGuard (pathLock);
    return irPath;
}

void ModelStage::prepare (double newSampleRate, int newBlockSize)
{
    deviceSettings.store (newSampleRate, newBlockSize);

    const auto length = static_cast<size_t> (2 * std::max (newBlockSize, 1));
    modelInput.assign (length, 0.0);
    modelOutput.assign (length, 0.0);

    // No block runs now, but a loader may: the pending slots are taken under the lock.
    juce::String responsePath;
    {
        const juce::SpinLock::ScopedLockType lock (modelLock);
        if (modelReady && pendingModel != nullptr)
        {
            activeModel = std::move (pendingModel);
            modelReady = false;
        }
        if (irReady && pendingIr != nullptr)
        {
            activeIr = std::move (pendingIr);
            irReady = false;
        }
        const std::scoped_lock pathGuard (pathLock);
        responsePath = irPath;
    }

    if (activeModel != nullptr)
    {
        try
        {
            activeModel->reset (newSampleRate, newBlockSize);
        }
        catch (const std::exception&)
        {
            activeModel.reset();
        }
    }

    // The response is rebuilt for the device's rate from its file.
    if (isExistingFile (responsePath))
    {
        juce::String ignored;
        if (auto rebuilt = buildImpulseResponse (responsePath, deviceSettings.load(), ignored))
            activeIr = std::move (rebuilt);
    }
}

void ModelStage::adoptPending() noexcept
{
    // The replaced objects are destroyed, and the new model is reset, here
    // on the audio thread; a model that fails its reset is dropped.
    if (modelReady.load())
    {
        std::unique_ptr<nam::DSP> replaced;
        {
            const juce::SpinLock::ScopedLockType lock (modelLock);
            replaced = std::exchange (activeModel, std::move (pendingModel));
            modelReady = false;
        }
        if (activeModel != nullptr)
        {
            try
            {
                const auto settings = deviceSettings.load();
                activeModel->reset (settings.sampleRate, settings.blockSize);
            }
            catch (...)
            {
                activeModel.reset();
            }
        }
    }

    if (irReady.load())
    {
        std::unique_ptr<dsp::ImpulseResponse> replaced;
        const juce::SpinLock::ScopedLockType lock (modelLock);
        replaced = std::exchange (activeIr, std::move (pendingIr));
        irReady = false;
    }
}

void ModelStage::process (float* channel0, int numSamples) noexcept
{
    if (activeModel == nullptr && activeIr == nullptr)
        return;

    const auto frames = static_cast<size_t> (numSamples);
    try
    {
        // Sized in prepare; only a block longer than announced grows them.
        if (modelInput.size() < frames)
        {
            modelInput.resize (2 * frames, 0.0);
            modelOutput.resize (2 * frames, 0.0);
        }

        for (size_t i = 0; i < frames; ++i)
            modelInput[i] = static_cast<double> (channel0[i]) * modelInputGain;

        const juce::SpinLock::ScopedTryLockType lock (modelLock);
        if (! lock.isLocked() || activeModel == nullptr)
            return;

        const double* inputs[] { modelInput.data() };
        double* outputs[] { modelOutput.data() };
        activeModel->process (inputs, outputs, numSamples);

        // A model may overflow (large weights, a loud input after the x10):
        // the response's history and every stage after this one get only
        // finite, limited samples, so they recover as soon as it does.
        containModelOutput (modelOutput.data(), frames);

        const double* result = modelOutput.data();
        if (activeIr != nullptr)
        {
            const double* modelResult[] { modelOutput.data() };
            if (auto** convolved = activeIr->process (modelResult, 1, numSamples); convolved != nullptr && convolved[0] != nullptr)
                result = convolved[0];
        }

        for (size_t i = 0; i < frames; ++i)
            channel0[i] = static_cast<float> (result[i]) * modelOutputGain;
        ChannelOps::containSamples (channel0, numSamples);
    }
    catch (...)
    {
        // Out of memory growing a buffer: this block keeps the gated input.
    }
}
