#include "support/AllocationCounter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using tk::vx::testing::AllocationCounter;

// Keeps the compiler from eliding an allocation whose block is never used.
template <typename T>
T* escape (T* ptr)
{
    asm volatile ("" : : "g"(ptr) : "memory");
    return ptr;
}

// The real-time tests rely on the counter seeing every way the code under test may allocate.
TEST (AllocationCounter, SeesEveryKindOfHeapAllocationOnItsThread)
{
    struct Case { const char* what; void (*allocate)(); };
    const Case cases[] {
        { "operator new", [] { delete escape (new int (1)); } },
        { "std::vector", [] { std::vector<float> v (100); (void) v; } },
        { "malloc", [] { std::free (escape (std::malloc (64))); } },
        { "juce::AudioBuffer", [] { juce::AudioBuffer<float> b (2, 512); (void) b; } },
        { "juce::String", [] { juce::String s ("a string too long for any small-string buffer"); (void) s; } },
    };

    for (const auto& c : cases)
    {
        AllocationCounter counter;
        c.allocate();
        EXPECT_GE (counter.allocations(), 1) << c.what;
        EXPECT_GE (counter.deallocations(), 1) << c.what;
    }
}

TEST (AllocationCounter, IgnoresOtherThreadsAndWorkBeforeItWasArmed)
{
    auto before = std::make_unique<int> (1);
    std::atomic<bool> go { false };
    std::thread other ([&go] {
        while (! go.load())
            std::this_thread::yield();

        delete escape (new int (2));
    });

    {
        AllocationCounter counter;
        before.reset();
        go = true;
        other.join();
        EXPECT_EQ (counter.allocations(), 0);
        EXPECT_EQ (counter.deallocations(), 1); // the block made before arming, freed here
    }
}
} // namespace
