#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

// Hands objects built on the message thread (a model, a response, an image)
// to the audio thread and takes the old ones back, so that the audio thread
// never waits and never frees anything.
//
// A loader offers a new object under lock(). The audio thread adopts it at
// the start of a block when it gets the lock; it only tries, and a later
// block adopts when a loader holds it. The object it replaces goes on
// playing for a crossfade (its owner mixes the two while isFading(); the
// owner may hold the crossfade back while the new object warms up), and is
// then retired: parked until the message thread's next offer or settle
// frees it. Only one object fades out at a time; a newer offer waits for
// the crossfade before it.
template <typename Object>
class HandOff
{
public:
    // What an offer replaced: freed by the caller once the lock is released.
    struct Replaced
    {
        std::unique_ptr<Object> pending, retired;
    };

    juce::SpinLock& lock() noexcept { return handOffLock; }

    // Message thread, with lock() held.
    Replaced offer (std::unique_ptr<Object> object) noexcept
    {
        Replaced replaced { std::exchange (pending, std::move (object)), std::move (retired) };
        ready = true;
        return replaced;
    }

    // Message thread while no block runs (prepareToPlay, release): adopts
    // what is pending at once, ends any crossfade and frees what it can.
    void settle (int newFadeSamples)
    {
        Replaced old;
        std::unique_ptr<Object> previous;
        {
            const juce::SpinLock::ScopedLockType guard (handOffLock);
            // A pending null (the owner cleared it) is adopted too.
            if (ready.exchange (false))
                previous = std::exchange (active, std::move (pending));
            old.pending = std::move (outgoing);
            old.retired = std::move (retired);
        }
        fadeSamples = std::max (newFadeSamples, 0);
        fadeRemaining = 0;
        holdSamples = 0;
    }

    // Message thread while no block runs: puts a rebuilt object in the place
    // of the current one and returns the one it replaces.
    std::unique_ptr<Object> replaceCurrent (std::unique_ptr<Object> object) noexcept
    {
        return std::exchange (active, std::move (object));
    }

    // Audio thread, first thing in a block.
    void adopt() noexcept
    {
        const auto finishedFading = outgoing != nullptr && fadeRemaining == 0;
        if (! finishedFading && ! ready.load())
            return;

        const juce::SpinLock::ScopedTryLockType guard (handOffLock);
        if (! guard.isLocked())
            return;

        if (outgoing != nullptr && fadeRemaining == 0 && retired == nullptr)
            retired = std::move (outgoing);

        if (ready.load() && outgoing == nullptr && fadeRemaining == 0)
        {
            outgoing = std::exchange (active, std::move (pending));
            ready = false;
            holdSamples = 0;
            fadeRemaining = fadeSamples;
            if (fadeRemaining == 0 && retired == nullptr)
                retired = std::move (outgoing);
        }
    }

    Object* current() const noexcept { return active.get(); }

    // While a crossfade runs: the object fading out (null when the new one
    // fades in from nothing).
    bool isFading() const noexcept { return fadeRemaining > 0; }
    Object* fadingOut() const noexcept { return outgoing.get(); }

    // The current object's share of sample i of the block, 0 .. 1.
    float fadeInGain (int i) const noexcept
    {
        if (fadeRemaining <= 0)
            return 1.0f;
        // Counted from the end of the hold; within it, the share is 0.
        const auto done = fadeSamples - fadeRemaining + i + 1;
        return std::clamp (static_cast<float> (done) / static_cast<float> (fadeSamples), 0.0f, 1.0f);
    }

    // Audio thread, right after an adoption: the crossfade waits this many
    // samples (the new object hears the input meanwhile, but is not heard).
    void holdFade (int samples) noexcept
    {
        if (fadeRemaining != fadeSamples + holdSamples || samples < 0)
            return;
        holdSamples = samples;
        fadeRemaining = fadeSamples + holdSamples;
    }

    // Audio thread, after the block's samples went through.
    void advance (int numSamples) noexcept { fadeRemaining = std::max (0, fadeRemaining - std::max (numSamples, 0)); }

    // Audio thread: the crossfade is over at once (the objects' input was
    // interrupted, so there is nothing to fade between).
    void endFade() noexcept { fadeRemaining = 0; }

private:
    juce::SpinLock handOffLock;
    std::atomic<bool> ready { false };
    std::unique_ptr<Object> pending, retired;

    // The audio thread's own (and settle's, while no block runs).
    std::unique_ptr<Object> active, outgoing;
    int fadeSamples = 0, fadeRemaining = 0, holdSamples = 0;
};
