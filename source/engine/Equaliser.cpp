#include "engine/Equaliser.h"
#include "engine/ChannelOps.h"

#include <cmath>
#include <limits>

void Equaliser::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    designedSampleRate = 0.0;
    designedGains.fill (std::numeric_limits<float>::quiet_NaN());

    for (auto& band : eqBands)
        band.prepare (spec);
}

void Equaliser::applyTrim (float* samples, int numSamples, float trimDb) noexcept
{
    if (std::abs (trimDb) > ChannelOps::trimThresholdDb)
        juce::FloatVectorOperations::multiply (samples, ChannelOps::decibelsToGain (trimDb), numSamples);
}

void Equaliser::process (float* samples, int numSamples, const Settings& settings) noexcept
{
    applyTrim (samples, numSamples, settings.volumeDb);

    const auto rateChanged = sampleRate != designedSampleRate;
    designedSampleRate = sampleRate;

    for (size_t band = 0; band < eqBands.size(); ++band)
    {
        const auto gain = ChannelOps::decibelsToGain (settings.bandsDb[band]);
        if (rateChanged || ! (gain == designedGains[band]))
        {
            eqBands[band].setDesign (BiquadDesigns::peak (sampleRate, centreFrequenciesHz[band], bandQ, gain));
            designedGains[band] = gain;
        }
        eqBands[band].process (samples, numSamples);
    }

    applyTrim (samples, numSamples, settings.gainDb);
}
