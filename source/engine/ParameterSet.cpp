/*
 * Builds the parameter layout from three small factories, which fix the attributes that float,
 * switch and equaliser parameters have in common. createLayout adds the parameters in a fixed
 * order and returns them in a layout that owns them. It keeps no state, so each call makes a fresh
 * set.
 */
#include "engine/ParameterSet.h"
#include "engine/ParamIDs.h"

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

std::unique_ptr<juce::AudioParameterFloat> makeFloat (const char* id, const char* name,
                                                      float start, float end, float step,
                                                      float defaultValue, const char* label = nullptr)
{
    auto attributes = juce::AudioParameterFloatAttributes();
    // Parameters without a unit, such as the 0 to 1 tone controls, keep the default empty label.
    if (label != nullptr)
        attributes = attributes.withLabel (label);

    // The 1 after the identifier is the version hint that Audio Unit builds use when ordering
    // parameters. The last range argument is a skew of 1, so the mapping is linear: on -24 to 24
    // dB a normalised 0.75 is 12 dB, but on -12 to 12 it is 6 dB. Changing a range therefore
    // changes what a host's normalised automation means.
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name,
                                                        juce::NormalisableRange<float> (start, end, step, 1.0f),
                                                        defaultValue, attributes);
}

std::unique_ptr<juce::AudioParameterBool> makeBool (const char* id, const char* name)
{
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, false);
}

// Every equaliser parameter shares one range, step, default and unit.
std::unique_ptr<juce::AudioParameterFloat> makeEq (const char* id, const char* name)
{
    return makeFloat (id, name, -12.0f, 12.0f, 0.1f, 0.0f, "dB");
}
} // namespace

Layout ParameterSet::createLayout()
{
    using namespace ParamIDs;
    Layout layout;

    // QualityShifter keeps start delays for shifts of -12 to 12 only, indexed by shift + 12. A
    // capo of 13 would need index 25, past the last of its 25 entries, so the two ranges must
    // change together.
    layout.add (makeFloat (inputGain, "Input Gain", -24.0f, 24.0f, 0.1f, 0.0f, "dB"),
                makeFloat (outputGain, "Output Gain", -24.0f, 24.0f, 0.1f, 0.0f, "dB"),
                // Hosts show it by its footswitch: on plays the acoustic chain, and a
                // host's own bypass control has the other name to itself.
                makeBool (bypass, "Acoustic"),
                makeFloat (attack, "Attack", 0.0f, 1.0f, 0.01f, 0.1f),
                makeFloat (body, "Body", 0.0f, 1.0f, 0.01f, 0.5f),
                makeFloat (brilliance, "Brilliance", 0.0f, 1.0f, 0.01f, 0.5f),
                makeFloat (air, "Air", 0.0f, 1.0f, 0.01f, 0.5f),
                makeBool (reverbOn, "Reverb"),
                makeBool (piezoMic, "Piezo/Mic"),
                std::make_unique<juce::AudioParameterInt> (juce::ParameterID { capo, 1 }, "Capo", -12, 12, 0),
                makeBool (capoQuality, "Capo Quality"),
                makeFloat (gateThresh, "Gate", -100.0f, 0.0f, 0.1f, -70.0f, "dB"));

    layout.add (makeEq (eqVol, "EQ Volume"),
                makeEq (eq31, "31.25 Hz"),
                makeEq (eq62, "62.5 Hz"),
                makeEq (eq125, "125 Hz"),
                makeEq (eq250, "250 Hz"),
                makeEq (eq500, "500 Hz"),
                makeEq (eq1k, "1 kHz"),
                makeEq (eq2k, "2 kHz"),
                makeEq (eq4k, "4 kHz"),
                makeEq (eq8k, "8 kHz"),
                makeEq (eq16k, "16 kHz"),
                makeEq (eqGain, "EQ Gain"));

    layout.add (makeFloat (compAmount, "Compressor", 0.0f, 100.0f, 0.1f, 0.0f, "%"),
                makeFloat (doublerSpread, "Doubler", 0.0f, 100.0f, 0.1f, 0.0f, "%"),
                makeFloat (globalIn, "Global Input", -24.0f, 24.0f, 0.1f, 0.0f, "dB"),
                makeFloat (globalOut, "Global Output", -24.0f, 24.0f, 0.1f, 0.0f, "dB"));

    // The 28 parameters above take indices 0 to 27 and this one 28, which makes up numParameters.
    layout.add (makeFloat (bodyMix, "Body Image", 0.0f, 100.0f, 1.0f, 0.0f, "%"));

    return layout;
}
