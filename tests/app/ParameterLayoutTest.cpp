/*
 * Pins down what a host sees of the parameters: a fixed table is compared with a newly made
 * processor, position by position, covering identifier, name, type, label, range and default. The
 * other tests set values and read them back through the engine's view of the parameters, which
 * must give whole semitones for the capo and plain on or off for switches. Each test makes its own
 * processor, so no values carry over.
 */
#include "TestSupport.h"
#include "engine/ChainParameters.h"
#include "engine/ParamIDs.h"

#include <gtest/gtest.h>

namespace
{
// One expected parameter, in plain units rather than the 0 to 1 a host passes. The step is
// compared for float rows only.
struct Row
{
    const char* id;
    const char* name;
    const char* type;
    float start, end, step, defaultValue;
    const char* label;
};

// The parameter table, in host index order.
const Row table[] = {
    { "inputGain", "Input Gain", "float", -24, 24, 0.1f, 0, "dB" },
    { "outputGain", "Output Gain", "float", -24, 24, 0.1f, 0, "dB" },
    { "bypass", "Acoustic", "bool", 0, 1, 1, 0, "" },
    { "attack", "Attack", "float", 0, 1, 0.01f, 0.1f, "" },
    { "body", "Body", "float", 0, 1, 0.01f, 0.5f, "" },
    { "brilliance", "Brilliance", "float", 0, 1, 0.01f, 0.5f, "" },
    { "air", "Air", "float", 0, 1, 0.01f, 0.5f, "" },
    { "reverbOn", "Reverb", "bool", 0, 1, 1, 0, "" },
    { "piezoMic", "Piezo/Mic", "bool", 0, 1, 1, 0, "" },
    { "capo", "Capo", "int", -12, 12, 1, 0, "" },
    { "capoQuality", "Capo Quality", "bool", 0, 1, 1, 0, "" },
    { "gate_thresh", "Gate", "float", -100, 0, 0.1f, -70, "dB" },
    { "eq_vol", "EQ Volume", "float", -12, 12, 0.1f, 0, "dB" },
    { "eq_31", "31.25 Hz", "float", -12, 12, 0.1f, 0, "dB" },
    { "eq_62", "62.5 Hz", "float", -12, 12, 0.1f, 0, "dB" },
    { "eq_125", "125 Hz", "float", -12, 12, 0.1f, 0, "dB" },
    { "eq_250", "250 Hz", "float", -12, 12, 0.1f, 0, "dB" },
    { "eq_500", "500 Hz", "float", -12, 12, 0.1f, 0, "dB" },
    { "eq_1k", "1 kHz", "float", -12, 12, 0.1f, 0, "dB" },
    { "eq_2k", "2 kHz", "float", -12, 12, 0.1f, 0, "dB" },
    { "eq_4k", "4 kHz", "float", -12, 12, 0.1f, 0, "dB" },
    { "eq_8k", "8 kHz", "float", -12, 12, 0.1f, 0, "dB" },
    { "eq_16k", "16 kHz", "float", -12, 12, 0.1f, 0, "dB" },
    { "eq_gain", "EQ Gain", "float", -12, 12, 0.1f, 0, "dB" },
    { "comp_amount", "Compressor", "float", 0, 100, 0.1f, 0, "%" },
    { "doubler_spread", "Doubler", "float", 0, 100, 0.1f, 0, "%" },
    { "global_in", "Global Input", "float", -24, 24, 0.1f, 0, "dB" },
    { "global_out", "Global Output", "float", -24, 24, 0.1f, 0, "dB" },
    { "bodyMix", "Body Image", "float", 0, 100, 1.0f, 0, "%" },
};

// Names the concrete class of a parameter by trying each cast in turn; a parameter of a fourth
// kind yields a word no row of the table uses, so the comparison fails.
const char* typeOf (const juce::AudioProcessorParameter& parameter)
{
    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return "bool";
    if (dynamic_cast<const juce::AudioParameterInt*> (&parameter) != nullptr)
        return "int";
    if (dynamic_cast<const juce::AudioParameterFloat*> (&parameter) != nullptr)
        return "float";
    return "other";
}
} // namespace

TEST (ParameterLayout, MatchesTheTableInOrder)
{
    CorvaneProcessor processor;
    const auto& parameters = processor.getParameters();
    // Both sizes are asserted before the loop, since the loop indexes the table by the processor's
    // count.
    ASSERT_EQ (parameters.size(), static_cast<int> (std::size (table)));
    ASSERT_EQ (parameters.size(), ParamIDs::numParameters);

    for (int index = 0; index < parameters.size(); ++index)
    {
        const auto& row = table[index];
        SCOPED_TRACE (row.id);
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterID(), row.id);
        EXPECT_EQ (parameter->getName (100), row.name);
        EXPECT_STREQ (typeOf (*parameter), row.type);
        EXPECT_EQ (parameter->getLabel(), row.label);
        EXPECT_EQ (parameter->getVersionHint(), 1);

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start);
        EXPECT_FLOAT_EQ (range.end, row.end);
        EXPECT_FLOAT_EQ (range.skew, 1.0f);
        if (std::string (row.type) == "float")
        {
            EXPECT_FLOAT_EQ (range.interval, row.step);
        }
        // The default is held normalised, so it is converted back to the row's units: the gate's
        // -70 in a range of -100 to 0 is held as 0.3.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), row.defaultValue);

        // A fresh processor starts at the defaults.
        EXPECT_FLOAT_EQ (TestSupport::getParameter (processor, row.id), row.defaultValue);
    }
}

TEST (ParameterLayout, CapoSetAsNormalisedValueReadsBackAsWholeSemitones)
{
    CorvaneProcessor processor;
    auto* capo = processor.parameters.getParameter (ParamIDs::capo);
    ASSERT_NE (capo, nullptr);
    // Made once, before any value is set, so its getters have to follow later changes.
    const ChainParameters chain (processor.parameters);

    // Four of these fall between semitones: over -12 to 12, 0.13 is -12 + 24 * 0.13 = -8.88 and
    // 0.77 is 6.48, so a value passed on without snapping would show a fraction.
    for (const float normalised : { 0.0f, 0.13f, 0.5f, 0.52f, 0.77f, 0.999f, 1.0f })
    {
        capo->setValueNotifyingHost (normalised);
        const auto raw = processor.parameters.getRawParameterValue (ParamIDs::capo)->load();
        EXPECT_EQ (raw, std::trunc (raw)) << normalised;
        EXPECT_GE (chain.capoSemitones(), -12);
        EXPECT_LE (chain.capoSemitones(), 12);
        EXPECT_EQ (chain.capoSemitones(), static_cast<int> (raw));
    }
}

TEST (ParameterLayout, SwitchesCountAsOnAboveOneHalf)
{
    CorvaneProcessor processor;
    const ChainParameters chain (processor.parameters);
    // The parameter with the identifier bypass works the other way round from its name: at its
    // default of 0 the chain is off, and 1 engages it.
    EXPECT_FALSE (chain.chainEngaged());
    TestSupport::setParameter (processor, ParamIDs::bypass, 1.0f);
    EXPECT_TRUE (chain.chainEngaged());
    TestSupport::setParameter (processor, ParamIDs::reverbOn, 1.0f);
    EXPECT_TRUE (chain.reverbEnabled());
}
