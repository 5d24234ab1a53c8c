#pragma once

#include <juce_core/juce_core.h>

// Removes a file when the process is stopped by a signal (Ctrl-C, a kill, a
// crash), where no destructor runs, then lets the signal take its course.
// For temporary files: a stopped command leaves none behind. The object
// unregisters its file when it goes; up to maxFiles may be registered at a
// time (more are left to their owners' destructors).
//
// Files are always registered, but the handlers are installed only by a
// program that owns its process (the command-line tools, through
// removeFilesOnSignals): a plug-in must leave its host's signals alone.
class SignalCleanup
{
public:
    static constexpr int maxFiles = 4;

    explicit SignalCleanup (const juce::File& fileToRemove);
    ~SignalCleanup();

    SignalCleanup (const SignalCleanup&) = delete;
    SignalCleanup& operator= (const SignalCleanup&) = delete;

    // Installs the handlers (once; later calls do nothing). A signal the
    // process ignores (SIGHUP under nohup) stays ignored.
    static void removeFilesOnSignals();

private:
    int slot = -1;
};
