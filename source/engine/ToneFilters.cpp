/*
 * Shapes the tone by running a mono block in place through three filters in series. prepare comes
 * first, then update sets the designs that process uses until the next update.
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

void ToneFilters::update (double sampleRate, float body, float brilliance) noexcept
{
    using namespace BiquadDesigns;
    // A body of 0.5 gives 8 dB, a gain of about 2.51.
    bodyFilter.setDesign (peak (sampleRate, bodyHz, toneQ, ChannelOps::decibelsToGain (controlGainDb (body))));
    // 10 to the power -0.5 is about 0.316, the fixed -10 dB.
    midFilter.setDesign (peak (sampleRate, midHz, toneQ, std::pow (10.0f, -0.5f)));
    brillianceShelf.setDesign (highShelf (sampleRate, shelfHz, toneQ,
                                          ChannelOps::decibelsToGain (controlGainDb (brilliance))));
}

void ToneFilters::process (float* samples, int numSamples) noexcept
{
    bodyFilter.process (samples, numSamples);
    midFilter.process (samples, numSamples);
    brillianceShelf.process (samples, numSamples);
}
