/*
 * Runs the guitar signal through the effect stages, one block at a time. prepare has to come
 * first, since it gives the stages their sample rate and block size. For each block, process reads
 * the gains, refreshes the tone filters if a knob moved, and takes either the full chain or the
 * pass-through path. Both paths work on channel 0 and copy it to the other outputs near the end.
 */
#include "engine/AcousticChain.h"
#include "engine/ChainParameters.h"
#include "engine/ChannelOps.h"

AcousticChain::AcousticChain (const ChainParameters& parametersToRead) : chainParameters (parametersToRead) {}

void AcousticChain::prepare (double newSampleRate, int maximumBlockSize, int numOutputChannels)
{
    sampleRate = newSampleRate;
    modelStage.prepare (sampleRate, maximumBlockSize);
    bodyImage.prepare (sampleRate, maximumBlockSize);

    // At least one channel is declared, so the stages are never prepared for zero.
    const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (maximumBlockSize),
                                        static_cast<juce::uint32> (juce::jmax (1, numOutputChannels)) };

    attackShaper.prepare (sampleRate);
    noiseGate.prepare (sampleRate);
    exciter.prepare (spec);
    toneFilters.prepare (spec);
    equaliser.prepare (spec);
    compressorStage.prepare (spec);
    doubler.prepare (spec);
    // A new sample rate needs new coefficients even when the knobs stand still; refreshToneFilters
    // compares only the knobs and would skip them.
    updateToneFilters (chainParameters.bodyAmount(), chainParameters.brillianceAmount());
    reverbStage.prepare (sampleRate);
}

// process does not call this itself, so its caller decides when the two stages switch over.
void AcousticChain::adoptPending() noexcept
{
    modelStage.adoptPending();
    bodyImage.adoptPending();
}

void AcousticChain::process (juce::AudioBuffer<float>& buffer, int numOutputChannels, int numSamples) noexcept
{
    const auto inGain = ChannelOps::decibelsToGain (chainParameters.inputGainDb());
    const auto outGain = ChannelOps::decibelsToGain (chainParameters.outputGainDb());
    refreshToneFilters();

    // `bypass` is named backwards: true engages the acoustic chain (the
    // "Acoustic" footswitch is on), false passes the guitar through.
    if (chainParameters.chainEngaged())
        runAcousticChain (buffer, numOutputChannels, numSamples, inGain, outGain);
    else
        runPassThroughPath (buffer, numOutputChannels, numSamples, inGain, outGain);
}

void AcousticChain::runPassThroughPath (juce::AudioBuffer<float>& buffer, int numOutputChannels,
                                        int numSamples, float inGain, float outGain) noexcept
{
    // Only the gains: the global output trim belongs to the acoustic chain.
    // The stages that keep a history hear nothing meanwhile.
    modelStage.skip (numSamples);
    bodyImage.skip (numSamples);
    // Gains multiply where decibels add, so +6 dB in and -6 dB out cancel to a factor of 1.
    ChannelOps::multiplyChannel (buffer, 0, numSamples, inGain * outGain);
    ChannelOps::copyFirstToOtherOutputs (buffer, numOutputChannels, numSamples);
}

void AcousticChain::runAcousticChain (juce::AudioBuffer<float>& buffer, int numOutputChannels,
                                      int numSamples, float inGain, float outGain) noexcept
{
    // Applied before the gate, so the gate's threshold is compared with the level after the input
    // gain.
    ChannelOps::multiplyChannel (buffer, 0, numSamples, inGain);
    auto* channel0 = buffer.getWritePointer (0);

    noiseGate.process (channel0, numSamples, chainParameters.gateThresholdDb());
    modelStage.process (channel0, numSamples);
    bodyImage.process (channel0, numSamples, chainParameters.bodyMixPercent());
    // At or near zero the stage is left out for the block.
    if (const auto attack = chainParameters.attackAmount(); attack > 0.001f)
        attackShaper.shapeAttack (channel0, numSamples, attack);
    exciter.process (channel0, numSamples, chainParameters.brillianceAmount());
    toneFilters.process (channel0, numSamples);
    equaliser.process (channel0, numSamples, equaliserSettings());
    compressorStage.process (channel0, numSamples, chainParameters.compressorPercent());
    reverbStage.process (buffer, numSamples, chainParameters.reverbEnabled(), chainParameters.airAmount());

    ChannelOps::multiplyChannel (buffer, 0, numSamples, outGain);
    // Follows the output gain, so turning that up drives the clipper harder. The global trim comes
    // after it and changes the loudness without changing the clipping.
    ChannelOps::softClip (channel0, numSamples);
    ChannelOps::copyFirstToOtherOutputs (buffer, numOutputChannels, numSamples);
    // Has to follow the copy, which would otherwise overwrite its work. Only the second channel is
    // processed, so the first stays as it is and the two sides differ; a mono output has no
    // doubling.
    if (numOutputChannels >= 2)
        doubler.process (buffer.getWritePointer (1), numSamples, chainParameters.doublerPercent(), sampleRate);
    ChannelOps::applyTrim (buffer, numSamples, chainParameters.globalOutputDb());
}

void AcousticChain::refreshToneFilters() noexcept
{
    const auto body = chainParameters.bodyAmount();
    const auto brilliance = chainParameters.brillianceAmount();

    // Written so that a NaN on either side counts as a change.
    if (body == lastBody && brilliance == lastBrilliance)
        return;

    // While a knob reads NaN the comparison above fails on each block, so the filters are
    // recomputed each time.
    lastBody = body;
    lastBrilliance = brilliance;
    updateToneFilters (body, brilliance);
}

void AcousticChain::updateToneFilters (float body, float brilliance) noexcept
{
    // No coefficients can be worked out without a positive rate. The knob values may already be
    // stored as seen by then, which is why prepare calls this directly.
    if (sampleRate <= 0.0)
        return;

    // Depends on the sample rate alone, yet is redone here with each knob change as well.
    exciter.updateHighPass (sampleRate);
    toneFilters.update (sampleRate, body, brilliance);
}

Equaliser::Settings AcousticChain::equaliserSettings() const noexcept
{
    // Built afresh for each block from the current parameters; the size of bandsDb decides how
    // many bands are read.
    Equaliser::Settings settings;
    settings.volumeDb = chainParameters.eqVolumeDb();
    for (size_t band = 0; band < settings.bandsDb.size(); ++band)
        settings.bandsDb[band] = chainParameters.eqBandDb (band);
    settings.gainDb = chainParameters.eqGainDb();
    return settings;
}
