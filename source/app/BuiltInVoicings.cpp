/*
 * Hands out shared decoded samples while holding only weak references, so the memory is freed with
 * the last holder.
 */
#include "app/BuiltInVoicings.h"

BuiltInVoicings& BuiltInVoicings::shared()
{
    static BuiltInVoicings voicings;
    return voicings;
}

std::shared_ptr<const ResponseFile> BuiltInVoicings::samplesOf (BuiltInFiles::Item item, const juce::File& folder)
{
    const auto shownPath = BuiltInFiles::fileIn (folder, item).getFullPathName();
    // Held through the decoding too, so callers arriving together do not decode an item twice.
    const std::scoped_lock guard (lock);
    auto& kept = decoded[static_cast<size_t> (item)];
    if (auto samples = kept.samples.lock(); samples != nullptr && kept.shownPath == shownPath)
        return samples;

    juce::String whyNot;
    const auto bytes = BuiltInFiles::bytesOf (item);
    auto samples = ResponseFile::fromWavData (shownPath, bytes.data, bytes.size, whyNot);
    jassert (samples != nullptr); // the program's own files are always readable
    // Replaces the entry for any earlier folder; holders of those samples keep them.
    kept = { shownPath, samples };
    return samples;
}
