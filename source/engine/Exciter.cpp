/*
 * Adds saturated treble to the block, filtering a scratch copy so that the dry samples stay
 * intact.
 */
#include "engine/Exciter.h"

#include <algorithm>
#include <cmath>

void Exciter::prepare (const juce::dsp::ProcessSpec& spec)
{
    exciterHighPass.prepare (spec);
    exciterScratch.assign (spec.maximumBlockSize, 0.0f);
}

void Exciter::updateHighPass (double sampleRate) noexcept
{
    // Not done in prepare, so a new sample rate needs this call as well.
    exciterHighPass.setDesign (BiquadDesigns::highPass (sampleRate, 7500.0f, 0.707f));
}

void Exciter::process (float* samples, int numSamples, float brilliance) noexcept
{
    const auto length = static_cast<size_t> (numSamples);
    if (exciterScratch.size() < length)
        exciterScratch.resize (2 * length, 0.0f); // only for a block longer than prepared

    std::copy_n (samples, length, exciterScratch.begin());
    exciterHighPass.process (exciterScratch.data(), numSamples);

    const auto amount = 0.2f * brilliance;
    const auto drive = 3.0f * brilliance + 1.0f;
    // Brilliance below 0.005 adds nothing, but the high-pass has already run, so its state stays
    // current.
    if (amount <= 0.001f)
        return;

    for (size_t i = 0; i < length; ++i)
        samples[i] += amount * std::tanh (drive * exciterScratch[i]);
}
