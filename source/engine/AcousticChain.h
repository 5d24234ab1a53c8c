#pragma once

#include "engine/AttackShaper.h"
#include "engine/BodyImage.h"
#include "engine/CompressorStage.h"
#include "engine/Doubler.h"
#include "engine/Equaliser.h"
#include "engine/Exciter.h"
#include "engine/ModelStage.h"
#include "engine/NoiseGate.h"
#include "engine/ReverbStage.h"
#include "engine/ToneFilters.h"

#include <juce_audio_basics/juce_audio_basics.h>

class ChainParameters;

// The acoustic chain's stages in signal order, on channel 0: noise gate,
// neural model and impulse response, body image, attack shaper, exciter,
// tone filters, equaliser, compressor, reverb, the output gain and soft
// clipper, and the doubler on the second output. With the "Acoustic"
// footswitch off the guitar takes only the gains.
class AcousticChain
{
public:
    explicit AcousticChain (const ChainParameters& parametersToRead);

    // prepareToPlay: every stage for the rate, the largest block and the
    // number of output channels, and the tone filters for the current
    // body and brilliance.
    void prepare (double newSampleRate, int maximumBlockSize, int numOutputChannels);
    // releaseResources: the reverb forgets what it heard.
    void release() noexcept { reverbStage.reset(); }

    // Audio thread, first thing in a block: the model, response and image
    // the message thread handed over.
    void adoptPending() noexcept;

    // Audio thread: channel 0 through the input gain, the stages (when the
    // footswitch engages them) and the output gain, then onto every output.
    void process (juce::AudioBuffer<float>& buffer, int numOutputChannels, int numSamples) noexcept;

    // The stages the voicing files are loaded into, on the message thread
    // through their own hand-off.
    ModelStage& getModelStage() noexcept { return modelStage; }
    BodyImage& getBodyImage() noexcept { return bodyImage; }

private:
    void runPassThroughPath (juce::AudioBuffer<float>& buffer, int numOutputChannels, int numSamples,
                             float inGain, float outGain) noexcept;
    void runAcousticChain (juce::AudioBuffer<float>& buffer, int numOutputChannels, int numSamples,
                           float inGain, float outGain) noexcept;
    void refreshToneFilters() noexcept;
    void updateToneFilters (float body, float brilliance) noexcept;
    Equaliser::Settings equaliserSettings() const noexcept;

    const ChainParameters& chainParameters;

    NoiseGate noiseGate;
    ModelStage modelStage;
    BodyImage bodyImage;
    AttackShaper attackShaper;
    Exciter exciter;
    ToneFilters toneFilters;
    Equaliser equaliser;
    CompressorStage compressorStage;
    ReverbStage reverbStage;
    Doubler doubler;

    // The values the tone filters were last computed for; -999 makes the
    // first block compute them.
    float lastBody = -999.0f;
    float lastBrilliance = -999.0f;

    // The rate of the last prepare.
    double sampleRate = 48000.0;
};
