#include "engine/MonoBiquad.h"

void MonoBiquad::prepare (const juce::dsp::ProcessSpec& spec)
{
    // Reserve room for a full coefficient set now, so that assigning designs
    // later on the audio thread never allocates.
    if (filter.state != nullptr)
        filter.state->coefficients.ensureStorageAllocated (8);

    filter.prepare (spec);
    filter.reset();
}

void MonoBiquad::setDesign (const BiquadDesigns::Design& design) noexcept
{
    if (filter.state != nullptr)
        *filter.state = design;
}

void MonoBiquad::process (float* samples, int numSamples) noexcept
{
    float* channels[] = { samples };
    juce::dsp::AudioBlock<float> block (channels, 1, static_cast<size_t> (numSamples));
    filter.process (juce::dsp::ProcessContextReplacing<float> (block));
}
