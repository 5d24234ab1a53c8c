/*
 * Turns the two controls into three biquad designs and runs a mono buffer through the filters in
 * place, each taking the output of the one before. The array's order ties designs to update: index
 * 0 is the body, 1 the mid, 2 the shelf, so a change in one needs the same change in the other.
 */
#include "engine/ToneFilters.h"
#include "engine/ChannelOps.h"

#include <cmath>

namespace
{
constexpr float bodyHz = 180.0f;
constexpr float midHz = 800.0f;
constexpr float shelfHz = 5000.0f;
constexpr float toneQ = 0.5f;
} // namespace

void ToneFilters::prepare (const juce::dsp::ProcessSpec& spec)
{
    bodyFilter.prepare (spec);
    midFilter.prepare (spec);
    brillianceShelf.prepare (spec);
}

std::array<BiquadDesigns::Design, 3> ToneFilters::designs (double sampleRate, float body, float brilliance) noexcept
{
    using namespace BiquadDesigns;
    // A body of 0.5 gives 8 dB, a gain of about 2.51.
    return { peak (sampleRate, bodyHz, toneQ, ChannelOps::decibelsToGain (controlGainDb (body))),
             peak (sampleRate, midHz, toneQ, std::pow (10.0f, -0.5f)),
             highShelf (sampleRate, shelfHz, toneQ, ChannelOps::decibelsToGain (controlGainDb (brilliance))) };
}

void ToneFilters::update (double sampleRate, float body, float brilliance) noexcept
{
    const auto sets = designs (sampleRate, body, brilliance);
    bodyFilter.setDesign (sets[0]);
    midFilter.setDesign (sets[1]);
    brillianceShelf.setDesign (sets[2]);
}

void ToneFilters::process (float* samples, int numSamples) noexcept
{
    bodyFilter.process (samples, numSamples);
    midFilter.process (samples, numSamples);
    brillianceShelf.process (samples, numSamples);
}
