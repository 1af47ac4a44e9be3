#include "support/WaitUntil.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace tk::vx::test
{
namespace
{
// Short slices keep a wait close to the moment its condition comes true.
constexpr int sliceMilliseconds = 2;
} // namespace

::testing::AssertionResult waitUntil (const std::function<bool()>& condition, const juce::String& awaited,
                                      std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;

    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return ::testing::AssertionFailure() << "waited " << deadline.count() << " ms for " << awaited << " in vain";

        juce::MessageManager::getInstance()->runDispatchLoopUntil (sliceMilliseconds);
    }

    return ::testing::AssertionSuccess();
}

void deliverPendingMessages (int rounds, std::chrono::milliseconds deadline)
{
    for (int round = 0; round < rounds; ++round)
    {
        // Shared, so a marker that arrives after a failed wait writes to live memory.
        auto arrived = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([arrived] { arrived->store (true); });

        if (const auto result = waitUntil ([&arrived] { return arrived->load(); }, "the pending messages to be delivered", deadline); ! result)
        {
            ADD_FAILURE() << result.message();
            return;
        }
    }
}

void runMessageLoopFor (std::chrono::milliseconds duration)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) duration.count());
}
} // namespace tk::vx::test
