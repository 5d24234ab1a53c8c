#include "app/CorvaneProcessor.h"
#include "engine/ChannelOps.h"
#include "engine/ParamIDs.h"
#include "io/StateDocument.h"
#include "app/StateParameters.h"
#include "io/StateSamples.h"
#include "engine/ParameterSet.h"
#include "app/BuiltInFiles.h"
#include "app/BuiltInVoicings.h"

#include <limits>
#include <utility>

namespace
{
const juce::Identifier modelPathProperty { "namModel" };
const juce::Identifier irPathProperty { "irFile" };
const juce::Identifier bodyImageProperty { "bodyImage" };
const juce::Identifier recordingsFolderProperty { "recordingsFolder" };

// Orders the tree's PARAM children as the parameters are indexed; the
// framework's tree keeps them in the order it created or restored them.
struct ParameterIndexOrder
{
    const juce::AudioProcessorValueTreeState& parameters;

    int indexOf (const juce::ValueTree& child) const
    {
        const auto* parameter = parameters.getParameter (child.getProperty ("id").toString());
        return parameter != nullptr ? parameter->getParameterIndex() : std::numeric_limits<int>::max();
    }

    int compareElements (const juce::ValueTree& first, const juce::ValueTree& second) const
    {
        const auto a = indexOf (first), b = indexOf (second);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
};
} // namespace

CorvaneProcessor::CorvaneProcessor (EditorFactory editorFactory)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::mono(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Parameters", createParameterLayout()),
      makeEditor (std::move (editorFactory))
{
    loadBuiltInFiles();
    parameters.addParameterListener (ParamIDs::capoQuality, this);
}

void CorvaneProcessor::loadBuiltInFiles()
{
    // The built-in files play from the program's own bytes, so a folder that
    // cannot be written (HOME pointing at a file, a full disk) costs the
    // player nothing but the copies there; they keep the names of those
    // copies, by which the panels show them and states name them. The
    // model's architecture has no reader here, so only the response ends up
    // waiting (and is heard only after a model).
    using BuiltInFiles::Item;
    const auto folder = BuiltInFiles::programFolder();
    if (const auto written = BuiltInFiles::writeAll (folder); written.failed())
    {
        builtInFilesProblem = written.getErrorMessage() + "; the built-in model, response and body images play from memory";
        const std::scoped_lock guard (noticesLock);
        notices.add ("The built-in files could not be kept as files: " + builtInFilesProblem + ".");
    }

    const auto shownPath = [&folder] (Item item) { return BuiltInFiles::fileIn (folder, item).getFullPathName(); };
    // Decoded once for every processor of the process.
    const auto samples = [&folder] (Item item) { return BuiltInVoicings::shared().samplesOf (item, folder); };

    builtInModelPath = shownPath (Item::model);
    const auto model = BuiltInFiles::bytesOf (Item::model);
    modelStage.loadModel (builtInModelPath, model.data, model.size, builtInModelProblem);
    builtInResponsePath = shownPath (Item::impulseResponse);
    builtInResponse = samples (Item::impulseResponse);
    juce::String ignored;
    modelStage.loadImpulseResponse (builtInResponsePath, builtInResponse, ignored);
    bodyImage.setBuiltInImages (samples (Item::steelImage), samples (Item::nylonImage));
    bodyImage.loadImage ({}, ignored);
}

bool CorvaneProcessor::isBuiltInResponse (const juce::String& path) const
{
    // Every installation keeps its built-in response at Corvane/ir.wav in
    // its own application-data folder: a state saved on another machine, or
    // by another user, names that one, and means the same bytes.
    const juce::File file (path);
    return path == builtInResponsePath
           || (juce::File::isAbsolutePath (path) && file.getFileName() == "ir.wav"
               && file.getParentDirectory().getFileName() == BuiltInFiles::programFolder().getFileName());
}

CorvaneProcessor::~CorvaneProcessor()
{
    parameters.removeParameterListener (ParamIDs::capoQuality, this);
    stopRecording();
}

const juce::String CorvaneProcessor::getName() const { return "Tambrel"; }

void CorvaneProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = maximumBlockSize;
    captureTake.interrupt();
    audioRuns = true;
    modelStage.prepare (sampleRate, blockSize);
    bodyImage.prepare (sampleRate, blockSize);

    const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (maximumBlockSize),
                                        static_cast<juce::uint32> (juce::jmax (1, getTotalNumOutputChannels())) };

    attackShaper.prepare (sampleRate);
    noiseGate.prepare (sampleRate);
    exciter.prepare (spec);
    toneFilters.prepare (spec);
    equaliser.prepare (spec);
    compressorStage.prepare (spec);
    doubler.prepare (spec);
    updateToneFilters (chainParameters.bodyAmount(), chainParameters.brillianceAmount());
    reverbStage.prepare (sampleRate);
    virtualCapo.prepare (sampleRate, blockSize, chainParameters.capoInQuality());
    bypassDelay.prepare (virtualCapo.qualityLatency());
    reportLatency (chainParameters.capoInQuality());
    tuner.prepare (sampleRate);
    announceParameterValuesToLv2Host();
}

void CorvaneProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID == ParamIDs::capoQuality)
        reportLatency (newValue > 0.5f);
}

void CorvaneProcessor::reportLatency (bool capoQuality)
{
    const auto latency = capoQuality ? virtualCapo.qualityLatency() : 0;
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
    captureTake.interrupt();
    stopRecording();
    reverbStage.reset();
}

juce::Result CorvaneProcessor::startCapture (double seconds)
{
    return captureTake.start (audioRuns.load() ? sampleRate : 0.0, getTotalNumInputChannels(), seconds);
}

juce::Result CorvaneProcessor::startRecording()
{
    return recorder.startRecording (sampleRate, getTotalNumOutputChannels());
}

void CorvaneProcessor::togglePause()
{
    recorder.togglePause();
}

void CorvaneProcessor::stopRecording()
{
    recorder.stopRecording();
}

juce::File CorvaneProcessor::getRecordingsFolder() const
{
    return recorder.getRecordingsFolder();
}

void CorvaneProcessor::setRecordingsFolder (const juce::File& folder)
{
    recorder.setRecordingsFolder (folder);
}

void CorvaneProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numOutputChannels = getTotalNumOutputChannels();
    if (numOutputChannels == 0 || buffer.getNumSamples() == 0)
        return;

    ChannelOps::containSamples (buffer, buffer.getNumSamples());
    bypassDelay.process (buffer, std::min (numOutputChannels, buffer.getNumChannels()), getLatencySamples());
}

void CorvaneProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    const auto numOutputChannels = getTotalNumOutputChannels();
    const auto numSamples = buffer.getNumSamples();
    if (numOutputChannels == 0 || numSamples == 0)
        return;

    // A body-image capture hears the inputs as the device delivered them.
    captureTake.feed (buffer.getReadPointer (0),
                      getTotalNumInputChannels() >= CaptureTake::numInputs ? buffer.getReadPointer (1) : nullptr,
                      numSamples);

    bypassDelay.listen (buffer.getReadPointer (0), numSamples);

    // Every channel the chain may read: with two inputs and one output the
    // reverb still takes the second input channel.
    ChannelOps::containSamples (buffer, numSamples);
    ChannelOps::applyTrim (buffer, numSamples, chainParameters.globalInputDb());
    ChannelOps::clearOutputsAfterFirst (buffer, numOutputChannels, numSamples);
    modelStage.adoptPending();
    bodyImage.adoptPending();

    auto* channel0 = buffer.getWritePointer (0);
    virtualCapo.process (channel0, numSamples, chainParameters.capoSemitones(), chainParameters.capoInQuality());
    if (tunerEnabled.load())
        tuner.feed (channel0, numSamples, [this] (float frequencyHz) { publishTuning (frequencyHz); });

    const auto inGain = ChannelOps::decibelsToGain (chainParameters.inputGainDb());
    const auto outGain = ChannelOps::decibelsToGain (chainParameters.outputGainDb());
    refreshToneFilters();

    // `bypass` is named backwards: true engages the acoustic chain (the
    // "Acoustic" footswitch is on), false passes the guitar through.
    if (chainParameters.chainEngaged())
        runAcousticChain (buffer, numOutputChannels, numSamples, inGain, outGain);
    else
        runPassThroughPath (buffer, numOutputChannels, numSamples, inGain, outGain);

    publishLevel (buffer.getReadPointer (0), numSamples);
    recorder.feed (buffer.getArrayOfReadPointers(), buffer.getNumChannels(), numSamples, sampleRate);
}

void CorvaneProcessor::runPassThroughPath (juce::AudioBuffer<float>& buffer, int numOutputChannels,
                                           int numSamples, float inGain, float outGain) noexcept
{
    // Only the gains: the global output trim belongs to the acoustic chain.
    // The stages that keep a history hear nothing meanwhile.
    modelStage.skip (numSamples);
    bodyImage.skip (numSamples);
    ChannelOps::multiplyChannel (buffer, 0, numSamples, inGain * outGain);
    ChannelOps::copyFirstToOtherOutputs (buffer, numOutputChannels, numSamples);
}

void CorvaneProcessor::runAcousticChain (juce::AudioBuffer<float>& buffer, int numOutputChannels,
                                         int numSamples, float inGain, float outGain) noexcept
{
    ChannelOps::multiplyChannel (buffer, 0, numSamples, inGain);
    auto* channel0 = buffer.getWritePointer (0);

    noiseGate.process (channel0, numSamples, chainParameters.gateThresholdDb());
    modelStage.process (channel0, numSamples);
    bodyImage.process (channel0, numSamples, chainParameters.bodyMixPercent());
    if (const auto attack = chainParameters.attackAmount(); attack > 0.001f)
        attackShaper.shapeAttack (channel0, numSamples, attack);
    exciter.process (channel0, numSamples, chainParameters.brillianceAmount());
    toneFilters.process (channel0, numSamples);
    equaliser.process (channel0, numSamples, equaliserSettings());
    compressorStage.process (channel0, numSamples, chainParameters.compressorPercent());
    reverbStage.process (buffer, numSamples, chainParameters.reverbEnabled(), chainParameters.airAmount());

    ChannelOps::multiplyChannel (buffer, 0, numSamples, outGain);
    ChannelOps::softClip (channel0, numSamples);
    ChannelOps::copyFirstToOtherOutputs (buffer, numOutputChannels, numSamples);
    if (numOutputChannels >= 2)
        doubler.process (buffer.getWritePointer (1), numSamples, chainParameters.doublerPercent(), sampleRate);
    ChannelOps::applyTrim (buffer, numSamples, chainParameters.globalOutputDb());
}

void CorvaneProcessor::publishTuning (float frequencyHz) noexcept
{
    const auto reading = Tuner::readingFor (frequencyHz);
    tunerFrequency.store (reading.frequency);
    tunerNote.store (reading.note);
    tunerCents.store (reading.cents);
    tunerAnalyses.fetch_add (1);
}

void CorvaneProcessor::refreshToneFilters() noexcept
{
    const auto body = chainParameters.bodyAmount();
    const auto brilliance = chainParameters.brillianceAmount();

    // Written so that a NaN on either side counts as a change.
    if (body == lastBody && brilliance == lastBrilliance)
        return;

    lastBody = body;
    lastBrilliance = brilliance;
    updateToneFilters (body, brilliance);
}

void CorvaneProcessor::updateToneFilters (float body, float brilliance) noexcept
{
    if (sampleRate <= 0.0)
        return;

    exciter.updateHighPass (sampleRate);
    toneFilters.update (sampleRate, body, brilliance);
}

Equaliser::Settings CorvaneProcessor::equaliserSettings() const noexcept
{
    Equaliser::Settings settings;
    settings.volumeDb = chainParameters.eqVolumeDb();
    for (size_t band = 0; band < settings.bandsDb.size(); ++band)
        settings.bandsDb[band] = chainParameters.eqBandDb (band);
    settings.gainDb = chainParameters.eqGainDb();
    return settings;
}

void CorvaneProcessor::publishLevel (const float* channel0, int numSamples) noexcept
{
    const auto peak = ChannelOps::peakOf (channel0, numSamples);
    lastPeak.store (peak);

    // Unsigned arithmetic: the counter wraps after about a month of blocks
    // without undefined behaviour, and the slot stays in 0 .. 255.
    const auto count = static_cast<unsigned int> (peakHistoryCounter.load());
    peakHistory[count % peakHistorySize].store (peak, std::memory_order_relaxed);
    peakHistoryCounter.store (static_cast<int> (count + 1u));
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

void CorvaneProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameters.copyState();
    StateParameters::complete (state, *this, StateParameters::ValueForMissing::currentValue);
    ParameterIndexOrder order { parameters };
    state.sort (order, nullptr, true);
    addVoicing (state);
    state.setProperty (recordingsFolderProperty, recorder.getChosenFolder(), nullptr);

    const auto xml = state.createXml();
    if (xml == nullptr)
        return;

    // The samples of the player's own files travel with the state. Only
    // what the designs read is kept: a quarter second of an image (with a
    // margin), 8192 taps of a response at device rates down to 8 kHz.
    const auto responsePath = modelStage.getIrPath();
    if (const auto response = modelStage.getIrFile();
        response != nullptr && responsePath.isNotEmpty() && responsePath != builtInResponsePath)
        StateSamples::embed (*xml, irPathProperty.toString(), *response,
                             static_cast<size_t> (std::ceil ((8192.0 + 8.0) * response->sampleRate / 8000.0)));
    if (const auto image = bodyImage.getImageFile(); image != nullptr && ! BodyImage::isBuiltIn (bodyImage.getImagePath()))
        StateSamples::embed (*xml, bodyImageProperty.toString(), *image,
                             static_cast<size_t> (std::ceil (0.3 * image->sampleRate)));
    copyXmlToBinary (*xml, destData);
}

void CorvaneProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = StateDocument::read (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()))
        return;

    const auto path = [&xml] (const juce::Identifier& property) { return xml->getStringAttribute (property.toString()); };
    const auto carriedResponse = StateSamples::take (*xml, irPathProperty.toString(), path (irPathProperty));
    const auto carriedImage = StateSamples::take (*xml, bodyImageProperty.toString(), path (bodyImageProperty));
    StateSamples::removeAll (*xml);

    auto restored = juce::ValueTree::fromXml (*xml);
    StateParameters::complete (restored, *this, StateParameters::ValueForMissing::defaultValue);
    parameters.replaceState (restored);
    announceParameterValuesToLv2Host();

    const auto state = parameters.copyState();
    const auto problems = loadStateFiles (state, carriedResponse, carriedImage);
    {
        const std::scoped_lock guard (noticesLock);
        restoreProblems = problems;
        if (! problems.isEmpty())
            notices.add ("The session was restored without its " + problems.joinIntoString ("; ") + ".");
    }

    // The recordings folder the player chose, while it is still there.
    if (const auto folder = state.getProperty (recordingsFolderProperty).toString();
        juce::File::isAbsolutePath (folder) && juce::File (folder).isDirectory())
        recorder.setRecordingsFolder (juce::File (folder));
}

juce::StringArray CorvaneProcessor::loadStateFiles (const juce::ValueTree& state,
                                                    const std::shared_ptr<const ResponseFile>& carriedResponse,
                                                    const std::shared_ptr<const ResponseFile>& carriedImage)
{
    juce::StringArray problems;
    juce::String whyNot;
    const auto report = [&problems, &whyNot] (const char* what, const juce::String& path)
    { problems.add (juce::String (what) + " " + juce::File (path).getFileName() + ": " + whyNot); };

    // Only a regular file is opened: a pipe or a device named in a state
    // would block the loader or feed it for ever.
    if (const auto model = state.getProperty (modelPathProperty).toString(); model.isNotEmpty())
    {
        // The model loader's words for a missing file are its own; say it
        // as the response and image readers do.
        if (whyNot = ResponseFile::whyNotAnExistingFile (model); whyNot.isNotEmpty() || ! loadModel (model, whyNot))
            report ("model", model);
    }

    // The response from the samples the state carries (so the session sounds
    // as it was saved, wherever the file is now), or else from its file.
    whyNot.clear();
    const auto response = state.getProperty (irPathProperty).toString();
    if (carriedResponse != nullptr ? ! modelStage.loadImpulseResponse (response, carriedResponse, whyNot)
                                   : response.isNotEmpty() && ! loadImpulseResponse (response, whyNot))
        report ("impulse response", response);

    // The image likewise, or a built-in one. One that cannot be played falls
    // back to the built-in steel-string image, as does a state that names
    // none (or one from before body images). An image that is playing
    // already is not loaded again.
    whyNot.clear();
    const auto image = state.getProperty (bodyImageProperty).toString();
    const auto played = carriedImage != nullptr && ! BodyImage::isBuiltIn (image)
                            ? bodyImage.loadImage (image, carriedImage, whyNot)
                            : bodyImage.loadImage (image, whyNot);
    if (! played)
    {
        report ("body image", image);
        juce::String ignored;
        bodyImage.loadImage ({}, ignored);
    }
    return problems;
}

juce::StringArray CorvaneProcessor::getRestoreProblems() const
{
    const std::scoped_lock guard (noticesLock);
    return restoreProblems;
}

juce::StringArray CorvaneProcessor::takeNotices()
{
    const std::scoped_lock guard (noticesLock);
    return std::exchange (notices, {});
}

bool CorvaneProcessor::loadModel (const juce::String& path)
{
    juce::String ignored;
    return loadModel (path, ignored);
}

bool CorvaneProcessor::loadModel (const juce::String& path, juce::String& whyNot)
{
    return modelStage.loadModel (path, whyNot);
}

bool CorvaneProcessor::loadImpulseResponse (const juce::String& path)
{
    juce::String ignored;
    return loadImpulseResponse (path, ignored);
}

bool CorvaneProcessor::loadImpulseResponse (const juce::String& path, juce::String& whyNot)
{
    if (isBuiltInResponse (path))
        return modelStage.loadImpulseResponse (builtInResponsePath, builtInResponse, whyNot);
    return modelStage.loadImpulseResponse (path, whyNot);
}

bool CorvaneProcessor::loadBodyImage (const juce::String& path, juce::String& whyNot)
{
    return bodyImage.loadImage (path, whyNot);
}

bool CorvaneProcessor::loadBodyImage (const juce::String& path, std::shared_ptr<const ResponseFile> samples,
                                      juce::String& whyNot)
{
    return bodyImage.loadImage (path, std::move (samples), whyNot);
}

void CorvaneProcessor::addVoicing (juce::ValueTree& tree) const
{
    tree.setProperty (modelPathProperty, modelStage.getModelPath(), nullptr);
    tree.setProperty (irPathProperty, modelStage.getIrPath(), nullptr);
    tree.setProperty (bodyImageProperty, bodyImage.getImagePath(), nullptr);
}

juce::StringArray CorvaneProcessor::restoreVoicing (const juce::ValueTree& tree)
{
    using Loader = bool (CorvaneProcessor::*) (const juce::String&, juce::String&);
    struct Voicing
    {
        const juce::Identifier& property;
        const char* what;
        Loader load;
        juce::String current;
    };
    const Voicing voicings[] = {
        { modelPathProperty, "model", static_cast<Loader> (&CorvaneProcessor::loadModel), getModelPath() },
        { irPathProperty, "impulse response", static_cast<Loader> (&CorvaneProcessor::loadImpulseResponse), getIrPath() },
        { bodyImageProperty, "body image", &CorvaneProcessor::loadBodyImage, getBodyImagePath() },
    };

    juce::StringArray problems;
    for (const auto& voicing : voicings)
    {
        if (! tree.hasProperty (voicing.property))
            continue;
        const auto path = tree.getProperty (voicing.property).toString();
        // An empty model or response path names none: what plays stays.
        if (path == voicing.current || (path.isEmpty() && voicing.property != bodyImageProperty))
            continue;
        if (juce::String whyNot; ! (this->*voicing.load) (path, whyNot))
            problems.add (juce::String (voicing.what) + " " + juce::File (path).getFileName() + ": " + whyNot);
    }
    return problems;
}

bool CorvaneProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto monoOrStereo = [] (const juce::AudioChannelSet& set)
    {
        return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
    };

    return monoOrStereo (layouts.getMainInputChannelSet()) && monoOrStereo (layouts.getMainOutputChannelSet());
}
