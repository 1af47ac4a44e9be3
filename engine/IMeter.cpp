#include "engine/IMeter.h"

#include <cmath>

namespace tk::vx
{
bool IMeter::isUsableSampleRate (double rate) noexcept
{
    return std::isfinite (rate) && rate > 0.0;
}

std::int64_t IMeter::countBlock (std::int64_t countMs, int numSamples) const noexcept
{
    if (sampleRate <= 0.0 || numSamples <= 0)
        return countMs;

    // Formed in 64 bits so that no block length can overflow the product.
    const auto blockMs = (double) ((std::int64_t) numSamples * 1000) / sampleRate;
    return (std::int64_t) ((double) countMs + blockMs);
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
    elapsedMs = 0;
    heldValue.store (0.0f, std::memory_order_relaxed);
}

void IMeter::updateHeldValue (float level, int numSamples) noexcept
{
    elapsedMs = countBlock (elapsedMs, numSamples);

    if (level > heldValue.load (std::memory_order_relaxed) || elapsedMs >= holdTimeMs)
    {
        heldValue.store (level, std::memory_order_relaxed);
        elapsedMs = 0;
    }
}
} // namespace tk::vx
