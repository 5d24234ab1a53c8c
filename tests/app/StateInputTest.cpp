/*
 * Feeds hand-made and damaged saved states to the processor and checks what its parameters hold
 * afterwards. Most tests wrap an XML text as a binary state, give it to a fresh processor through
 * setStateInformation and read the parameters back; some then save again and inspect the XML that
 * comes out. Two outcomes are told apart throughout: a state refused as a whole leaves the
 * parameters as they were, while one that is accepted puts every parameter it gives no usable
 * value for back to its default. Many tests therefore set a parameter to something other than its
 * default before restoring.
 */
#include "TestSupport.h"
#include "io/DecimalNotation.h"
#include "engine/ParamIDs.h"
#include "io/StateDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

namespace
{
// The text as a state blob, exactly as given (not parsed on the way): the
// framework's wrapper, "VC2!", the text's length, the text and a zero.
juce::MemoryBlock wrap (const juce::String& xmlText)
{
    // The text is written as given, so a document that no XML writer would produce still reaches
    // the processor. The blob is 9 bytes longer than the text: "<Parameters/>" has 13 bytes and
    // gives 22.
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    // This length leaves out the closing zero, and so does the size field written from it. The
    // text is then written with one byte more to include the zero, which toRawUTF8 guarantees is
    // there.
    const auto bytes = static_cast<int> (xmlText.getNumBytesAsUTF8());
    out.writeInt (bytes);
    out.write (xmlText.toRawUTF8(), static_cast<size_t> (bytes) + 1);
    return out.getMemoryBlock();
}

// After any restore every parameter must hold a finite value inside its
// range, and the processor must still turn a tone into finite output.
void expectUsable (CorvaneProcessor& processor)
{
    // A failed ASSERT in here leaves this function only, not the test that called it. A caller
    // that must stop has to ask HasFatalFailure itself.
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        // The raw value is in the parameter's own units, not the normalised 0 to 1, so it can be
        // compared with the start and end of the range directly.
        const auto raw = processor.parameters.getRawParameterValue (ranged->getParameterID())->load();
        const auto& range = ranged->getNormalisableRange();
        // NaN would fail the two range checks as well, since every comparison with it is false;
        // this check makes the reason plain in the output.
        EXPECT_TRUE (std::isfinite (raw)) << ranged->getParameterID();
        EXPECT_GE (raw, range.start) << ranged->getParameterID();
        EXPECT_LE (raw, range.end) << ranged->getParameterID();
    }

    // Values inside their ranges do not prove that the audio code copes with them, so four blocks
    // of 512 samples are played as well. The first sample that is not finite ends the check, which
    // avoids up to 4096 failure messages.
    TestSupport::prepare (processor, 1, 2);
    juce::MidiBuffer midi;
    for (int block = 0; block < 4; ++block)
    {
        auto buffer = TestSupport::sine (2, 512, 330.0f, 0.5f);
        processor.processBlock (buffer, midi);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i))) << channel << "/" << i;
    }
}
} // namespace

TEST (StateInput, MalformedDocumentsRestoreIntoRange)
{
    // 1,048,576 characters. The case that uses it repeats it four times, as two paths, an id and a
    // value, which makes a document of a little over 4 MiB.
    const juce::String hugeText (std::string (1 << 20, 'x'));
    struct Case
    {
        const char* what;
        juce::String xml;
    };
    // These cases ask only that the processor stays usable, not which values it ends up with; the
    // tests further down pin those.
    const Case cases[] = {
        { "no parameters", "<Parameters/>" },
        { "extra parameters and attributes",
          R"(<Parameters color="red"><PARAM id="nonsense" value="5"/><PARAM id="inputGain" value="3" extra="1"/><Other/></Parameters>)" },
        { "duplicated", R"(<Parameters><PARAM id="inputGain" value="3"/><PARAM id="inputGain" value="-7"/></Parameters>)" },
        { "out of range", R"(<Parameters><PARAM id="inputGain" value="1e9"/><PARAM id="capo" value="-400"/>)"
                          R"(<PARAM id="comp_amount" value="-1e30"/><PARAM id="bypass" value="7"/></Parameters>)" },
        { "not numbers", R"(<Parameters><PARAM id="inputGain" value="loud"/><PARAM id="body" value=""/>)"
                         R"(<PARAM id="air"/><PARAM value="3"/></Parameters>)" },
        { "not finite", R"(<Parameters><PARAM id="inputGain" value="nan"/><PARAM id="outputGain" value="inf"/>)"
                        R"(<PARAM id="body" value="-inf"/><PARAM id="eq_1k" value="NaN"/><PARAM id="capo" value="1e400"/>)"
                        R"(<PASAM id="air" value="nan"/></Parameters>)" },
        { "huge attributes", "<Parameters namModel=\"" + hugeText + "\" irFile=\"/" + hugeText + "\"><PARAM id=\"" + hugeText
                                 + "\" value=\"" + hugeText + "\"/></Parameters>" },
        { "paths that are no files", R"(<Parameters namModel="/dev/null" irFile="/"><PARAM id="body" value="0.2"/></Parameters>)" },
        { "relative paths", R"(<Parameters namModel="model.nam" irFile="../ir.wav"/>)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new processor for each case, so that nothing restored by one case can hide or cause a
        // failure in the next.
        CorvaneProcessor processor;
        const auto data = wrap (c.xml);
        ASSERT_GT (data.getSize(), 0u);
        processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));
        expectUsable (processor);
    }
}

TEST (StateInput, TextThatIsNotUtf8IsRefused)
{
    // The gain of 9 is the marker: a damaged copy that was restored after all would show 9, while
    // a refused one leaves the new processor at its default of 0.
    CorvaneProcessor source;
    TestSupport::setParameter (source, ParamIDs::inputGain, 9.0f);
    juce::MemoryBlock valid;
    source.getStateInformation (valid);

    // The position counts from the start of the blob, so the 8 bytes of magic and size come first:
    // position 60 is byte 52 of the text. Bytes are overwritten, never inserted, which keeps the
    // size field right and leaves the encoding as the only thing wrong.
    struct Case { const char* what; size_t at; std::vector<unsigned char> bytes; };
    // The last byte of the blob is the closing zero, so size - 2 is the last byte of the text.
    // 0xF0 there announces three more bytes where only the zero follows. 0xC0 0xAF spells "/"
    // (0x2F) in two bytes, and UTF-8 allows only the shortest form.
    const Case cases[] = {
        { "a lead byte at the very end", valid.getSize() - 2, { 0xF0 } },
        { "a run of 0xFF in an attribute", 60, { 0xFF, 0xFF, 0xFF, 0xFF } },
        { "a stray continuation byte", 70, { 0x80 } },
        { "an overlong slash", 70, { 0xC0, 0xAF } },
    };
    for (const auto& c : cases)
    {
        auto data = valid;
        for (size_t i = 0; i < c.bytes.size(); ++i)
            static_cast<unsigned char*> (data.getData())[c.at + i] = c.bytes[i];

        CorvaneProcessor processor;
        processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));
        EXPECT_EQ (TestSupport::getParameter (processor, ParamIDs::inputGain), 0.0f) << c.what;
    }

    // A processing instruction followed by text sends the framework's parser
    // into an endless loop; such a document is refused, the declaration is not.
    for (const auto* xml : { "<Parameters><?note x?>text<PARAM id=\"inputGain\" value=\"5\"/></Parameters>",
                             "<?xml version=\"1.0\"?><Parameters><?x?>t</Parameters>" })
    {
        // That the restore returns at all is half of the test here. The first document also holds
        // a gain of 5, which must not arrive.
        const auto data = wrap (xml);
        CorvaneProcessor processor;
        processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));
        EXPECT_EQ (TestSupport::getParameter (processor, ParamIDs::inputGain), 0.0f) << xml;
    }

    // Text in other scripts is fine.
    const auto accented = wrap (juce::String::fromUTF8 ("<Parameters namModel=\"/tmp/caf\xc3\xa9 \xe2\x99\xaa.nam\">"
                                                        "<PARAM id=\"inputGain\" value=\"5\"/></Parameters>"));
    // The name holds a two-byte and a three-byte character, C3 A9 and E2 99 AA. The gain of 5
    // arriving shows that the check accepts well-formed sequences and does not simply demand
    // ASCII.
    CorvaneProcessor processor;
    processor.setStateInformation (accented.getData(), static_cast<int> (accented.getSize()));
    EXPECT_EQ (TestSupport::getParameter (processor, ParamIDs::inputGain), 5.0f);
}

TEST (StateInput, OutOfRangeValuesAreClampedAndNonFiniteOnesIgnored)
{
    // One state holds all three kinds, which shows that each value is judged by itself: the NaN
    // neither spoils the two clamped values nor causes the whole state to be refused.
    CorvaneProcessor processor;
    const auto data = wrap (R"(<Parameters><PARAM id="inputGain" value="1e9"/><PARAM id="outputGain" value="nan"/>)"
                            R"(<PARAM id="capo" value="-400"/></Parameters>)");
    processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));

    const auto raw = [&processor] (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); };
    const auto range = [&processor] (const char* id) { return processor.parameters.getParameterRange (id); };
    EXPECT_EQ (raw (ParamIDs::inputGain), range (ParamIDs::inputGain).end);
    // -400 lies below the range and lands on its lower end, just as 1e9 lands on the upper end of
    // the input gain.
    EXPECT_EQ (raw (ParamIDs::capo), -12.0f);
    EXPECT_EQ (raw (ParamIDs::outputGain), 0.0f) << "a value that is not a number counts as absent: the default";
}

TEST (StateInput, RandomBytesNeverBreakTheProcessor)
{
    // The seed is fixed and the standard defines the generator's sequence, so each run tries the
    // same data and the round number in a failure is enough to find it again.
    std::mt19937 random (11);
    CorvaneProcessor source;
    juce::MemoryBlock valid;
    source.getStateInformation (valid);

    for (int round = 0; round < 300; ++round)
    {
        juce::MemoryBlock data;
        // The 300 rounds are shared equally, 100 for each kind of data.
        switch (round % 3)
        {
            case 0: // bytes of any kind
                // The size runs from 0 to 199, so an empty block can occur too; the fill loop then
                // does nothing.
                data.setSize (static_cast<size_t> (random() % 200));
                break;
            case 1: // the right magic and size field, then noise
                // The first 8 bytes come from a real state, so the size field still gives that
                // state's length while 0 to 299 bytes follow. The two need not agree, which tests
                // the reading of the length. The bytes added by setSize hold nothing defined until
                // the loop below fills them.
                data = juce::MemoryBlock (valid.getData(), 8);
                data.setSize (8 + static_cast<size_t> (random() % 300));
                break;
            default: // a valid state with some bytes changed
                data = valid;
                break;
        }
        auto* bytes = static_cast<unsigned char*> (data.getData());
        // Kinds 1 and 2 keep their first 8 bytes, since a broken magic would end the restore
        // before the text is looked at.
        const auto start = round % 3 == 0 ? 0u : 8u;
        // Kinds 0 and 1 have every byte from the start position replaced. In kind 2 each byte has
        // a chance of 1 in 20, so long stretches of the XML survive and the damage reaches further
        // into the restore.
        for (size_t i = start; i < data.getSize(); ++i)
            if (round % 3 != 2 || random() % 20 == 0)
                bytes[i] = static_cast<unsigned char> (random());

        CorvaneProcessor processor;
        processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));
        SCOPED_TRACE (round);
        expectUsable (processor);
        // A fatal failure inside expectUsable does not end this loop by itself; without this the
        // remaining rounds would run on and bury the first report.
        if (HasFatalFailure())
            return;
    }
}

TEST (StateInput, DeepOrOversizedStatesAreIgnoredBeforeParsing)
{
    // Builds the given number of nested elements inside the root, closes them all and then adds a
    // gain of 5. The text is well formed at any depth, so only the depth can be the reason for a
    // refusal.
    const auto deep = [] (int levels)
    {
        juce::String text ("<Parameters>");
        text << juce::String::repeatedString ("<a>", levels) << juce::String::repeatedString ("</a>", levels)
             << "<PARAM id=\"inputGain\" value=\"5\"/></Parameters>";
        return text;
    };
    struct Case
    {
        const char* what;
        juce::String xml;
        bool restored;
    };
    // The root counts as a level, so deep (n) is n + 1 levels deep: deep (maxNestingDepth) is one
    // too many and deep (maxNestingDepth - 1) just fits. In the size case the attribute alone
    // fills maxTextBytes, and the markup around it takes the text past the limit whatever its
    // value.
    const Case cases[] = {
        { "nested 50,000 deep", deep (50000), false },
        { "nested one level deeper than allowed", deep (StateDocument::maxNestingDepth), false },
        { "nested as deep as allowed", deep (StateDocument::maxNestingDepth - 1), true },
        // Markup inside comments and CDATA opens no level.
        { "tags in comments and CDATA",
          "<Parameters note=\"a/>\"><!--" + juce::String::repeatedString ("<a>", 20)
              + "--><![CDATA[" + juce::String::repeatedString ("<a>", 20) + "]]><PARAM id=\"inputGain\" value=\"5\"/></Parameters>",
          true },
        { "larger than any state",
          "<Parameters pad=\"" + juce::String::repeatedString ("x", static_cast<int> (StateDocument::maxTextBytes))
              + "\"><PARAM id=\"inputGain\" value=\"5\"/></Parameters>",
          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CorvaneProcessor processor;
        // Tells an ignored state from a restored one. None of the documents names the output gain,
        // so a restore returns it to 0, while an ignored state leaves it at -6.
        TestSupport::setParameter (processor, ParamIDs::outputGain, -6.0f);
        const auto data = wrap (c.xml);
        processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));

        EXPECT_EQ (TestSupport::getParameter (processor, ParamIDs::inputGain), c.restored ? 5.0f : 0.0f);
        EXPECT_EQ (TestSupport::getParameter (processor, ParamIDs::outputGain), c.restored ? 0.0f : -6.0f)
            << "an ignored state leaves every parameter as it was";
    }
}

TEST (StateInput, EveryParameterIsFiniteAfterARestoreAndEverySaveHoldsAllValues)
{
    // A state that names two parameters, one of them without a value, and
    // one that holds values that are not numbers. The processor had other
    // values before: what the state does not give returns to the default.
    const juce::String states[] = {
        R"(<Parameters><PARAM id="inputGain" value="3"/><PARAM id="body" value="0.2"/><PARAM id="air"/></Parameters>)",
        R"(<Parameters><PARAM id="inputGain" value="nan"/><PARAM id="outputGain" value="NaN"/>)"
        R"(<PARAM id="body" value="0.2"/><PARAM id="global_out" value="inf"/><PARAM id="global_out"/></Parameters>)",
    };

    for (const auto& xml : states)
    {
        SCOPED_TRACE (xml);
        CorvaneProcessor processor;
        // None of these three gets a usable value from either state, so the 2 set here has to give
        // way to the default. In the second state global_out appears twice, once as "inf" and once
        // without a value, and neither entry counts.
        for (const auto* id : { ParamIDs::outputGain, ParamIDs::air, ParamIDs::globalOut })
            TestSupport::setParameter (processor, id, 2.0f);

        const auto data = wrap (xml);
        processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));
        // A tolerance is used because 0.2 has no exact float form and may be rounded again on its
        // way through the parameter's range.
        EXPECT_NEAR (TestSupport::getParameter (processor, ParamIDs::body), 0.2f, 1e-6f);
        for (auto* parameter : processor.getParameters())
        {
            // A cast to a reference throws if the parameter is of another type, so no null check
            // is needed here.
            const auto& ranged = dynamic_cast<const juce::RangedAudioParameter&> (*parameter);
            const auto& id = ranged.getParameterID();
            const auto value = TestSupport::getParameter (processor, id);
            ASSERT_TRUE (std::isfinite (value)) << id;
            // These two are left out because a state gives them values: the gain is 3 after the
            // first state, and body is 0.2 after both.
            if (id != ParamIDs::inputGain && id != ParamIDs::body)
            {
                // getDefaultValue is normalised, so it is converted to the parameter's own units
                // before the comparison.
                EXPECT_EQ (value, ranged.convertFrom0to1 (ranged.getDefaultValue())) << id;
            }
        }

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        const auto savedXml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
        ASSERT_NE (savedXml, nullptr);
        // The count is asserted before the loop because the loop pairs the n-th saved entry with
        // the n-th parameter. The order of the saved entries is thereby tested too.
        ASSERT_EQ (savedXml->getNumChildElements(), ParamIDs::numParameters);
        int index = 0;
        for (const auto* entry : savedXml->getChildIterator())
        {
            const auto& parameter = dynamic_cast<const juce::RangedAudioParameter&> (*processor.getParameters()[index++]);
            EXPECT_EQ (entry->getStringAttribute ("id"), parameter.getParameterID());
            // getDoubleAttribute gives 0 for an attribute that is missing, which would pass
            // unnoticed for any parameter whose value is 0.
            ASSERT_TRUE (entry->hasAttribute ("value")) << entry->toString();
            EXPECT_FLOAT_EQ (static_cast<float> (entry->getDoubleAttribute ("value")),
                             TestSupport::getParameter (processor, parameter.getParameterID()));
        }
    }
}

// The framework's XML parser expands the entities a document type declares
// without limit: one that names itself recursed until the stack overflowed,
// in 130 bytes. Tambrel writes no declarations, so any is refused unparsed.
TEST (StateInput, DeclarationsAreRefusedBeforeParsing)
{
    // The entity "a" stands for 5, so expanding it would show up as a gain of 5. The last two hold
    // a plain 5 and are refused only for the declaration in the text, even where it sits inside a
    // comment.
    const char* const refused[] = {
        R"(<!DOCTYPE Parameters [<!ENTITY X "a&X;">]><Parameters><PARAM id="inputGain" value="&X;"/></Parameters>)",
        R"(<?xml version="1.0"?><!DOCTYPE Parameters [<!ENTITY a "5">]><Parameters><PARAM id="inputGain" value="&a;"/></Parameters>)",
        R"(<!DOCTYPE Parameters SYSTEM "/dev/zero"><Parameters><PARAM id="inputGain" value="&x;"/></Parameters>)",
        R"(<Parameters><!ENTITY a "5"><PARAM id="inputGain" value="5"/></Parameters>)",
        R"(<Parameters><!-- <!DOCTYPE x> --><PARAM id="inputGain" value="5"/></Parameters>)",
    };
    for (const auto* xml : refused)
    {
        SCOPED_TRACE (xml);
        CorvaneProcessor processor;
        TestSupport::setParameter (processor, ParamIDs::outputGain, -6.0f);
        const auto data = wrap (xml);
        processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));
        EXPECT_EQ (TestSupport::getParameter (processor, ParamIDs::inputGain), 0.0f);
        EXPECT_EQ (TestSupport::getParameter (processor, ParamIDs::outputGain), -6.0f) << "an ignored state changes nothing";
    }

    // Comments and CDATA are no declarations.
    CorvaneProcessor processor;
    // Both constructs open with "<!" just as a declaration does, so a test for those two
    // characters alone would refuse this document.
    const auto data = wrap (R"(<Parameters><!-- a note --><![CDATA[<x>]]><PARAM id="inputGain" value="5"/></Parameters>)");
    processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));
    EXPECT_EQ (TestSupport::getParameter (processor, ParamIDs::inputGain), 5.0f);
}

// A value the framework would read as some number though it is none ("abc"
// as 0, "12abc" as 12) counts as missing: the parameter takes its default,
// and a later save writes that default, never the text.
TEST (StateInput, ValuesThatAreNotNumbersLeaveTheDefault)
{
    struct Case
    {
        const char* value;
        float expectedDb;   // the gate's threshold after the restore
    };
    // Differs from the -20 set before each restore and from every number in the table, so a value
    // that was skipped, one that was read and one left untouched cannot be confused.
    constexpr auto byDefault = -70.0f;
    // Space around a number is accepted, but not inside it, as in "- 5". "1e400" is written like a
    // number but is too large for a double. "-4e1" is -4 x 10 = -40 and "-.5e2" is -0.5 x 100 =
    // -50.
    const Case cases[] = {
        { "abc", byDefault }, { "12abc", byDefault }, { "0x10", byDefault }, { "", byDefault }, { "-", byDefault },
        { "1e400", byDefault }, { "- 5", byDefault }, { "-40", -40.0f }, { "-4e1", -40.0f }, { " -40 ", -40.0f },
        { "-40.", -40.0f }, { "-.5e2", -50.0f }, { "+0", 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        CorvaneProcessor processor;
        TestSupport::setParameter (processor, ParamIDs::gateThresh, -20.0f);
        // The value goes into the XML unescaped, so a new case must not contain a quote, "<" or
        // "&".
        const auto data = wrap (juce::String (R"(<Parameters><PARAM id="gate_thresh" value=")") + c.value + "\"/></Parameters>");
        processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));
        EXPECT_FLOAT_EQ (TestSupport::getParameter (processor, ParamIDs::gateThresh), c.expectedDb);

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
        ASSERT_NE (xml, nullptr);
        const auto* entry = xml->getChildByAttribute ("id", ParamIDs::gateThresh);
        ASSERT_NE (entry, nullptr);
        EXPECT_FLOAT_EQ (static_cast<float> (entry->getDoubleAttribute ("value")), c.expectedDb) << entry->toString();
        // The number alone would not show what was written. The saved text itself must be plain
        // decimal notation, which rules out an "abc" carried over from the restored state.
        EXPECT_TRUE (DecimalNotation::matches (entry->getStringAttribute ("value"))) << entry->toString();
    }
}

// The framework looks a parameter's entry up by its id alone, whatever the
// element, and plays the first it finds. Only PARAM elements supply values;
// the first usable one is kept and is the only one saved again.
TEST (StateInput, OnlyTheFirstUsableParamEntrySuppliesAValueAndIsSavedAlone)
{
    struct Case
    {
        const char* what;
        const char* entries;
        float expectedDb;   // inputGain after the restore
    };
    // "An unusable first" shows that the choice falls on the first entry with a proper number, not
    // simply on the first entry: "abc" is passed over and -7 is taken. The binary entry has no
    // plain value attribute, so the default of 0 stands.
    const Case cases[] = {
        { "duplicates", R"(<PARAM id="inputGain" value="3"/><PARAM id="inputGain" value="-7"/>)", 3.0f },
        { "an unusable first", R"(<PARAM id="inputGain" value="abc"/><PARAM id="inputGain" value="-7"/>)", -7.0f },
        { "another element only", R"(<Other id="inputGain" value="3"/>)", 0.0f },
        { "another element first", R"(<Other id="inputGain" value="3"/><PARAM id="inputGain" value="5"/>)", 5.0f },
        { "binary data", R"(<PARAM id="inputGain" base64:value="4.AACAPw=="/>)", 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CorvaneProcessor processor;
        // No case expects 9, so a result of 0 means that the default was put back and not that the
        // old value was left alone.
        TestSupport::setParameter (processor, ParamIDs::inputGain, 9.0f);
        const auto data = wrap (juce::String ("<Parameters>") + c.entries + "</Parameters>");
        processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));
        EXPECT_FLOAT_EQ (TestSupport::getParameter (processor, ParamIDs::inputGain), c.expectedDb);

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
        ASSERT_NE (xml, nullptr);
        // insert reports false for an id it already holds, which exposes a parameter saved twice.
        // Together with the count after the loop this means one entry for each parameter.
        std::set<juce::String> ids;
        for (const auto* entry : xml->getChildIterator())
        {
            EXPECT_TRUE (entry->hasTagName ("PARAM")) << entry->toString();
            EXPECT_TRUE (ids.insert (entry->getStringAttribute ("id")).second) << "saved twice: " << entry->toString();
        }
        EXPECT_EQ (static_cast<int> (ids.size()), ParamIDs::numParameters);
        EXPECT_FLOAT_EQ (static_cast<float> (xml->getChildByAttribute ("id", ParamIDs::inputGain)->getDoubleAttribute ("value")),
                         c.expectedDb);
    }
}
