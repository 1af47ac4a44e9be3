#pragma once

#include <cstdint>

namespace tk::vx::testing
{
/**
    Counts the heap allocations and releases made by the calling thread while an instance lives.

    The count is taken at the C allocator (malloc, calloc, realloc, the aligned forms and free),
    which operator new, std containers and juce::HeapBlock all end in. Other threads are not
    counted, so a test can arm it around one call on its own thread:

        tk::vx::testing::AllocationCounter counter;
        meter.process (buffer);
        EXPECT_EQ (counter.allocations(), 0);

    Counters may nest; each reports what happened since its own construction.
    Under AddressSanitizer and ThreadSanitizer the counts come from the sanitizer's allocator
    hooks instead.
*/
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter() noexcept;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    /** Allocations (including reallocations) on this thread since construction. */
    std::int64_t allocations() const noexcept;

    /** Releases of non-null blocks on this thread since construction. */
    std::int64_t deallocations() const noexcept;

private:
    std::int64_t allocationsAtStart, deallocationsAtStart;
};
} // namespace tk::vx::testing
