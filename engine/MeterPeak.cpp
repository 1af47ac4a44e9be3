/*
 * Reports a block's largest absolute sample over all channels, or 0 for a cleared, channel-less or
 * empty buffer.
 */
#include "engine/MeterPeak.h"

namespace tk::vx
{
float MeterPeak::process (const juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.hasBeenCleared() || buffer.getNumChannels() == 0 || buffer.getNumSamples() <= 0)
        return 0.0f;

    return buffer.getMagnitude (0, buffer.getNumSamples());
}
} // namespace tk::vx
