#include "engine/VirtualCapo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void VirtualCapo::prepare (double sampleRate, int maximumBlockSize, bool quality)
{
    capoShifter.prepareCapo (sampleRate);
    qualityShifter.prepare (sampleRate, maximumBlockSize);
    wantsQuality = quality && qualityShifter.isPrepared();
    qualityInput.assign (static_cast<size_t> (std::max (maximumBlockSize, 64)), 0.0f);
    shareStep = sampleRate > 0.0 ? static_cast<float> (1.0 / (fadeSeconds * sampleRate)) : 1.0f;

    qualityShare = wantsQuality ? 1.0f : 0.0f;
    warmUpLeft = 0;
}

bool VirtualCapo::isSteady() const noexcept
{
    return warmUpLeft == 0 && qualityShare == (wantsQuality ? 1.0f : 0.0f);
}

void VirtualCapo::startTransition (bool quality) noexcept
{
    wantsQuality = quality;

    // Not heard at all: the quality shifter starts again from silence and
    // joins once it delivers.
    if (quality && qualityShare == 0.0f)
    {
        qualityShifter.reset();
        warmUpLeft = qualityShifter.latencySamples();
    }
    if (! quality)
        warmUpLeft = 0;
}

void VirtualCapo::process (float* samples, int numSamples, int capoSemitones, bool quality) noexcept
{
    // At a rate the quality shifter does not run at, the time-domain one plays.
    quality = quality && qualityShifter.isPrepared();
    if (quality != wantsQuality)
        startTransition (quality);

    if (isSteady())
    {
        timeDomainShift = capoSemitones;
        if (wantsQuality)
        {
            capoShifter.listen (samples, numSamples);
            qualityShifter.process (samples, numSamples, capoSemitones);
        }
        else
        {
            capoShifter.process (samples, numSamples, capoSemitones);
        }
        return;
    }

    const auto chunk = static_cast<int> (qualityInput.size());
    for (int done = 0; done < numSamples; done += chunk)
        crossfade (samples + done, std::min (chunk, numSamples - done), capoSemitones);
}

void VirtualCapo::crossfade (float* samples, int numSamples, int capoSemitones) noexcept
{
    // Fading out, the time-domain shifter keeps the shift it played: a new
    // one would start it from its stale sweep. Fading in, it takes the new.
    if (! wantsQuality)
        timeDomainShift = capoSemitones;
    std::copy (samples, samples + numSamples, qualityInput.begin());
    capoShifter.process (samples, numSamples, timeDomainShift);
    qualityShifter.process (qualityInput.data(), numSamples, capoSemitones);

    const auto target = wantsQuality ? 1.0f : 0.0f;
    for (int i = 0; i < numSamples; ++i)
    {
        if (warmUpLeft > 0)
            --warmUpLeft;
        else if (qualityShare < target)
            qualityShare = std::min (target, qualityShare + shareStep);
        else if (qualityShare > target)
            qualityShare = std::max (target, qualityShare - shareStep);

        // Equal power: the two shifters' outputs are not in step.
        const auto angle = 0.5f * std::numbers::pi_v<float> * qualityShare;
        samples[i] = std::cos (angle) * samples[i] + std::sin (angle) * qualityInput[static_cast<size_t> (i)];
    }
}
