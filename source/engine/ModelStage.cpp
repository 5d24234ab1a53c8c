/*
 * Plays channel 0 through a neural model and then an impulse response, either of which can be
 * swapped while audio runs. Both model loaders meet in one private loadModel, which builds and
 * resets the model on the message thread, then offers it to the hand-off that adoptPending empties
 * at the start of a block. prepare has to run before process, as it sizes the work buffers and
 * resets the current model. skip and process share the interrupted flag, so that a model never
 * continues from audio heard before a gap.
 */
#include "engine/ModelStage.h"
#include "engine/ChannelOps.h"
#include "model/dsp/ImpulseResponse.h"
#include "model/nam/ModelLoader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace
{
// NaN needs its own test because std::clamp would let it through. NaN and infinities become 0,
// while a finite sample of twice the limit comes out at the limit.
void containModelOutput (double* samples, size_t count) noexcept
{
    constexpr auto limit = static_cast<double> (ChannelOps::sampleLimit);
    for (size_t i = 0; i < count; ++i)
        samples[i] = std::isfinite (samples[i]) ? std::clamp (samples[i], -limit, limit) : 0.0;
}

using ModelReader = std::function<std::unique_ptr<nam::DSP> (nam::ModelFileData&)>;

// A model read (from its file or from memory) and reset for the settings,
// or null (whyNot set).
std::unique_ptr<nam::DSP> readModel (const ModelReader& read, DeviceSettings::Values settings, juce::String& whyNot)
{
    std::unique_ptr<nam::DSP> model;
    try
    {
        nam::ModelFileData data;
        model = read (data);
        if (model == nullptr)
        {
            whyNot = "the loader returned no model";
            return nullptr;
        }

        // The chain hands the model one channel in and one out.
        if (model->getNumInputChannels() != 1 || model->getNumOutputChannels() != 1)
        {
            whyNot = "the model has " + juce::String (model->getNumInputChannels()) + " input and "
                     + juce::String (model->getNumOutputChannels()) + " output channels; only 1 and 1 can be played";
            return nullptr;
        }

        // Resetting inside the try turns a model that cannot run at these settings into a failed
        // load, so it is never offered.
        model->reset (settings.sampleRate, settings.blockSize);
        return model;
    }
    catch (const std::exception& error)
    {
        whyNot = juce::String (error.what()).trimEnd();
        return nullptr;
    }
}
} // namespace

ModelStage::ModelStage()
    : impulseResponse (&ModelStage::design)
{
}

bool ModelStage::loadModel (const juce::String& path, juce::String& whyNot)
{
    return loadModel (path, [&path] (nam::ModelFileData& data) { return nam::loadModelFile (path.toStdString(), data); },
                      whyNot);
}

bool ModelStage::loadModel (const juce::String& path, const char* json, size_t numBytes, juce::String& whyNot)
{
    // The end pointer bounds the text, so it needs no terminating null. Malformed JSON throws
    // here, and readModel turns that into whyNot.
    return loadModel (path, [json, numBytes] (nam::ModelFileData& data)
                      { return nam::loadModelJson (nlohmann::json::parse (json, json + numBytes), data); },
                      whyNot);
}

bool ModelStage::loadModel (const juce::String& path, const ModelReader& read, juce::String& whyNot)
{
    // offer requires model.lock() to be held, so the lock goes along with it. The models it
    // replaces are returned rather than destroyed inside the offer.
    const auto published = deviceSettings.buildAndPublish (
        model.lock(),
        [&] (DeviceSettings::Values settings) { return readModel (read, settings, whyNot); },
        [&] (std::unique_ptr<nam::DSP> loaded) { return model.offer (std::move (loaded)); },
        whyNot);
    if (! published)
        return false;

    // The path changes only after a successful publish, so a failed load leaves the old one
    // showing.
    const std::scoped_lock guard (pathLock);
    modelPath = path;
    return true;
}

void ModelStage::clearModel()
{
    // Declared outside the inner scope so that the old models are destroyed after the spin lock is
    // released; while it is held, the audio thread cannot adopt.
    HandOff<nam::DSP>::Replaced replaced;
    {
        const juce::SpinLock::ScopedLockType guard (model.lock());
        replaced = model.offer (nullptr);
    }
    const std::scoped_lock guard (pathLock);
    modelPath.clear();
}

bool ModelStage::design (const ResponseFile& file, double sampleRate, ConvolutionSlot::Design& designed,
                         juce::String& whyNot)
{
    const dsp::ImpulseResponse response (file.samples, file.sampleRate, sampleRate);
    if (! response.usable())
    {
        whyNot = "the file holds no samples";
        return false;
    }

    // The taps are stored last first; copying them backwards restores natural order, so c, b, a
    // becomes a, b, c.
    const auto& reversed = response.getTaps();
    designed.taps.assign (reversed.rbegin(), reversed.rend());
    designed.gain = 1.0f;
    return true;
}

bool ModelStage::loadImpulseResponse (const juce::String& path, juce::String& whyNot)
{
    return impulseResponse.load (path, path, whyNot);
}

juce::String ModelStage::getModelPath() const
{
    const std::scoped_lock guard (pathLock);
    return modelPath;
}

// No block may run meanwhile, since settle and replaceCurrent change pointers that the audio
// thread otherwise owns.
void ModelStage::prepare (double newSampleRate, int newBlockSize)
{
    deviceSettings.store (newSampleRate, newBlockSize);

    // Twice the announced block, and at least 2: a block size of 512 gives 1024 samples, 0 gives
    // 2.
    const auto length = static_cast<size_t> (2 * std::max (newBlockSize, 1));
    modelInput.assign (length, 0.0);
    modelOutput.assign (length, 0.0);
    modelResult.assign (length, 0.0f);
    interrupted = false;

    // A fade length of 0 means later model swaps happen at once, without a crossfade. A model
    // still pending is adopted here and so gets the reset below.
    model.settle (0);
    if (auto* active = model.current())
    {
        try
        {
            active->reset (newSampleRate, newBlockSize);
        }
        catch (const std::exception&)
        {
            // A model that cannot be reset is dropped and freed here; process then leaves the
            // channel untouched.
            model.replaceCurrent (nullptr);
        }
    }

    impulseResponse.prepare (newSampleRate, newBlockSize);
}

void ModelStage::adoptPending() noexcept
{
    model.adopt();
    impulseResponse.adoptPending();
}

void ModelStage::skip (int numSamples) noexcept
{
    // Only a flag is set, so a run of skipped blocks costs a single clearHistory when process next
    // has a model.
    interrupted = true;
    impulseResponse.skip (numSamples);
}

void ModelStage::process (float* channel0, int numSamples) noexcept
{
    auto* active = model.current();
    if (active == nullptr)
    {
        // The response is only heard after a model.
        impulseResponse.skip (numSamples);
        return;
    }

    if (interrupted)
    {
        active->clearHistory();
        interrupted = false;
    }

    const auto frames = static_cast<size_t> (numSamples);
    try
    {
        // Sized in prepare; only a block longer than announced grows them.
        if (modelInput.size() < frames)
        {
            modelInput.resize (2 * frames, 0.0);
            modelOutput.resize (2 * frames, 0.0);
            modelResult.resize (2 * frames, 0.0f);
        }

        for (size_t i = 0; i < frames; ++i)
            modelInput[i] = static_cast<double> (channel0[i]) * modelInputGain;

        const double* inputs[] { modelInput.data() };
        double* outputs[] { modelOutput.data() };
        active->process (inputs, outputs, numSamples);

        // A model may overflow (large weights, a loud input after the x10):
        // the response's history and every stage after this one get only
        // finite, limited samples, so they recover as soon as it does.
        containModelOutput (modelOutput.data(), frames);

        for (size_t i = 0; i < frames; ++i)
            modelResult[i] = static_cast<float> (modelOutput[i]);
        impulseResponse.process (modelResult.data(), modelResult.data(), numSamples);

        // channel0 is first written here, so anything thrown earlier leaves the block's input
        // intact.
        for (size_t i = 0; i < frames; ++i)
            channel0[i] = modelResult[i] * modelOutputGain;
        // The x3 gain can lift a sample at the limit to three times it, hence a second
        // containment.
        ChannelOps::containSamples (channel0, numSamples);
    }
    catch (...)
    {
        // Out of memory growing a buffer: this block keeps the gated input.
    }
}
