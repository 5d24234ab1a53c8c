#pragma once

#include <juce_core/juce_core.h>

// Removes a file when the process is stopped by a signal (Ctrl-C, a kill, a
// crash), where no destructor runs, then lets the signal take its course.
// For the temporary files the render writes: a stopped render leaves none
// behind. The object unregisters its file when it goes; up to maxFiles may
// be registered at a time (more are left to their owners' destructors).
class SignalCleanup
{
public:
    static constexpr int maxFiles = 4;

    explicit SignalCleanup (const juce::File& fileToRemove);
    ~SignalCleanup();

    SignalCleanup (const SignalCleanup&) = delete;
    SignalCleanup& operator= (const SignalCleanup&) = delete;

private:
    int slot = -1;
};
