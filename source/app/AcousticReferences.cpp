/*
 * Parses each built-in reference text once, on the first call that needs one, and answers lookups
 * from that table. The parse result is kept beside each spectrum, so find can withhold one that
 * did not read while problemWith tells why.
 */
#include "app/AcousticReferences.h"

#include "io/ReferenceSpectrumText.h"

#include <BinaryData.h>

#include <map>

namespace AcousticReferences
{
namespace
{
struct Parsed
{
    ReferenceSpectrum spectrum;
    juce::Result result = juce::Result::ok();
};

// A name added to the header's list needs a branch here too, or an empty text goes to the parser.
juce::String builtInText (const juce::String& name)
{
    if (name == "steel")
        return juce::String::fromUTF8 (BinaryData::steel_csv, BinaryData::steel_csvSize);
    if (name == "nylon")
        return juce::String::fromUTF8 (BinaryData::nylon_csv, BinaryData::nylon_csvSize);
    return {};
}

const std::map<juce::String, Parsed>& parsedReferences()
{
    // Initialising a local static is thread-safe: callers that arrive together wait for one parse,
    // and the map is not changed afterwards.
    static const auto references = []
    {
        std::map<juce::String, Parsed> parsed;
        for (const auto* name : names)
        {
            Parsed entry;
            entry.result = ReferenceSpectrumText::parse (builtInText (name), entry.spectrum);
            parsed.emplace (name, std::move (entry));
        }
        return parsed;
    }();
    return references;
}
} // namespace

const ReferenceSpectrum* find (const juce::String& name)
{
    const auto& references = parsedReferences();
    const auto found = references.find (name);
    if (found == references.end())
        return nullptr;
    // The files shipped are read by a test; one that did not read fits nothing.
    jassert (found->second.result.wasOk());
    // The pointer is into the static map, so the caller does not own it and may keep it while the
    // process runs.
    return found->second.result.wasOk() ? &found->second.spectrum : nullptr;
}

juce::String choicesInWords()
{
    juce::StringArray quoted;
    for (const auto* name : names)
        quoted.add (juce::String ("\"") + name + "\"");
    return quoted.joinIntoString (" or ");
}

juce::String problemWith (const juce::String& name)
{
    const auto& references = parsedReferences();
    const auto found = references.find (name);
    if (found == references.end())
        return "there is no built-in acoustic named \"" + name + "\"";
    // Empty when the parse succeeded, as an ok result carries no message.
    return found->second.result.getErrorMessage();
}
} // namespace AcousticReferences
