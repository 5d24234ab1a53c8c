#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

// The first failed write, seek or flush of a file and its cause ("No space
// left on device"), readable from any thread while the file is written
// (a recorder's writer thread writes while the message thread asks) and
// after the file has gone.
class WriteFailure
{
public:
    // Keeps the first failure only: what follows it is its consequence.
    void record (const juce::String& reason);
    // The system's words for an error number. A write that took nothing
    // and set no error has none; the words then say what is likely.
    void recordError (int errorNumber);

    bool happened() const;
    juce::String reason() const;   // empty while none has happened

private:
    mutable std::mutex lock;
    bool failed = false;
    juce::String text;
};
