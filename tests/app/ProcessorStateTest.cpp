/*
 * Checks that a processor's saved state is a complete and portable copy of it. Tests save one
 * processor into a block of bytes and restore it into another, then compare parameter values, the
 * bytes of a second save or the audio both play. Others hand over damaged, foreign or partial
 * data, or states naming files that are gone, and check what is kept, reset or replaced and what
 * notices result. Files live in a scratch folder, and deleting them between saving and restoring
 * shows what the state itself carries. Two tests cover the fixed values and bus layouts offered to
 * a host.
 */
#include "ModelTestFiles.h"
#include "TestSupport.h"
#include "engine/BodyImage.h"
#include "engine/ParamIDs.h"
#include "io/StateSamples.h"

#include <gtest/gtest.h>

using TestSupport::getParameter;
using TestSupport::setParameter;

namespace
{
struct Setting
{
    const char* id;
    float value;
};

// Values away from every default, including a switch and the integer.
const Setting nonDefaults[] = {
    { ParamIDs::inputGain, 6.5f }, { ParamIDs::bypass, 1.0f },      { ParamIDs::body, 0.73f },
    { ParamIDs::capo, -5.0f },     { ParamIDs::gateThresh, -42.3f }, { ParamIDs::eq1k, -7.2f },
    { ParamIDs::compAmount, 55.5f }, { ParamIDs::globalOut, -3.0f },  { ParamIDs::piezoMic, 1.0f },
};

juce::MemoryBlock stateOf (CorvaneProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Normalised values in host order. They are compared exactly, so a restore that is off by a
// rounding error counts as a change.
std::vector<float> allValues (CorvaneProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}
} // namespace

TEST (ProcessorState, BlobIsTheWrappedParameterDocument)
{
    CorvaneProcessor processor;
    setParameter (processor, ParamIDs::eq1k, 3.0f);
    const auto block = stateOf (processor);
    const auto* bytes = static_cast<const char*> (block.getData());

    // The layout is four magic bytes, a four-byte length, the XML text and a closing zero, so even
    // one character of text makes ten bytes; the reads below rely on this size.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::string (bytes, 4), "VC2!");

    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ (length & 0x80000000u, 0u);
    // The length counts the text's UTF-8 bytes without header or closing zero: 1000 bytes of text
    // make a block of 1009.
    ASSERT_EQ (block.getSize(), 8u + length + 1u);
    EXPECT_EQ (bytes[8 + length], 0);

    const auto xml = juce::parseXML (juce::String::fromUTF8 (bytes + 8, static_cast<int> (length)));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Parameters"));
    EXPECT_TRUE (xml->hasAttribute ("namModel"));
    EXPECT_TRUE (xml->hasAttribute ("irFile"));
    EXPECT_EQ (xml->getNumChildElements(), ParamIDs::numParameters);

    // Children in parameter order, each with its identifier and plain value.
    int index = 0;
    for (auto* child : xml->getChildIterator())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index++]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_TRUE (child->hasTagName ("PARAM"));
        EXPECT_EQ (child->getStringAttribute ("id"), parameter->getParameterID());
    }
    auto* eq = xml->getChildByAttribute ("id", ParamIDs::eq1k);
    ASSERT_NE (eq, nullptr);
    // Values are saved in plain units: 3 dB is written as 3, not as the normalised (3 + 12) / 24 =
    // 0.625.
    EXPECT_DOUBLE_EQ (eq->getDoubleAttribute ("value"), 3.0);
}

TEST (ProcessorState, RoundTripRestoresEveryValue)
{
    CorvaneProcessor source;
    for (const auto& setting : nonDefaults)
        setParameter (source, setting.id, setting.value);
    const auto block = stateOf (source);

    CorvaneProcessor restored;
    restored.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    // Exact equality shows that nothing was lost on the way, but would also hold if neither
    // processor had taken the settings; the loop below rules that out.
    EXPECT_EQ (allValues (restored), allValues (source));
    for (const auto& setting : nonDefaults)
        EXPECT_NEAR (getParameter (restored, setting.id), setting.value, 1e-5f) << setting.id;

    // And the state of the restored processor is byte-identical.
    EXPECT_EQ (stateOf (restored), block);
}

TEST (ProcessorState, RefusedDataChangesNothing)
{
    CorvaneProcessor source;
    setParameter (source, ParamIDs::inputGain, 12.0f);
    const auto valid = stateOf (source);

    // Gives any XML text a valid header and length, so that a case built with it can be refused
    // for its content alone.
    auto wrap = [] (const juce::String& xmlText)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xmlText), block);
        return block;
    };

    struct Case
    {
        const char* what;
        juce::MemoryBlock data;
    };
    // Each case fails at a different point: no bytes, no length after the magic, text that breaks
    // off before its root element closes, no magic at all, and a well-formed wrapper around a root
    // of another name.
    const Case cases[] = {
        { "empty", {} },
        { "magic only", juce::MemoryBlock ("VC2!", 4) },
        { "truncated", juce::MemoryBlock (valid.getData(), valid.getSize() / 2) },
        { "plain text", juce::MemoryBlock ("not a state at all, just words", 30) },
        { "foreign root", wrap (R"(<Other><PARAM id="inputGain" value="3"/></Other>)") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CorvaneProcessor processor;
        // A value away from its default makes a reset visible as well as a value taken over from
        // the refused data.
        setParameter (processor, ParamIDs::outputGain, -4.0f);
        const auto before = allValues (processor);

        processor.setStateInformation (c.data.getData(), static_cast<int> (c.data.getSize()));
        EXPECT_EQ (allValues (processor), before);
    }
}

TEST (ProcessorState, PartialDocumentSetsUnnamedParametersToDefaults)
{
    CorvaneProcessor processor;
    // Set before the restore to show that a parameter the document leaves out goes to its default
    // of 0 and does not keep the older -4.
    setParameter (processor, ParamIDs::outputGain, -4.0f);

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (
        *juce::parseXML (R"(<Parameters namModel="" irFile=""><PARAM id="body" value="0.2"/></Parameters>)"), block);
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    EXPECT_NEAR (getParameter (processor, ParamIDs::body), 0.2f, 1e-6f);
    EXPECT_NEAR (getParameter (processor, ParamIDs::outputGain), 0.0f, 1e-6f);

    // The tree is whole again: a later save holds every parameter.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (stateOf (processor).getData(),
                                                             static_cast<int> (stateOf (processor).getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), ParamIDs::numParameters);
}

TEST (ProcessorState, HostReportedValues)
{
    CorvaneProcessor processor;
    EXPECT_EQ (processor.getName(), "Tambrel");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    // Nothing is prepared and the capo's quality mode is off; with that mode on, a prepared
    // processor reports a latency above zero.
    EXPECT_EQ (processor.getLatencySamples(), 0);

    EXPECT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 1);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

TEST (ProcessorState, BusLayoutsAcceptMonoAndStereoOnly)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set input, output;
        bool accepted;
    };
    // One or two channels are accepted on either side, in all four combinations. A disabled side
    // is refused, and so is a layout with more than two channels on the input or the output.
    const Case cases[] = {
        { Set::mono(), Set::stereo(), true },          { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },        { Set::stereo(), Set::mono(), true },
        { Set::disabled(), Set::stereo(), false },     { Set::mono(), Set::disabled(), false },
        { Set::mono(), Set::create5point1(), false },  { Set::quadraphonic(), Set::stereo(), false },
    };

    CorvaneProcessor processor;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

namespace
{
// One second of a guitar-like signal through a processor with the acoustic
// chain, its impulse response and its body image playing.
std::vector<float> playThrough (CorvaneProcessor& processor)
{
    TestSupport::prepare (processor, 1, 2, 48000.0, 256);
    // This switches the acoustic chain on, since the chain is off while the parameter is 0, and
    // the full body mix makes the image audible. Both settings stay in the processor and so enter
    // a state saved afterwards.
    setParameter (processor, ParamIDs::bypass, 1.0f);
    setParameter (processor, ParamIDs::bodyMix, 100.0f);
    const auto input = TestSupport::noise (48000, 0.2f, 7);
    std::vector<float> output;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 256);
    // Only whole blocks are played: 48000 samples give 187 blocks, or 47872 samples, and the last
    // 128 are left out.
    for (size_t start = 0; start + 256 <= input.size(); start += 256)
    {
        buffer.clear();
        buffer.copyFrom (0, 0, input.data() + start, 256);
        processor.processBlock (buffer, midi);
        output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 256);
    }
    return output;
}

// Noise that dies away exponentially, shaped like a measured response. The rate is per sample:
// 4000 samples at 0.002 and 20000 at 0.0004 both end near exp (-8), about 0.0003 of the starting
// level. The first sample is set to 1 so that the response has a clear onset.
juce::AudioBuffer<float> decaying (int length, float rate, unsigned int seed)
{
    const auto noise = TestSupport::noise (static_cast<size_t> (length), 0.5f, seed);
    juce::AudioBuffer<float> audio (1, length);
    for (int i = 0; i < length; ++i)
        audio.setSample (0, i, noise[static_cast<size_t> (i)] * std::exp (-rate * static_cast<float> (i)));
    audio.setSample (0, 0, 1.0f);
    return audio;
}
} // namespace

// A session opened after its files were moved (or on another machine)
// sounds as it was saved: the state carries the samples of the player's own
// impulse response and body image, and still names their files.
TEST (ProcessorState, OwnResponseAndImageTravelWithTheState)
{
    TestSupport::ScratchFolder scratch;
    const auto response = scratch.file ("room.wav"), image = scratch.file ("my guitar.wav");
    // Neither file is at the 48000 Hz played, so the samples a state carries are of use only
    // together with their rate.
    TestSupport::writeWav (response, decaying (4000, 0.002f, 3), 44100.0);
    TestSupport::writeWav (image, decaying (20000, 0.0004f, 5), 96000.0);   // longer than a quarter second

    CorvaneProcessor original;
    juce::String whyNot;
    ASSERT_TRUE (original.voicing().loadImpulseResponse (response.getFullPathName(), whyNot)) << whyNot;
    ASSERT_TRUE (original.voicing().loadBodyImage (image.getFullPathName(), whyNot)) << whyNot;
    // Played before the state is saved, so that the settings made in playThrough are part of it.
    const auto expected = playThrough (original);
    const auto state = stateOf (original);
    EXPECT_LT (state.getSize(), 400000u);

    // Gone before the second processor exists, so whatever it plays has to come from the state.
    ASSERT_TRUE (response.deleteFile() && image.deleteFile());
    CorvaneProcessor reopened;
    reopened.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_EQ (reopened.voicing().getBodyImagePath(), image.getFullPathName());
    EXPECT_EQ (reopened.voicing().getIrPath(), response.getFullPathName());
    EXPECT_EQ (playThrough (reopened), expected);

    // The samples never enter the parameter tree (nor a preset saved from it),
    // and the reopened processor saves them again.
    EXPECT_FALSE (reopened.parameters.copyState().getChildWithName (StateSamples::elementName).isValid());
    // Equal bytes mean that repeated saving and opening does not wear the samples down, as another
    // resampling each time would.
    EXPECT_EQ (stateOf (reopened), state);
}

// Carried samples that cannot be used are ignored: the state loads as one
// without them would.
TEST (ProcessorState, UnusableCarriedSamplesAreIgnored)
{
    CorvaneProcessor processor;
    const auto stateWith = [&processor] (const juce::String& samplesElement)
    {
        // The text starts after the eight header bytes and is read up to its closing zero. The
        // temporary block lives until the end of this statement, long enough for the parse.
        auto xml = juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (stateOf (processor).getData()) + 8));
        // No file is expected there, so an image under this name can come only from the carried
        // samples.
        xml->setAttribute ("bodyImage", "/nowhere/gone.wav");
        if (auto element = juce::parseXML (samplesElement))
            xml->addChildElement (element.release());
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        return block;
    };
    const auto encoded = [] (const std::vector<float>& samples, size_t bytes)
    { return juce::MemoryBlock (samples.data(), bytes).toBase64Encoding(); };
    const auto element = [] (const juce::String& rate, const juce::String& samples)
    { return "<ResponseSamples for=\"bodyImage\" rate=\"" + rate + "\" samples=\"" + samples + "\"/>"; };
    const auto one = encoded ({ 1.0f }, 4);
    // The base64 form begins with the byte count and a dot. The second case keeps the characters
    // for four bytes but puts 2000000000 before the dot, so a reader that relied on the count
    // would allocate far more than the text holds.
    const juce::String cases[] = {
        element ("48000", one),   // usable: the control case
        element ("48000", "2000000000" + one.fromFirstOccurrenceOf (".", true, false)),   // claims 2 GB
        element ("0", one),
        element ("48000", encoded ({ std::numeric_limits<float>::quiet_NaN() }, 4)),
        element ("48000", encoded ({ 1.0f }, 3)),   // not whole floats
        element ("48000", ""),
    };
    for (const auto& text : cases)
    {
        const auto block = stateWith (text);
        CorvaneProcessor restored;
        restored.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        // The built-in image, as without samples; only the control case plays its own.
        EXPECT_EQ (restored.voicing().getBodyImagePath(), text == cases[0] ? "/nowhere/gone.wav" : "") << text;
    }
}

// A state that names files it cannot supply (gone, or not files at all, and
// not carried): the rest of it plays, an image falls back to the built-in
// steel-string one, and every file that could not be loaded is said, once.
TEST (ProcessorState, FilesAStateCannotSupplyAreSaidOnce)
{
    TestSupport::ScratchFolder scratch;
    const auto path = [&scratch] (const char* name) { return scratch.file (name).getFullPathName(); };
    ModelTestFiles::writeFile (path ("amp.nam").toStdString(), ModelTestFiles::linearModel ({ 0.1f }, 1, false));
    TestSupport::writeWav (scratch.file ("room.wav"), decaying (4000, 0.002f, 3), 44100.0);
    TestSupport::writeWav (scratch.file ("mine.wav"), decaying (4000, 0.002f, 5), 48000.0);
    // Opening a pipe that has no writer blocks, so a loader that opened it before checking what
    // kind of file it is would hang here.
    ASSERT_TRUE (TestSupport::makeNamedPipe (scratch.file ("fifo")));

    // The document has no parameter elements and no carried samples, so each file has to be found
    // at its path.
    const auto stateNaming = [] (const juce::String& model, const juce::String& response, const juce::String& image)
    {
        juce::XmlElement xml ("Parameters");
        xml.setAttribute ("namModel", model);
        xml.setAttribute ("irFile", response);
        xml.setAttribute ("bodyImage", image);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        return block;
    };

    struct Case
    {
        const char* name;
        juce::String model, response, image;
        juce::StringArray problems;
        juce::String imagePlayed;
    };
    // Names a path of another installation, yet no problem is expected: its built-in response is
    // replaced by the one of this installation.
    const auto otherInstallation = juce::String ("/home/someone/.config/Corvane/ir.wav");
    const Case cases[] = {
        { "every file there", path ("amp.nam"), path ("room.wav"), path ("mine.wav"), {}, path ("mine.wav") },
        { "names none", "", "", "", {}, "" },
        { "built-in files", "", otherInstallation, BodyImage::nylonImage, {}, BodyImage::nylonImage },
        { "a model gone", path ("gone.nam"), "", "", { "model gone.nam: the file does not exist: " + path ("gone.nam") }, "" },
        { "a response gone", "", path ("gone.wav"), "", { "impulse response gone.wav: the file does not exist: " + path ("gone.wav") }, "" },
        { "an image gone", "", "", path ("gone.wav"), { "body image gone.wav: the file does not exist: " + path ("gone.wav") }, "" },
        { "a pipe for each", path ("fifo"), path ("fifo"), path ("fifo"),
          { "model fifo: not a regular file (a folder, a pipe or a device): " + path ("fifo"),
            "impulse response fifo: not a regular file (a folder, a pipe or a device): " + path ("fifo"),
            "body image fifo: not a regular file (a folder, a pipe or a device): " + path ("fifo") }, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CorvaneProcessor processor;
        const auto block = stateNaming (c.model, c.response, c.image);
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        EXPECT_EQ (processor.voicing().getRestoreProblems(), c.problems);
        EXPECT_EQ (processor.voicing().getBodyImagePath(), c.imagePlayed);
        // Enough for this table: no case with a problem names a model that loads.
        EXPECT_EQ (processor.voicing().getModelPath(), c.problems.isEmpty() ? c.model : "");
        if (c.response == otherInstallation)
        {
            EXPECT_EQ (processor.voicing().getIrPath(), processor.voicing().getBuiltInResponsePath());
        }
        // All problems of a restore go into one sentence, so the case with three pipes still gives
        // a single notice. Taking it empties the queue, and the second take below has to find
        // nothing.
        const auto notices = processor.takeNotices();
        EXPECT_EQ (notices, c.problems.isEmpty() ? juce::StringArray()
                                                 : juce::StringArray ("The session was restored without its "
                                                                      + c.problems.joinIntoString ("; ") + "."));
        EXPECT_TRUE (processor.takeNotices().isEmpty());
    }

    // Samples the state carries stand in for files that are gone.
    CorvaneProcessor original;
    juce::String whyNot;
    ASSERT_TRUE (original.voicing().loadImpulseResponse (path ("room.wav"), whyNot)) << whyNot;
    ASSERT_TRUE (original.voicing().loadBodyImage (path ("mine.wav"), whyNot)) << whyNot;
    const auto saved = stateOf (original);
    ASSERT_TRUE (scratch.file ("room.wav").deleteFile() && scratch.file ("mine.wav").deleteFile());
    CorvaneProcessor reopened;
    reopened.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    // A file that is gone but whose samples are carried is no problem to report, and its path is
    // kept even though nothing is there.
    EXPECT_TRUE (reopened.voicing().getRestoreProblems().isEmpty()) << reopened.voicing().getRestoreProblems().joinIntoString ("\n");
    EXPECT_EQ (reopened.voicing().getBodyImagePath(), path ("mine.wav"));
}
