/*
 * Checks how the processor saves and restores its parameters, and what it tells a host about
 * itself. The state tests set parameters in plain units, serialise them through stateOf, and feed
 * the bytes to setStateInformation. allValues then compares the parameters before and after, or
 * between two processors. The remaining tests read the host-facing values, try channel layouts and
 * open the editor. Every test builds its own processor, so nothing carries over from one to the
 * next.
 */
#include "TestSupport.h"
#include "engine/ParamIDs.h"

#include <gtest/gtest.h>

using TestSupport::getParameter;
using TestSupport::setParameter;

namespace
{
// The value is in the parameter's own units, such as -5 for capo, not the normalised 0 to 1 that
// getValue returns.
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

// Serialises anew on each call and returns by value, so a data pointer taken from an unnamed
// result is good only until the end of that full expression.
juce::MemoryBlock stateOf (CorvaneProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Collects the normalised values in parameter order. Comparing two of these vectors is exact, with
// no tolerance.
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

    // The reads below need the eight header bytes, and the smallest non-empty document adds one
    // character and a terminator, so the test stops here if the block is shorter.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::string (bytes, 4), "VC2!");

    // Bytes 4 to 7 hold the text length, which leaves out both the header and the final zero byte:
    // a text of 100 characters makes a block of 109 bytes.
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    // With the top bit clear, the cast to int further down can't turn the length negative.
    EXPECT_EQ (length & 0x80000000u, 0u);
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
        // The child count above is only expected, not asserted. JUCE's array yields null for an
        // index past its end, so a surplus child stops the test at the next line.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index++]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_TRUE (child->hasTagName ("PARAM"));
        EXPECT_EQ (child->getStringAttribute ("id"), parameter->getParameterID());
    }
    auto* eq = xml->getChildByAttribute ("id", ParamIDs::eq1k);
    ASSERT_NE (eq, nullptr);
    EXPECT_DOUBLE_EQ (eq->getDoubleAttribute ("value"), 3.0);
}

TEST (ProcessorState, RoundTripRestoresEveryValue)
{
    CorvaneProcessor source;
    for (const auto& setting : nonDefaults)
        setParameter (source, setting.id, setting.value);
    const auto block = stateOf (source);

    // Starts from defaults, so any value the state fails to carry shows up as a difference from
    // the source.
    CorvaneProcessor restored;
    restored.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    EXPECT_EQ (allValues (restored), allValues (source));
    // The comparison above would also pass if setParameter had done nothing to the source, so the
    // restored values are checked against the table too.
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

    // Gives the text the same header a real state has. The text must be well-formed, because the
    // parse result is dereferenced unchecked.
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
    // The truncated case keeps its magic and the full length in its header, but the text breaks
    // off. The foreign root is wrapped correctly, so only its tag name and contents tell it from a
    // state.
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
        // Off its default of 0 dB, so a refusal that reset the parameters would be noticed as well
        // as one that applied part of the data.
        setParameter (processor, ParamIDs::outputGain, -4.0f);
        const auto before = allValues (processor);

        processor.setStateInformation (c.data.getData(), static_cast<int> (c.data.getSize()));
        EXPECT_EQ (allValues (processor), before);
    }
}

TEST (ProcessorState, PartialDocumentSetsUnnamedParametersToDefaults)
{
    CorvaneProcessor processor;
    setParameter (processor, ParamIDs::outputGain, -4.0f);

    // Names body alone. The output gain set above must fall back to 0 instead of staying at -4, so
    // loading replaces the whole state and doesn't merge into it.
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
    // Queried without prepareToPlay, so these values, the latency of 0 included, hold for a
    // processor that has only been constructed.
    CorvaneProcessor processor;
    EXPECT_EQ (processor.getName(), "Tambrel");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_EQ (processor.getLatencySamples(), 0);

    EXPECT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    // The default layout is mono in and stereo out.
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
    // Mono and stereo are accepted in all four combinations. A disabled side is refused, and so is
    // one with more than two channels.
    const Case cases[] = {
        { Set::mono(), Set::stereo(), true },          { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },        { Set::stereo(), Set::mono(), true },
        { Set::disabled(), Set::stereo(), false },     { Set::mono(), Set::disabled(), false },
        { Set::mono(), Set::create5point1(), false },  { Set::quadraphonic(), Set::stereo(), false },
    };

    CorvaneProcessor processor;
    for (const auto& c : cases)
    {
        // One set for each direction matches the processor's single input and output bus. JUCE
        // refuses a layout with another bus count before the processor sees its channel sets.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

TEST (ProcessorState, EditorIsAFullSizeBoard)
{
    CorvaneProcessor processor;
    // createEditor hands ownership to the caller. Declared after the processor, the editor is
    // destroyed first, as it must be because it holds a reference to the processor.
    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1600);
    EXPECT_EQ (editor->getHeight(), 900);
}
