#include "app/CorvaneProcessor.h"
#include "app/NoticeQueue.h"
#include "app/SessionState.h"
#include "engine/AcousticChain.h"
#include "engine/BypassDelay.h"
#include "engine/CaptureTake.h"
#include "engine/ChainParameters.h"
#include "engine/ChannelOps.h"
#include "engine/ParamIDs.h"
#include "engine/ParameterSet.h"
#include "engine/Tuner.h"
#include "engine/VirtualCapo.h"
#include "recorder/Recorder.h"

#include <algorithm>
#include <utility>

CorvaneProcessor::CorvaneProcessor (EditorFactory editorFactory)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::mono(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Parameters", createParameterLayout()),
      makeEditor (std::move (editorFactory)),
      chainParameters (std::make_unique<ChainParameters> (parameters)),
      virtualCapo (std::make_unique<VirtualCapo>()),
      bypassDelay (std::make_unique<BypassDelay>()),
      tuner (std::make_unique<Tuner>()),
      outputRecorder (std::make_unique<Recorder>()),
      inputTake (std::make_unique<CaptureTake>()),
      notices (std::make_unique<NoticeQueue>()),
      chain (std::make_unique<AcousticChain> (*chainParameters)),
      library (chain->getModelStage(), chain->getBodyImage(), *notices),
      session (std::make_unique<SessionState> (parameters, library, *outputRecorder, *notices))
{
    parameters.addParameterListener (ParamIDs::capoQuality, this);
}

CorvaneProcessor::~CorvaneProcessor()
{
    parameters.removeParameterListener (ParamIDs::capoQuality, this);
    outputRecorder->stopRecording();
}

const juce::String CorvaneProcessor::getName() const { return "Tambrel"; }

void CorvaneProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = maximumBlockSize;
    inputTake->interrupt();
    audioRuns = true;
    chain->prepare (sampleRate, blockSize, getTotalNumOutputChannels());
    virtualCapo->prepare (sampleRate, blockSize, chainParameters->capoInQuality());
    bypassDelay->prepare (virtualCapo->qualityLatency());
    reportLatency (chainParameters->capoInQuality());
    tuner->prepare (sampleRate);
    announceParameterValuesToLv2Host();
}

void CorvaneProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID == ParamIDs::capoQuality)
        reportLatency (newValue > 0.5f);
}

void CorvaneProcessor::reportLatency (bool capoQuality)
{
    const auto latency = capoQuality ? virtualCapo->qualityLatency() : 0;
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

// The LV2 wrapper sends the host a parameter's value only when it changes and
// answers no request for it, so a host that shows what it was last sent shows
// 0 for every parameter until it is moved. Once the wrapper listens (it
// prepares the plug-in when the host creates it) and after a restore, every
// value is sent as a change; the other formats ask for values themselves, and
// there a change would read as the player's edit.
void CorvaneProcessor::announceParameterValuesToLv2Host()
{
    if (wrapperType != wrapperType_LV2)
        return;
    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

void CorvaneProcessor::releaseResources()
{
    audioRuns = false;
    inputTake->interrupt();
    outputRecorder->stopRecording();
    chain->release();
}

int CorvaneProcessor::tunerWindowLength() const noexcept { return tuner->inputSamplesPerWindow(); }
int CorvaneProcessor::capoQualityLatency() const noexcept { return virtualCapo->qualityLatency(); }

juce::Result CorvaneProcessor::startCapture (double seconds, CaptureTake::Inputs inputs)
{
    return inputTake->start (audioRuns.load() ? sampleRate : 0.0, getTotalNumInputChannels(), seconds, inputs);
}

juce::Result CorvaneProcessor::startRecording()
{
    return outputRecorder->startRecording (sampleRate, getTotalNumOutputChannels());
}

juce::StringArray CorvaneProcessor::takeNotices() { return notices->take(); }

void CorvaneProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numOutputChannels = getTotalNumOutputChannels();
    if (numOutputChannels == 0 || buffer.getNumSamples() == 0)
        return;

    ChannelOps::containSamples (buffer, buffer.getNumSamples());
    bypassDelay->process (buffer, std::min (numOutputChannels, buffer.getNumChannels()), getLatencySamples());
}

void CorvaneProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    const auto numOutputChannels = getTotalNumOutputChannels();
    const auto numSamples = buffer.getNumSamples();
    if (numOutputChannels == 0 || numSamples == 0)
        return;

    // A body-image capture hears the inputs as the device delivered them.
    inputTake->feed (buffer.getReadPointer (0),
                     getTotalNumInputChannels() >= CaptureTake::numInputs ? buffer.getReadPointer (1) : nullptr,
                     numSamples);

    bypassDelay->listen (buffer.getReadPointer (0), numSamples);

    // Every channel the chain may read: with two inputs and one output the
    // reverb still takes the second input channel.
    ChannelOps::containSamples (buffer, numSamples);
    ChannelOps::applyTrim (buffer, numSamples, chainParameters->globalInputDb());
    ChannelOps::clearOutputsAfterFirst (buffer, numOutputChannels, numSamples);
    chain->adoptPending();

    auto* channel0 = buffer.getWritePointer (0);
    virtualCapo->process (channel0, numSamples, chainParameters->capoSemitones(), chainParameters->capoInQuality());
    if (tuning.enabled.load())
        tuner->feed (channel0, numSamples, [this] (float frequencyHz) { tuning.publishTuning (frequencyHz); });

    // The acoustic chain, or with its footswitch off the gains alone.
    chain->process (buffer, numOutputChannels, numSamples);

    levels.publish (buffer.getReadPointer (0), numSamples);
    outputRecorder->feed (buffer.getArrayOfReadPointers(), buffer.getNumChannels(), numSamples, sampleRate);
}

double CorvaneProcessor::getTailLengthSeconds() const { return 0.0; }
bool CorvaneProcessor::acceptsMidi() const { return false; }
bool CorvaneProcessor::producesMidi() const { return false; }
bool CorvaneProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* CorvaneProcessor::createEditor() { return makeEditor != nullptr ? makeEditor (*this) : nullptr; }
bool CorvaneProcessor::hasEditor() const { return true; }

juce::AudioProcessorValueTreeState::ParameterLayout CorvaneProcessor::createParameterLayout()
{
    return ParameterSet::createLayout();
}

int CorvaneProcessor::getNumPrograms() { return 1; }
int CorvaneProcessor::getCurrentProgram() { return 0; }
// The one program hosts list (an LV2 host as a preset): every parameter at
// its default. The player's own presets live in the window.
void CorvaneProcessor::setCurrentProgram (int index)
{
    if (index != 0)
        return;
    for (auto* parameter : getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

const juce::String CorvaneProcessor::getProgramName (int index) { return index == 0 ? "Default" : juce::String(); }
void CorvaneProcessor::changeProgramName (int, const juce::String&) {}

void CorvaneProcessor::getStateInformation (juce::MemoryBlock& destData) { session->write (destData); }

void CorvaneProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    session->read (data, sizeInBytes, [this] { announceParameterValuesToLv2Host(); });
}

bool CorvaneProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto monoOrStereo = [] (const juce::AudioChannelSet& set)
    {
        return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
    };

    return monoOrStereo (layouts.getMainInputChannelSet()) && monoOrStereo (layouts.getMainOutputChannelSet());
}
