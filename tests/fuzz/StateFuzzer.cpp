// libFuzzer entry: saved states (and preset files, which share the format).
#include "FuzzTargets.h"
#include "TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <iostream>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The processor may write its first-run files: keep them out of the real home.
    static const TemporaryHome home;
    // Initialised for the life of the process and never shut down: a static
    // initialiser object would be destroyed after the framework's own
    // statics at exit.
    juce::initialiseJuce_GUI();
    std::cerr.rdbuf (nullptr); // the loaders explain refusals on stderr
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzTargets::savedState (data, size);
    return 0;
}
