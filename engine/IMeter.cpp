/*
 * Implements the rules every meter shares. prepare() adopts a changed, usable rate and resets the
 * meter. updateHeldValue() advances a sample-exact millisecond count by each block's length, then
 * replaces the held value when a louder level comes or the hold time has run out.
 */
#include "engine/IMeter.h"

#include <cmath>

namespace tk::vx
{
bool IMeter::isUsableSampleRate (double rate) noexcept
{
    return std::isfinite (rate) && rate > 0.0;
}

std::int64_t IMeter::MillisecondCount::add (int numSamples, double sampleRate) noexcept
{
    if (! isUsableSampleRate (sampleRate) || numSamples <= 0)
        return wholeMs;

    // In whole numbers, so nothing is lost however many blocks come.
    const auto rate = juce::jmax ((std::int64_t) 1, (std::int64_t) std::llround (sampleRate));
    const auto total = carried + (std::int64_t) numSamples * 1000;
    // At 44100 Hz a 512-sample block gives total 512000: 11 ms and 26900 carried. The next such
    // block gives 538900: 12 ms more and 9700 carried.
    wholeMs += total / rate;
    carried = total % rate;
    return wholeMs;
}

void IMeter::prepare (int, int, double newSampleRate)
{
    if (! isUsableSampleRate (newSampleRate) || newSampleRate == sampleRate)
        return;

    sampleRate = newSampleRate;
    reset();
}

void IMeter::reset()
{
    elapsedMs.restart();
    heldValue.store (0.0f, std::memory_order_relaxed);
}

void IMeter::updateHeldValue (float level, int numSamples) noexcept
{
    const auto elapsed = elapsedMs.add (numSamples, sampleRate);

    // An equal level does not restart the hold. With a hold time of 0 the elapsed test always
    // passes, so every block replaces the held value.
    if (level > heldValue.load (std::memory_order_relaxed) || elapsed >= holdTimeMs)
    {
        heldValue.store (level, std::memory_order_relaxed);
        elapsedMs.restart();
    }
}
} // namespace tk::vx
