#include "io/SignalCleanup.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace
{
constexpr size_t longestPath = 4096;

// Written before a slot is marked in use and read by the handler only after
// it sees the mark, so the handler never reads a path being written.
std::array<std::array<char, longestPath>, SignalCleanup::maxFiles> paths {};
std::array<std::atomic<bool>, SignalCleanup::maxFiles> inUse {};
std::mutex slotsMutex;

constexpr std::array handledSignals { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ,
                                      SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };

// What each signal did before (the default, or a sanitizer's report), done
// again once the files are gone.
std::array<struct sigaction, handledSignals.size()> previousActions {};

// Only async-signal-safe calls here: unlink, sigaction and raise.
extern "C" void removeFilesAndStop (int signalNumber)
{
    for (size_t i = 0; i < paths.size(); ++i)
        if (inUse[i].load (std::memory_order_acquire))
            ::unlink (paths[i].data());

    for (size_t i = 0; i < handledSignals.size(); ++i)
        if (handledSignals[i] == signalNumber)
            ::sigaction (signalNumber, &previousActions[i], nullptr);

    // Sent signals come again now; a fault comes again when the faulting
    // instruction runs again on return.
    std::raise (signalNumber);
}
} // namespace

void SignalCleanup::removeFilesOnSignals()
{
    static std::once_flag installed;
    std::call_once (installed, []
    {
        for (size_t i = 0; i < handledSignals.size(); ++i)
        {
            struct sigaction action {};
            action.sa_handler = removeFilesAndStop;
            sigemptyset (&action.sa_mask);
            ::sigaction (handledSignals[i], &action, &previousActions[i]);

            // A signal the process ignores (SIGHUP under nohup) stays ignored.
            if ((previousActions[i].sa_flags & SA_SIGINFO) == 0 && previousActions[i].sa_handler == SIG_IGN)
                ::sigaction (handledSignals[i], &previousActions[i], nullptr);
        }
    });
}

SignalCleanup::SignalCleanup (const juce::File& fileToRemove)
{
    const auto path = fileToRemove.getFullPathName().toStdString();
    if (path.empty() || path.size() >= longestPath)
        return;

    const std::scoped_lock lock (slotsMutex);
    for (size_t i = 0; i < paths.size(); ++i)
    {
        if (inUse[i].load())
            continue;
        std::memcpy (paths[i].data(), path.c_str(), path.size() + 1);
        inUse[i].store (true, std::memory_order_release);
        slot = static_cast<int> (i);
        return;
    }
}

SignalCleanup::~SignalCleanup()
{
    if (slot < 0)
        return;
    const std::scoped_lock lock (slotsMutex);
    inUse[static_cast<size_t> (slot)].store (false, std::memory_order_release);
}
