/*
 * Fills the parameter pointers from the tree by identifier, all during construction, so an
 * identifier has to be in the tree's layout before this object is built.
 */
#include "engine/ChainParameters.h"
#include "engine/ParamIDs.h"

namespace
{
std::atomic<float>* lookUp (juce::AudioProcessorValueTreeState& tree, const char* id)
{
    auto* value = tree.getRawParameterValue (id);
    // jassert acts only in debug builds; in others a null would be stored and later dereferenced
    // by an accessor, so identifiers and layout must change together.
    jassert (value != nullptr); // every identifier here is in the layout
    return value;
}
} // namespace

ChainParameters::ChainParameters (juce::AudioProcessorValueTreeState& tree)
    : inputGain (lookUp (tree, ParamIDs::inputGain)),
      outputGain (lookUp (tree, ParamIDs::outputGain)),
      bypass (lookUp (tree, ParamIDs::bypass)),
      attack (lookUp (tree, ParamIDs::attack)),
      body (lookUp (tree, ParamIDs::body)),
      brilliance (lookUp (tree, ParamIDs::brilliance)),
      air (lookUp (tree, ParamIDs::air)),
      reverbOn (lookUp (tree, ParamIDs::reverbOn)),
      capo (lookUp (tree, ParamIDs::capo)),
      capoQuality (lookUp (tree, ParamIDs::capoQuality)),
      gateThresh (lookUp (tree, ParamIDs::gateThresh)),
      eqVol (lookUp (tree, ParamIDs::eqVol)),
      eqBands {},
      eqGain (lookUp (tree, ParamIDs::eqGain)),
      compAmount (lookUp (tree, ParamIDs::compAmount)),
      doublerSpread (lookUp (tree, ParamIDs::doublerSpread)),
      globalIn (lookUp (tree, ParamIDs::globalIn)),
      globalOut (lookUp (tree, ParamIDs::globalOut)),
      bodyMix (lookUp (tree, ParamIDs::bodyMix))
{
    // The same index means the same band in both arrays, so ParamIDs::eqBands must have at least
    // as many entries as this one.
    for (size_t band = 0; band < eqBands.size(); ++band)
        eqBands[band] = lookUp (tree, ParamIDs::eqBands[band]);
}
