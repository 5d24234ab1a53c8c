/*
 * Keeps an exclusive flock on a take through one descriptor, where -1 stands for no lock. Both
 * factories go through the private constructor and differ only in whether it waits. Moving hands
 * the descriptor over, so one object closes it.
 */
#include "recorder/TakeLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

TakeLock::TakeLock (const juce::File& take, bool wait)
{
    // Never a link's target, and never blocked by a pipe named like a take.
    descriptor = ::open (take.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0)
        return;
    int locked = -1;
    // A signal can end the wait with EINTR, which is no refusal, so the call is repeated. Any
    // other error gives up the descriptor, and isHeld() is then false.
    do
        locked = ::flock (descriptor, LOCK_EX | (wait ? 0 : LOCK_NB));
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
    {
        ::close (descriptor);
        descriptor = -1;
    }
}

TakeLock TakeLock::acquire (const juce::File& take)
{
    return TakeLock (take, true);
}

TakeLock TakeLock::tryAcquire (const juce::File& take)
{
    return TakeLock (take, false);
}

TakeLock::~TakeLock()
{
    if (descriptor >= 0)
        ::close (descriptor);   // releases the lock
}

TakeLock::TakeLock (TakeLock&& other) noexcept
    : descriptor (std::exchange (other.descriptor, -1))
{
}

TakeLock& TakeLock::operator= (TakeLock&& other) noexcept
{
    if (this != &other)
    {
        // The lock held so far is released before the other's is taken over.
        if (descriptor >= 0)
            ::close (descriptor);
        descriptor = std::exchange (other.descriptor, -1);
    }
    return *this;
}

void TakeLock::syncToDisk() const noexcept
{
    if (descriptor >= 0)
        ::fsync (descriptor);
}
