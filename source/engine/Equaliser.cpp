/*
 * Trims the block, runs it in place through the bands in series and trims it again, redesigning a
 * band when its gain changes.
 */
#include "engine/Equaliser.h"
#include "engine/ChannelOps.h"

#include <limits>

void Equaliser::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    designedGains.fill (std::numeric_limits<float>::quiet_NaN());

    for (auto& band : eqBands)
        band.prepare (spec);
}

void Equaliser::process (float* samples, int numSamples, const Settings& settings) noexcept
{
    ChannelOps::applyTrim (samples, numSamples, settings.volumeDb);

    for (size_t band = 0; band < eqBands.size(); ++band)
    {
        const auto gain = ChannelOps::decibelsToGain (settings.bandsDb[band]);
        // NaN equals nothing, so the first block after prepare designs every band.
        if (! (gain == designedGains[band]))
        {
            eqBands[band].setDesign (BiquadDesigns::peak (sampleRate, centreFrequenciesHz[band], bandQ, gain));
            designedGains[band] = gain;
        }
        // Runs at 0 dB too, so the filter's state keeps following the signal.
        eqBands[band].process (samples, numSamples);
    }

    ChannelOps::applyTrim (samples, numSamples, settings.gainDb);
}
