#pragma once

#include <juce_core/juce_core.h>

// An advisory lock (flock) on a take file, held on a descriptor of its own
// for as long as a recorder writes the take, so that a take recovery of
// this or of another running instance of the program leaves it alone. The
// system releases it when the process ends, however it ends, so a take cut
// off by a crash is free to be repaired. The same descriptor syncs the take
// to the disk from a thread other than the writer's.
class TakeLock
{
public:
    TakeLock() = default;
    ~TakeLock();
    TakeLock (TakeLock&& other) noexcept;
    TakeLock& operator= (TakeLock&& other) noexcept;
    TakeLock (const TakeLock&) = delete;
    TakeLock& operator= (const TakeLock&) = delete;

    // For a recorder: waits while a recovery holds the lock (it does for
    // the few writes of a header).
    static TakeLock acquire (const juce::File& take);
    // For a recovery: not held when another descriptor holds the lock.
    static TakeLock tryAcquire (const juce::File& take);

    bool isHeld() const noexcept { return descriptor >= 0; }

    // Writes what the system holds of the file to the disk (fsync), so that
    // it survives a power cut. May wait for the disk.
    void syncToDisk() const noexcept;

private:
    TakeLock (const juce::File& take, bool wait);

    int descriptor = -1;
};
