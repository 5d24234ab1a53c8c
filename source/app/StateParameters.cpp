#include "app/StateParameters.h"

#include "io/StateDocument.h"

#include <map>
#include <set>
#include <vector>

namespace StateParameters
{
void complete (juce::ValueTree& state, const juce::AudioProcessor& processor, ValueForMissing fill)
{
    const juce::Identifier entryType { "PARAM" }, idProperty { "id" }, valueProperty { "value" };

    std::vector<const juce::RangedAudioParameter*> inOrder;
    std::map<juce::String, const juce::RangedAudioParameter*> parametersById;
    for (auto* parameter : processor.getParameters())
        if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
        {
            inOrder.push_back (ranged);
            parametersById.emplace (ranged->getParameterID(), ranged);
        }

    // One pass, and the kept children put back in their order: a hostile
    // state may hold a hundred thousand entries, and removing them one by
    // one would shift the rest each time. The framework matches an id only
    // as text (an id read as binary data never equals one).
    std::set<const juce::RangedAudioParameter*> entered;
    std::vector<juce::ValueTree> kept;
    kept.reserve (static_cast<size_t> (state.getNumChildren()));
    for (const auto& child : state)
    {
        const auto& id = child.getProperty (idProperty);
        const auto found = id.isString() ? parametersById.find (id.toString()) : parametersById.end();
        if (found == parametersById.end())
            kept.push_back (child);
        else if (const auto& value = child.getProperty (valueProperty);
                 child.hasType (entryType) && StateDocument::isUsableValue (value) && entered.insert (found->second).second)
        {
            // Text becomes the number it reads as: " -40 " or "+5" is saved
            // again as the framework writes a number.
            kept.push_back (child);
            if (value.isString())
                kept.back().setProperty (valueProperty, value.toString().getDoubleValue(), nullptr);
        }
    }
    state.removeAllChildren (nullptr);
    for (auto& child : kept)
        state.appendChild (child, nullptr);

    for (const auto* parameter : inOrder)
    {
        if (entered.contains (parameter))
            continue;
        const auto normalised = fill == ValueForMissing::defaultValue ? parameter->getDefaultValue() : parameter->getValue();
        juce::ValueTree entry { entryType };
        entry.setProperty (idProperty, parameter->getParameterID(), nullptr);
        entry.setProperty (valueProperty, parameter->convertFrom0to1 (normalised), nullptr);
        state.appendChild (entry, nullptr);
    }
}
} // namespace StateParameters
