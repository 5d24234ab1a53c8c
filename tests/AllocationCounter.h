#pragma once

#include <cstddef>

// Counts heap allocations made by the current thread while a
// ScopedAllocationCount is alive (the test binary replaces operator new).
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    std::size_t count() const noexcept;

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;
};
