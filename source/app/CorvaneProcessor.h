#pragma once

#include "app/VoicingLibrary.h"
#include "engine/CaptureTake.h"
#include "engine/LevelTap.h"
#include "engine/TunerTap.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

class AcousticChain;
class BypassDelay;
class ChainParameters;
class NoticeQueue;
class Recorder;
class SessionState;
class Tuner;
class VirtualCapo;

// The one audio processor of Tambrel. It owns the parameters and conducts
// the mono guitar chain on input channel 0: the capo and the tuner, then the
// acoustic chain, the level meter and the recorder. Its parts: the acoustic
// chain's stages, the voicing library that loads the files into them, the
// session state that saves and restores it all, and the notices for the
// player.
class CorvaneProcessor final : public juce::AudioProcessor,
                               private juce::AudioProcessorValueTreeState::Listener
{
public:
    // Makes the window a host shows; the plug-in shell gives the editor's.
    // A processor made without one (a tool, a test) makes none.
    using EditorFactory = std::function<juce::AudioProcessorEditor* (CorvaneProcessor&)>;

    explicit CorvaneProcessor (EditorFactory editorFactory = {});
    ~CorvaneProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    // The host's bypass: the guitar on every output, the reported latency late.
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // The parameter tree: the editor, the equaliser panel and the presets attach to it.
    juce::AudioProcessorValueTreeState parameters;

    // The parts, for a panel that needs only one.
    // The files that voice the chain (model, impulse response, body image).
    VoicingLibrary& voicing() noexcept { return library; }
    const VoicingLibrary& voicing() const noexcept { return library; }
    // Level meter: the block peaks of channel 0, published once per block.
    LevelTap& levelTap() noexcept { return levels; }
    // Tuner: switched by the editor, its readings published by the audio thread.
    TunerTap& tunerTap() noexcept { return tuning; }
    // Records the final output; the editor reads its state and time.
    Recorder& recorder() noexcept { return *outputRecorder; }
    const Recorder& recorder() const noexcept { return *outputRecorder; }
    // The raw first two inputs, for a body-image capture: their levels
    // always, a take when the capture panel starts one.
    CaptureTake& captureTake() noexcept { return *inputTake; }

    // What the player has not been told yet, a sentence each: why the
    // built-in files are not in their folder, and what every state restored
    // since could not load. Each is handed out once; the editor shows them.
    juce::StringArray takeNotices();

    // Input samples per analysed tuner window at the prepared rate.
    int tunerWindowLength() const noexcept;
    // The latency the capo's quality mode adds at the prepared rate.
    int capoQualityLatency() const noexcept;

    // Message thread. A recording takes the current rate and output channels;
    // fails with the reason when it cannot start.
    juce::Result startRecording();
    // Message thread: a take of the inputs of the given length; fails with
    // the reason when no audio runs or the device gives fewer inputs than
    // the take records.
    juce::Result startCapture (double seconds, CaptureTake::Inputs inputs = CaptureTake::Inputs::pickupAndMicrophone);

private:
    // The latency the capo's mode adds, told to the host when it changes.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void reportLatency (bool capoQuality);
    // Tells an LV2 host every parameter's value (see the definition).
    void announceParameterValuesToLv2Host();

    // The parts, made in this order: the chain before the library that loads
    // into its stages, the library and the recorder before the session state
    // that saves them.
    const EditorFactory makeEditor;
    const std::unique_ptr<ChainParameters> chainParameters;

    // Both paths start with the capo; the tuner listens after it.
    const std::unique_ptr<VirtualCapo> virtualCapo;
    const std::unique_ptr<BypassDelay> bypassDelay;
    const std::unique_ptr<Tuner> tuner;
    TunerTap tuning;
    LevelTap levels;
    const std::unique_ptr<Recorder> outputRecorder;
    const std::unique_ptr<CaptureTake> inputTake;

    const std::unique_ptr<NoticeQueue> notices;
    const std::unique_ptr<AcousticChain> chain;
    VoicingLibrary library;
    const std::unique_ptr<SessionState> session;

    // The values of the last prepareToPlay.
    double sampleRate = 48000.0;
    int blockSize = 512;
    // Between prepareToPlay and releaseResources.
    std::atomic<bool> audioRuns { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneProcessor)
};
