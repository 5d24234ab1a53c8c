/*
 * Counts heap allocations, releases and mutex locks on the thread that holds a
 * ScopedRealtimeWatch. The counters and the watching flag are thread-local, so work on other
 * threads leaves them alone. Without sanitizers the hooks sit in malloc, free and the pthread
 * locks, and operator new and delete reach them through std::malloc and std::free. With sanitizers
 * only operator new and delete count, and locks stay at zero.
 */
#include "RealtimeWatch.h"

#include <cstdlib>
#include <new>
#include <pthread.h>

namespace
{
thread_local bool watching = false;
thread_local std::size_t allocationCount = 0;
thread_local std::size_t lockCount = 0;
thread_local std::size_t releaseCount = 0;

void noteAllocation() noexcept
{
    if (watching)
        ++allocationCount;
}

#if TAMBREL_SANITIZED
constexpr bool mallocIsWatched = false;
#else
// Decides which layer counts, so that one new is not counted twice, once in operator new and again
// in the malloc beneath it.
constexpr bool mallocIsWatched = true;
#endif

void* allocateOrNull (std::size_t size) noexcept
{
    // Where malloc itself is watched, it counts this allocation.
    if (! mallocIsWatched)
        noteAllocation();
    return std::malloc (size == 0 ? 1 : size);
}

void release (void* memory) noexcept
{
    // Where free itself is watched, it counts this release.
    if (! mallocIsWatched && watching && memory != nullptr)
        ++releaseCount;
    std::free (memory);
}

void* allocate (std::size_t size)
{
    if (auto* memory = allocateOrNull (size))
        return memory;
    throw std::bad_alloc();
}
} // namespace

// Use one watch at a time on a thread: starting another zeroes the shared counters, and its end
// stops the counting for both.
ScopedRealtimeWatch::ScopedRealtimeWatch()
{
    allocationCount = 0;
    lockCount = 0;
    releaseCount = 0;
    watching = true;
}

ScopedRealtimeWatch::~ScopedRealtimeWatch()
{
    watching = false;
}

std::size_t ScopedRealtimeWatch::allocations() const noexcept { return allocationCount; }
std::size_t ScopedRealtimeWatch::locks() const noexcept { return lockCount; }
std::size_t ScopedRealtimeWatch::releases() const noexcept { return releaseCount; }
bool ScopedRealtimeWatch::countsLocks() noexcept { return mallocIsWatched; }

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void operator delete (void* memory) noexcept { release (memory); }
void operator delete[] (void* memory) noexcept { release (memory); }
void operator delete (void* memory, std::size_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { release (memory); }
void operator delete (void* memory, const std::nothrow_t&) noexcept { release (memory); }
void operator delete[] (void* memory, const std::nothrow_t&) noexcept { release (memory); }

#if ! TAMBREL_SANITIZED
// glibc's own entry points, which these replacements forward to.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void __libc_free (void*);
extern "C" int glibcMutexLock (pthread_mutex_t*);
extern "C" int glibcMutexTryLock (pthread_mutex_t*);
// Binds the local name to glibc's versioned symbol. Calling pthread_mutex_lock by its plain name
// would come back to the replacement below and recurse without end.
__asm__ (".symver glibcMutexLock, __pthread_mutex_lock@GLIBC_2.2.5");
__asm__ (".symver glibcMutexTryLock, __pthread_mutex_trylock@GLIBC_2.2.5");

extern "C" void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

// Counts as one allocation whether or not the block moves, and adds no release for the old block.
extern "C" void* realloc (void* memory, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (memory, size);
}

extern "C" void free (void* memory)
{
    // Freeing null does nothing, so it is not counted as a release.
    if (watching && memory != nullptr)
        ++releaseCount;
    __libc_free (memory);
}

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    if (watching)
        ++lockCount;
    return glibcMutexLock (mutex);
}

// The attempt is counted before its result is known, so a try that finds the mutex taken counts
// too.
extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    if (watching)
        ++lockCount;
    return glibcMutexTryLock (mutex);
}
#endif
