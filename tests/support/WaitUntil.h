#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <chrono>
#include <functional>

namespace tk::vx::test
{
/** Long enough for a timer or a window to come on a machine whose every core is busy, short
    enough that a hang fails the test instead of the run. */
constexpr std::chrono::milliseconds defaultDeadline { 10000 };

/** Runs the message loop in short slices until `condition` holds. Fails, naming what was awaited,
    if it still does not hold at the deadline. Use it in ASSERT_TRUE or EXPECT_TRUE. */
[[nodiscard]] ::testing::AssertionResult waitUntil (const std::function<bool()>& condition, const juce::String& awaited,
                                                    std::chrono::milliseconds deadline = defaultDeadline);

/** Delivers every message posted to the message thread so far, and those that these post in
    turn: asynchronous updates, button clicks, callAsync. Each round posts a marker behind the
    queue and runs the loop until the marker arrives. Timers post nothing until they are due:
    wait for what they do with waitUntil. Reports a failure if a marker never arrives. */
void deliverPendingMessages (int rounds = 3, std::chrono::milliseconds deadline = defaultDeadline);

/** Runs the message loop for a while without waiting for anything: only to pace a stress loop,
    never to wait for a result. */
void runMessageLoopFor (std::chrono::milliseconds duration);
} // namespace tk::vx::test
