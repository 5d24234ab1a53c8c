/*
 * Hands out finished body-image designs from a short list, so that a repeated request for the same
 * samples and rate is usually a copy. Both public calls take one path: search the list under the
 * lock, design with the lock released on a miss, then take the lock again to store the result.
 */
#include "engine/BodyImageDesigns.h"
#include "engine/BodyImage.h"

#include <algorithm>
#include <cstring>

// The mix-level flag is part of the key, so a design made by check, which holds only the 0 %
// level, never answers a request for the full one. Sizes are compared before memcmp, which would
// otherwise read past the shorter vector.
bool BodyImageDesigns::Kept::isFor (const ResponseFile& file, double rate, bool mixLevels) const noexcept
{
    // Bit for bit: a design is taken only where a new one would come out the same.
    return sampleRate == rate && withMixLevels == mixLevels && fileRate == file.sampleRate
           && samples.size() == file.samples.size()
           && std::memcmp (samples.data(), file.samples.data(), samples.size() * sizeof (float)) == 0;
}

bool BodyImageDesigns::findKept (const ResponseFile& file, double sampleRate, bool withMixLevels,
                                 ConvolutionSlot::Design& designed)
{
    const std::scoped_lock guard (lock);
    const auto found = std::find_if (kept.begin(), kept.end(),
                                     [&] (const Kept& k) { return k.isFor (file, sampleRate, withMixLevels); });
    if (found == kept.end())
        return false;
    // A hit moves to the end and the rest keep their order: with A B C D, a hit on B leaves A C D
    // B. After that `found` points at C, hence kept.back().
    std::rotate (found, found + 1, kept.end());
    designed = kept.back().design;
    return true;
}

bool BodyImageDesigns::keptOrNew (const ResponseFile& file, double sampleRate, bool withMixLevels,
                                  ConvolutionSlot::Design& designed, juce::String& whyNot)
{
    if (findKept (file, sampleRate, withMixLevels, designed))
        return true;

    // Designed outside the lock: another processor asking for another image
    // does not wait. Two asking for the same one at once both design it.
    const auto made = withMixLevels ? BodyImage::design (file, sampleRate, designed, whyNot)
                                    : BodyImage::check (file, sampleRate, designed, whyNot);
    // A failure is not kept, so the next request for the same file tries again and fills whyNot
    // anew.
    if (! made)
        return false;

    Kept design { file.samples, file.sampleRate, sampleRate, withMixLevels, designed };
    const std::scoped_lock guard (lock);
    // Another thread may have stored the same design since the search above; looking again keeps
    // each key in the list once.
    if (std::none_of (kept.begin(), kept.end(), [&] (const Kept& k) { return k.isFor (file, sampleRate, withMixLevels); }))
    {
        if (kept.size() >= designsKept)
            kept.erase (kept.begin());
        kept.push_back (std::move (design));
    }
    return true;
}

bool BodyImageDesigns::design (const ResponseFile& file, double sampleRate, ConvolutionSlot::Design& designed,
                               juce::String& whyNot)
{
    return keptOrNew (file, sampleRate, true, designed, whyNot);
}

bool BodyImageDesigns::check (const ResponseFile& file, double sampleRate, ConvolutionSlot::Design& designed,
                              juce::String& whyNot)
{
    return keptOrNew (file, sampleRate, false, designed, whyNot);
}
