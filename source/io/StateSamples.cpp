/*
 * Packs a response's samples into a child element of a state as base64 floats, and unpacks them
 * again after checks on size and encoding. embed appends without looking for an earlier element of
 * the same property, and take prefers the first usable one, so embedding again without removeAll
 * first leaves the older samples in effect.
 */
#include "io/StateSamples.h"

#include <algorithm>

namespace StateSamples
{
void embed (juce::XmlElement& state, const juce::String& forProperty, const ResponseFile& file, size_t keep)
{
    const auto count = std::min (keep, file.samples.size());
    juce::MemoryOutputStream bytes (count * sizeof (float));
    for (size_t i = 0; i < count; ++i)
        bytes.writeFloat (file.samples[i]);   // little-endian on every machine

    auto* element = state.createNewChildElement (elementName);
    element->setAttribute ("for", forProperty);
    element->setAttribute ("rate", file.sampleRate);
    element->setAttribute ("samples", bytes.getMemoryBlock().toBase64Encoding());
}

std::shared_ptr<const ResponseFile> take (const juce::XmlElement& state, const juce::String& forProperty,
                                         const juce::String& path)
{
    std::shared_ptr<const ResponseFile> found;
    for (auto* element : state.getChildWithTagNameIterator (elementName))
    {
        // The first usable element wins: one that fails a check below leaves found null, so a
        // later element for the same property is still tried.
        if (found != nullptr || element->getStringAttribute ("for") != forProperty)
            continue;
        // The text starts with the byte count it decodes to: a count the text
        // cannot hold would have the decoder allocate it for nothing.
        const auto text = element->getStringAttribute ("samples");
        const auto claimed = text.upToFirstOccurrenceOf (".", false, false).getLargeIntValue();
        // 32 bytes encode as "32." and 43 characters, and 46 * 3 / 4 + 4 = 38 admits that count;
        // "4000." before the same 43 characters is refused.
        if (claimed <= 0 || claimed > static_cast<juce::int64> (text.length()) * 3 / 4 + 4)
            continue;
        juce::MemoryBlock bytes;
        if (! bytes.fromBase64Encoding (text) || bytes.getSize() % sizeof (float) != 0)
            continue;
        std::vector<float> samples (bytes.getSize() / sizeof (float));
        juce::MemoryInputStream input (bytes, false);
        for (auto& sample : samples)
            sample = input.readFloat();
        juce::String ignored;
        found = ResponseFile::fromSamples (path, std::move (samples), element->getDoubleAttribute ("rate"), ignored);
    }
    return found;
}

void removeAll (juce::XmlElement& state)
{
    // Each removal changes the child list, so the search starts afresh; true deletes the element
    // as well.
    while (auto* element = state.getChildByName (elementName))
        state.removeChildElement (element, true);
}
} // namespace StateSamples
