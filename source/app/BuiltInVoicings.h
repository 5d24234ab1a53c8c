#pragma once

#include "app/BuiltInFiles.h"
#include "io/ResponseFile.h"

#include <array>
#include <memory>
#include <mutex>

// The built-in impulse response and body images as the processors play
// them, decoded once for all the processors of the process (a host may open
// many): each processor keeps the samples it is given, and they are decoded
// again only once no processor holds them any more, or for another program
// folder (another home), whose copies they are shown by.
class BuiltInVoicings
{
public:
    // The one of the process.
    static BuiltInVoicings& shared();

    // Any thread. The item's samples, shown by the path of its copy in the
    // folder. Not for the model, which is no WAV file.
    std::shared_ptr<const ResponseFile> samplesOf (BuiltInFiles::Item item, const juce::File& folder);

private:
    struct Decoded
    {
        juce::String shownPath;
        std::weak_ptr<const ResponseFile> samples;
    };

    std::mutex lock;
    std::array<Decoded, BuiltInFiles::everyItem.size()> decoded;
};
