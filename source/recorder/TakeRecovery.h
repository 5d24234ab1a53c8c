#pragma once

#include <juce_core/juce_core.h>

#include <mutex>
#include <thread>
#include <vector>

// Repairs, once and on a thread of its own, the takes in the recordings
// folder that a crash, a kill or a power cut left with a header that does
// not match what they hold (see WavLengthRepair). Only takes of ours are
// touched: named as the recorder names them, regular files (not links),
// laid out as the recorder writes them, and not locked by a recorder of
// this or another instance that still writes them (see TakeLock).
class TakeRecovery
{
public:
    struct Recovered
    {
        juce::String fileName;
        double seconds = 0.0;
    };

    // Message thread: starts a scan of the folder the first time; later
    // calls do nothing.
    void start (const juce::File& folder);
    bool hasFinished() const;

    // What the scan recovered, said for the player: given once, so empty
    // before the scan has finished, once it was taken, and when nothing
    // needed recovering.
    juce::String takeReport();

    // Repairs the takes in the folder on the calling thread, in name order.
    static std::vector<Recovered> recoverTakesIn (const juce::File& folder);
    static juce::String describe (const std::vector<Recovered>& recovered);
    // "recording_YYYYMMDD_HHMMSS.wav", perhaps with "_N" before ".wav".
    static bool isTakeName (const juce::String& fileName);

private:
    mutable std::mutex lock;
    bool started = false, finished = false;
    juce::String report;
    std::jthread scan;   // last: it is joined before the members it writes go
};
