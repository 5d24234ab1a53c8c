#pragma once

#include <cstddef>

// Counts what the current thread does that an audio callback must not:
// heap allocations and releases and mutex locks, while a ScopedRealtimeWatch
// is alive.
// The test program replaces operator new and, in builds without
// sanitizers (which intercept them themselves), malloc, calloc, realloc
// and the locking of pthread mutexes (what std::mutex and the framework's
// CriticalSection and WaitableEvent use). Spin locks are not counted: they
// are atomics, and only ever tried on the audio thread.
class ScopedRealtimeWatch
{
public:
    ScopedRealtimeWatch();
    ~ScopedRealtimeWatch();

    std::size_t allocations() const noexcept;
    std::size_t locks() const noexcept;
    std::size_t releases() const noexcept;

    // False in sanitizer builds: locks are not seen there.
    static bool countsLocks() noexcept;

    ScopedRealtimeWatch (const ScopedRealtimeWatch&) = delete;
    ScopedRealtimeWatch& operator= (const ScopedRealtimeWatch&) = delete;
};
