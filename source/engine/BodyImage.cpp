#include "engine/BodyImage.h"
#include "engine/GuitarLoudness.h"
#include "engine/ModelStage.h"
#include "model/dsp/ImpulseResponse.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// Up to maxFrames samples at a time, so that a longer block needs no more scratch.
template <typename Piece>
void inPieces (int numSamples, int maxFrames, Piece&& piece)
{
    for (int start = 0; start < numSamples; start += maxFrames)
        piece (start, std::min (maxFrames, numSamples - start));
}
} // namespace

void BodyImage::setBuiltInPath (const juce::String& path)
{
    const std::scoped_lock guard (pathLock);
    builtInPath = path;
}

juce::String BodyImage::getImagePath() const
{
    const std::scoped_lock guard (pathLock);
    return imagePath;
}

juce::String BodyImage::fileFor (const juce::String& path) const
{
    if (path.isNotEmpty())
        return path;
    const std::scoped_lock guard (pathLock);
    return builtInPath;
}

std::unique_ptr<BodyImage::Prepared> BodyImage::build (const juce::String& file, DeviceSettings::Values settings,
                                                       juce::String& whyNot) const
{
    const auto rate = settings.sampleRate;
    if (! ModelStage::isExistingFile (file))
    {
        if (file.isEmpty())
            whyNot = "there is no built-in image";
        else if (juce::File::isAbsolutePath (file) && juce::File (file).exists())
            whyNot = "not a regular file (a folder, a pipe or a device): " + file;
        else
            whyNot = "the file does not exist: " + file;
        return nullptr;
    }

    try
    {
        // Read and resampled as an impulse response is; its fixed gain does
        // not matter, the loudness is set below.
        const dsp::ImpulseResponse reader (file.toStdString(), rate);
        if (reader.getWavState() != dsp::WavLoadResult::Success)
        {
            whyNot = dsp::nameOf (reader.getWavState());
            return nullptr;
        }

        const auto& reversed = reader.getTaps();
        const auto longest = static_cast<size_t> (std::ceil (longestImageSeconds * rate));
        std::vector<float> response (reversed.rbegin(), reversed.rend());
        response.resize (std::min (response.size(), longest));
        if (response.empty())
        {
            whyNot = "the file holds no samples";
            return nullptr;
        }
        if (! std::all_of (response.begin(), response.end(), [] (float x) { return std::isfinite (x); }))
        {
            whyNot = "the image holds samples that are not finite numbers (NaN or infinity)";
            return nullptr;
        }

        const auto power = GuitarLoudness::powerGain (response, rate);
        if (! (power > 1.0e-12) || ! std::isfinite (power))
        {
            whyNot = "the image is silent across the guitar's range";
            return nullptr;
        }

        auto prepared = std::make_unique<Prepared>();
        prepared->loudnessGain = static_cast<float> (1.0 / std::sqrt (power));
        prepared->convolver.setResponse (response.data(), response.size(), settings.blockSize);
        return prepared;
    }
    catch (const std::exception& error)
    {
        whyNot = error.what();
        return nullptr;
    }
}

bool BodyImage::loadImage (const juce::String& path, juce::String& whyNot)
{
    const auto file = fileFor (path);
    return deviceSettings.buildAndPublish (
        pendingLock,
        [&] (DeviceSettings::Values settings) { return build (file, settings, whyNot); },
        [&] (std::unique_ptr<Prepared> image)
        {
            auto replaced = std::exchange (pending, std::move (image));
            pendingReady = true;
            const std::scoped_lock guard (pathLock);
            imagePath = path;
            return replaced;
        },
        whyNot);
}

void BodyImage::prepare (double newSampleRate, int newBlockSize)
{
    deviceSettings.store (newSampleRate, newBlockSize);

    const auto frames = static_cast<size_t> (std::max (newBlockSize, 1));
    wet.assign (frames, 0.0f);

    juce::String path;
    {
        const juce::SpinLock::ScopedLockType lock (pendingLock);
        if (pendingReady && pending != nullptr)
        {
            active = std::move (pending);
            pendingReady = false;
        }
        const std::scoped_lock guard (pathLock);
        path = imagePath;
    }

    juce::String ignored;
    if (auto rebuilt = build (fileFor (path), deviceSettings.load(), ignored))
        active = std::move (rebuilt);
    else if (active != nullptr)
        active->convolver.reset();
}

void BodyImage::adoptPending() noexcept
{
    if (! pendingReady.load())
        return;

    // The replaced image is freed here, as the model stage frees its own.
    std::unique_ptr<Prepared> replaced;
    const juce::SpinLock::ScopedTryLockType lock (pendingLock);
    if (! lock.isLocked())
        return;
    replaced = std::exchange (active, std::move (pending));
    pendingReady = false;
}

void BodyImage::process (float* channel0, int numSamples, float mixPercent) noexcept
{
    if (! (mixPercent > 0.0f) || active == nullptr || wet.empty())
        return;

    const auto mix = std::min (mixPercent, 100.0f) / 100.0f;
    const auto wetGain = mix * active->loudnessGain;
    const auto dryGain = 1.0f - mix;
    inPieces (numSamples, static_cast<int> (wet.size()), [&] (int start, int count)
    {
        auto* samples = channel0 + start;
        active->convolver.process (samples, wet.data(), count);
        for (int i = 0; i < count; ++i)
            samples[i] = dryGain * samples[i] + wetGain * wet[static_cast<size_t> (i)];
    });
}
