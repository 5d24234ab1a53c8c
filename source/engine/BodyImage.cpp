#include "engine/BodyImage.h"
#include "engine/BodyImageDesigns.h"
#include "engine/ToneFilters.h"
#include "dsp/GuitarLoudness.h"
#include "dsp/ImageResampler.h"

#include <algorithm>
#include <cmath>

// Half a partition apart from the impulse response's, which plays in the
// same blocks. The designs come from those every body image of the process
// shares.
BodyImage::BodyImage()
    : slot ([designs = juce::SharedResourcePointer<BodyImageDesigns>()] (const ResponseFile& file, double sampleRate,
                                                                         ConvolutionSlot::Design& designed,
                                                                         juce::String& whyNot)
            { return designs->design (file, sampleRate, designed, whyNot); },
            dsp::PartitionedConvolver::tailPartition / 2,
            [designs = juce::SharedResourcePointer<BodyImageDesigns>()] (const ResponseFile& file, double sampleRate,
                                                                         ConvolutionSlot::Design& designed,
                                                                         juce::String& whyNot)
            { return designs->check (file, sampleRate, designed, whyNot); })
{
}

void BodyImage::setBuiltInImages (std::shared_ptr<const ResponseFile> steel, std::shared_ptr<const ResponseFile> nylon)
{
    const std::scoped_lock guard (builtInLock);
    builtInSteel = std::move (steel);
    builtInNylon = std::move (nylon);
}

bool BodyImage::loadImage (const juce::String& path, juce::String& whyNot)
{
    if (! isBuiltIn (path))
        return slot.load (path, path, whyNot);

    // The pointer is copied under the lock and the lock released before slot.load, so
    // setBuiltInImages does not wait for a load.
    std::shared_ptr<const ResponseFile> builtIn;
    {
        const std::scoped_lock guard (builtInLock);
        builtIn = path.isEmpty() ? builtInSteel : builtInNylon;
    }
    if (builtIn == nullptr)
    {
        whyNot = "there is no built-in image";
        return false;
    }
    return slot.load (path, std::move (builtIn), whyNot);
}

bool BodyImage::design (const ResponseFile& file, double sampleRate, ConvolutionSlot::Design& designed,
                        juce::String& whyNot)
{
    return designImage (file, sampleRate, true, designed, whyNot);
}

bool BodyImage::check (const ResponseFile& file, double sampleRate, ConvolutionSlot::Design& designed,
                       juce::String& whyNot)
{
    return designImage (file, sampleRate, false, designed, whyNot);
}

bool BodyImage::designImage (const ResponseFile& file, double sampleRate, bool withMixLevels,
                             ConvolutionSlot::Design& designed, juce::String& whyNot)
{
    const auto longest = static_cast<size_t> (std::ceil (longestImageSeconds * sampleRate));
    auto taps = dsp::imageForRate (file.samples, file.sampleRate, sampleRate, longest);
    if (taps.empty())
    {
        whyNot = "the file holds no samples";
        return false;
    }

    GuitarLoudness::Meter loudness (taps.size(), sampleRate);
    const auto power = loudness.powerGain (taps);
    if (! (power > 1.0e-12) || ! std::isfinite (power))
    {
        whyNot = "the image is silent across the guitar's range";
        return false;
    }
    const auto gain = 1.0 / std::sqrt (power);

    // Dry and a minimum-phase image add coherently, so a mix in between is
    // not simply as loud as its ends: measure each and correct it. At 0 %
    // only the dry signal plays, which needs no correction.
    designed.mixLevels.assign (1, 1.0f);
    for (int step = 1; withMixLevels && step <= mixLevelSteps; ++step)
    {
        const auto m = static_cast<double> (step) / mixLevelSteps;
        const auto mixedPower = loudness.powerGainMixed (1.0 - m, m * gain);
        designed.mixLevels.push_back (mixedPower > 1.0e-12 ? static_cast<float> (1.0 / std::sqrt (mixedPower)) : 1.0f);
    }

    designed.gain = static_cast<float> (gain);
    designed.taps = std::move (taps);
    return true;
}

void BodyImage::prepare (double sampleRate, int blockSize)
{
    slot.prepare (sampleRate, blockSize);
    wet.assign (static_cast<size_t> (std::max (blockSize, 1)), 0.0f);
    mix.reset (sampleRate, mixRampSeconds);
    mixFollowsAtOnce = true;
    // The tone section comes after the image and scoops the mids hard, so
    // the loudness that matters is the one heard through it: at its middle
    // settings (the defaults), as the image's own level was designed for.
    constexpr float middleSetting = 0.5f;
    loudnessMatch.prepare (sampleRate, ToneFilters::designs (sampleRate, middleSetting, middleSetting));
    imageHeard = nullptr;
    crossfadeSamples = static_cast<int> (std::ceil (ConvolutionSlot::crossfadeSeconds * sampleRate));
}

float BodyImage::levelCorrection (const std::vector<float>& levels, float m) noexcept
{
    if (levels.size() < 2)
        return 1.0f;
    const auto position = std::clamp (m, 0.0f, 1.0f) * static_cast<float> (levels.size() - 1);
    // Capped so that below + 1 stays a valid index: with 11 levels, m = 1 gives position 10, below
    // 9 and fraction 1, while m = 0.25 lands halfway between entries 2 and 3.
    const auto below = std::min (static_cast<size_t> (position), levels.size() - 2);
    const auto fraction = position - static_cast<float> (below);
    return levels[below] + fraction * (levels[below + 1] - levels[below]);
}

void BodyImage::process (float* channel0, int numSamples, float mixPercent) noexcept
{
    const auto target = std::isfinite (mixPercent) ? std::clamp (mixPercent, 0.0f, 100.0f) / 100.0f : 0.0f;
    if (mixFollowsAtOnce)
    {
        // The first block after a prepare starts where the parameter stands.
        mix.setCurrentAndTargetValue (target);
        mixFollowsAtOnce = false;
    }
    mix.setTargetValue (target);

    const auto* image = slot.current();
    if (wet.empty() || image == nullptr)
    {
        skip (numSamples);
        return;
    }

    // At 0 % the image still listens, so that turning it up plays what it
    // heard just now, never what it heard before a gap and never from
    // silence; the samples stay exactly as they are.
    if (! mix.isSmoothing() && ! (mix.getCurrentValue() > 0.0f))
    {
        slot.listen (channel0, numSamples);
        loudnessMatch.interrupt();
        return;
    }

    // A new image learns its own trim once it plays alone: the slot holds
    // it back for its own length (so it has heard enough) and then
    // crossfades it in.
    if (image != imageHeard)
    {
        imageHeard = image;
        loudnessMatch.holdThenStartAfresh (image->length + crossfadeSamples);
    }

    const auto& levels = image->mixLevels;
    const auto piece = static_cast<int> (wet.size());
    for (int start = 0; start < numSamples; start += piece)
    {
        const auto count = std::min (piece, numSamples - start);
        auto* samples = channel0 + start;
        slot.process (samples, wet.data(), count);
        for (int i = 0; i < count; ++i)
        {
            const auto m = mix.getNextValue();
            const auto dry = samples[i];
            const auto wetSample = wet[static_cast<size_t> (i)];
            const auto trimmedWet = loudnessMatch.next (dry, wetSample) * wetSample;
            samples[i] = levelCorrection (levels, m) * (dry + m * (trimmedWet - dry));
        }
    }
}

void BodyImage::skip (int numSamples) noexcept
{
    slot.skip (numSamples);
    mix.skip (numSamples);
    loudnessMatch.interrupt();
}
