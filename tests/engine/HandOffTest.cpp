#include "RealtimeWatch.h"
#include "engine/HandOff.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Counts its own destructions.
struct Counted
{
    explicit Counted (int& destroyedCount) : destroyed (destroyedCount) {}
    ~Counted() { ++destroyed; }
    int& destroyed;
};

std::unique_ptr<Counted> make (int& destroyed) { return std::make_unique<Counted> (destroyed); }

template <typename Object>
typename HandOff<Object>::Replaced offer (HandOff<Object>& handOff, std::unique_ptr<Object> object)
{
    const juce::SpinLock::ScopedLockType guard (handOff.lock());
    return handOff.offer (std::move (object));
}
} // namespace

// The audio thread's side: it adopts only when it gets the lock at once,
// crossfades, and parks what it replaces for the message thread to free.
TEST (HandOff, TheAudioThreadNeverWaitsNorFrees)
{
    int destroyed = 0;
    HandOff<Counted> handOff;
    handOff.settle (4);

    auto a = make (destroyed);
    const auto* first = a.get();
    offer (handOff, std::move (a));
    {
        const juce::SpinLock::ScopedLockType loaderHoldsTheLock (handOff.lock());
        handOff.adopt();
        EXPECT_EQ (handOff.current(), nullptr) << "a block while a loader holds the lock goes on without waiting";
    }

    auto b = make (destroyed);
    const auto* second = b.get();
    const ScopedRealtimeWatch watch;
    handOff.adopt();
    EXPECT_EQ (handOff.current(), first);
    EXPECT_TRUE (handOff.isFading());
    EXPECT_EQ (handOff.fadingOut(), nullptr) << "the first object fades in from nothing";
    EXPECT_FLOAT_EQ (handOff.fadeInGain (0), 0.25f);
    EXPECT_FLOAT_EQ (handOff.fadeInGain (3), 1.0f);
    handOff.advance (4);
    EXPECT_FALSE (handOff.isFading());
    EXPECT_EQ (watch.allocations() + watch.releases(), 0u);

    // This time the new object warms up for two samples before it is heard.
    offer (handOff, std::move (b));
    handOff.adopt();
    handOff.holdFade (2);
    EXPECT_EQ (handOff.current(), second);
    EXPECT_EQ (handOff.fadingOut(), first);
    EXPECT_FLOAT_EQ (handOff.fadeInGain (1), 0.0f);
    EXPECT_FLOAT_EQ (handOff.fadeInGain (2), 0.25f);
    handOff.advance (4);
    EXPECT_FLOAT_EQ (handOff.fadeInGain (0), 0.75f);
    handOff.advance (2);
    EXPECT_FALSE (handOff.isFading());
    handOff.adopt();
    EXPECT_EQ (handOff.fadingOut(), nullptr) << "retired once faded out";
    EXPECT_EQ (destroyed, 0) << "but not freed by the audio thread";

    // The next offer hands the retired object back to the loader.
    {
        const auto replaced = offer (handOff, make (destroyed));
        EXPECT_EQ (replaced.retired.get(), first);
    }
    EXPECT_EQ (destroyed, 1);
}

// A newer offer replaces one that was never adopted; one that arrives
// during a crossfade waits for it to end.
TEST (HandOff, OnlyTheLastOfferPlaysAndCrossfadesNeverOverlap)
{
    int destroyed = 0;
    HandOff<Counted> handOff;
    handOff.settle (8);
    offer (handOff, make (destroyed));
    handOff.adopt();
    const auto* playing = handOff.current();

    offer (handOff, make (destroyed));
    auto last = make (destroyed);
    const auto* newest = last.get();
    {
        const auto replaced = offer (handOff, std::move (last));
        EXPECT_NE (replaced.pending, nullptr);
    }
    EXPECT_EQ (destroyed, 1) << "the never-played offer is freed by the loader";

    handOff.adopt();
    EXPECT_EQ (handOff.current(), playing) << "the first crossfade is still running";
    handOff.advance (8);
    handOff.adopt();
    EXPECT_EQ (handOff.current(), newest);
    EXPECT_EQ (handOff.fadingOut(), playing);

    // prepareToPlay settles everything at once.
    handOff.settle (8);
    EXPECT_FALSE (handOff.isFading());
    EXPECT_EQ (handOff.fadingOut(), nullptr);
    EXPECT_EQ (destroyed, 2);
}
