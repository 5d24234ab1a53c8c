#pragma once

#include "engine/CaptureTake.h"
#include "engine/AttackShaper.h"
#include "engine/BodyImage.h"
#include "engine/ChainParameters.h"
#include "engine/CompressorStage.h"
#include "engine/Doubler.h"
#include "engine/Equaliser.h"
#include "engine/Exciter.h"
#include "engine/ModelStage.h"
#include "engine/NoiseGate.h"
#include "engine/ReverbStage.h"
#include "engine/ToneFilters.h"
#include "engine/BypassDelay.h"
#include "engine/Tuner.h"
#include "engine/VirtualCapo.h"
#include "recorder/Recorder.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// The one audio processor of Tambrel. It owns the parameters and every DSP
// stage, and runs the mono guitar chain on input channel 0.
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

    // Message thread. Load a neural model file or an impulse-response WAV
    // file; it is played from the next block on. On failure nothing changes
    // (whyNot, when given, says why).
    bool loadModel (const juce::String& path);
    bool loadModel (const juce::String& path, juce::String& whyNot);
    bool loadImpulseResponse (const juce::String& path);
    bool loadImpulseResponse (const juce::String& path, juce::String& whyNot);

    juce::String getModelPath() const { return modelStage.getModelPath(); }
    juce::String getIrPath() const { return modelStage.getIrPath(); }
    // Message thread: no model, or no response, from the next block on.
    void clearModel() { modelStage.clearModel(); }
    void clearImpulseResponse() { modelStage.clearImpulseResponse(); }
    // The built-in model's file, and why it is not heard (empty when it is).
    const juce::String& getBuiltInModelPath() const noexcept { return builtInModelPath; }
    const juce::String& getBuiltInResponsePath() const noexcept { return builtInResponsePath; }
    const juce::String& getBuiltInModelProblem() const noexcept { return builtInModelProblem; }
    // Why the built-in files could not be put into the program's folder
    // (they play from memory all the same), or empty.
    const juce::String& getBuiltInFilesProblem() const noexcept { return builtInFilesProblem; }

    // The files the last restored state named that could not be loaded, a
    // line each as restoreVoicing gives them; the rest of the state plays all
    // the same (an image then falls back to the built-in steel-string one).
    // Samples the state carries stand in for a file that is gone.
    juce::StringArray getRestoreProblems() const;
    // What the player has not been told yet, a sentence each: why the
    // built-in files are not in their folder, and what every state restored
    // since could not load. Each is handed out once; the editor shows them.
    juce::StringArray takeNotices();
    // The samples of the impulse response and of the body image playing
    // (their length and rate), or null.
    std::shared_ptr<const ResponseFile> getIrSamples() const { return modelStage.getIrFile(); }
    std::shared_ptr<const ResponseFile> getBodyImageSamples() const { return bodyImage.getImageFile(); }

    // Message thread. Loads a body image (a mono WAV file); an empty path
    // goes back to the built-in steel-string image, BodyImage::nylonImage
    // names the built-in nylon-string one. On failure nothing changes.
    bool loadBodyImage (const juce::String& path, juce::String& whyNot);
    // The same with samples already in memory (a capture, an image played
    // before), shown as path; not for the built-in images.
    bool loadBodyImage (const juce::String& path, std::shared_ptr<const ResponseFile> samples, juce::String& whyNot);
    // The user's image, BodyImage::nylonImage, or empty while the built-in
    // steel-string image plays.
    juce::String getBodyImagePath() const { return bodyImage.getImagePath(); }

    // Message thread. The files that voice the chain (model, impulse
    // response, body image) as properties of a tree, as the state names
    // them; a user preset keeps them so.
    void addVoicing (juce::ValueTree& tree) const;
    // Loads what a tree names (only what it names: a preset from before
    // presets kept them changes nothing). Returns a line for each file that
    // could not be loaded ("model /x.nam: the file does not exist"); the
    // others load all the same.
    juce::StringArray restoreVoicing (const juce::ValueTree& tree);

    static constexpr int peakHistorySize = 256;

    // The parameter tree: the editor, the equaliser panel and the presets attach to it.
    juce::AudioProcessorValueTreeState parameters;

    // Tuner: the editor switches it on and off (and clears the readings
    // when it switches it off); the audio thread publishes a reading for
    // every analysed window, frequency first, and counts the analyses.
    std::atomic<bool> tunerEnabled { false };
    std::atomic<float> tunerFrequency { 0.0f };
    std::atomic<int> tunerNote { -1 };
    std::atomic<float> tunerCents { 0.0f };
    std::atomic<unsigned int> tunerAnalyses { 0 };
    // Input samples per analysed window at the prepared rate.
    int tunerWindowLength() const noexcept { return tuner.inputSamplesPerWindow(); }

    // The latency the capo's quality mode adds at the prepared rate.
    int capoQualityLatency() const noexcept { return virtualCapo.qualityLatency(); }

    // Level meter, published once per block: the ring of block peaks of
    // channel 0 and the number of peaks written so far (the next slot is
    // the counter modulo the ring size).
    std::array<std::atomic<float>, peakHistorySize> peakHistory {};
    std::atomic<int> peakHistoryCounter { 0 };
    std::atomic<float> lastPeak { 0.0f };

    // Records the final output; the editor reads its state and time.
    Recorder recorder;

    // Message thread. A recording takes the current rate and output channels;
    // fails with the reason when it cannot start.
    juce::Result startRecording();
    void togglePause();
    void stopRecording();
    juce::File getRecordingsFolder() const;
    void setRecordingsFolder (const juce::File& folder);

    // The raw first two inputs, for a body-image capture: their levels
    // always, a take when the capture panel starts one.
    CaptureTake captureTake;

    // Message thread: a take of the inputs of the given length; fails with
    // the reason when no audio runs or the device gives fewer than two inputs.
    juce::Result startCapture (double seconds);

private:
    void runPassThroughPath (juce::AudioBuffer<float>& buffer, int numOutputChannels, int numSamples,
                             float inGain, float outGain) noexcept;
    void runAcousticChain (juce::AudioBuffer<float>& buffer, int numOutputChannels, int numSamples,
                           float inGain, float outGain) noexcept;
    void publishTuning (float frequencyHz) noexcept;
    void refreshToneFilters() noexcept;
    void updateToneFilters (float body, float brilliance) noexcept;
    Equaliser::Settings equaliserSettings() const noexcept;
    void publishLevel (const float* channel0, int numSamples) noexcept;

    const EditorFactory makeEditor;
    ChainParameters chainParameters { parameters };

    // The latency the capo's mode adds, told to the host when it changes.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void reportLatency (bool capoQuality);
    // Tells an LV2 host every parameter's value (see the definition).
    void announceParameterValuesToLv2Host();

    // Both paths start with the capo; the tuner listens after it.
    VirtualCapo virtualCapo;
    BypassDelay bypassDelay;
    Tuner tuner;

    void loadBuiltInFiles();
    // The built-in response by this installation's path or another's.
    bool isBuiltInResponse (const juce::String& path) const;
    juce::StringArray loadStateFiles (const juce::ValueTree& state, const std::shared_ptr<const ResponseFile>& carriedResponse,
                                      const std::shared_ptr<const ResponseFile>& carriedImage);

    // The built-in files, played from memory and shown by the paths of
    // their copies in the program's folder.
    juce::String builtInResponsePath, builtInModelPath, builtInModelProblem, builtInFilesProblem;
    std::shared_ptr<const ResponseFile> builtInResponse;

    // Any thread may restore a state; the editor reads on the message thread.
    mutable std::mutex noticesLock;
    juce::StringArray restoreProblems, notices;

    // The acoustic chain's stages, in signal order.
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

    // The values of the last prepareToPlay.
    double sampleRate = 48000.0;
    int blockSize = 512;
    // Between prepareToPlay and releaseResources.
    std::atomic<bool> audioRuns { false };


    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneProcessor)
};
