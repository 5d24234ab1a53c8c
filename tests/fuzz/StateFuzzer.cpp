// libFuzzer entry: saved states (and preset files, which share the format).
#include "FuzzTargets.h"
#include "TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <memory>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The processor may write its first-run files: keep them out of the real home.
    static const TemporaryHome home;
    static const juce::ScopedJuceInitialiser_GUI juce;
    std::cerr.rdbuf (nullptr); // the loaders explain refusals on stderr
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzTargets::savedState (data, size);
    return 0;
}
