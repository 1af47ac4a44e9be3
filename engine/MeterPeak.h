#pragma once

#include "engine/IMeter.h"

namespace tk::vx
{
/** The largest sample magnitude of a block, held for 4 seconds by default. Threading as IMeter. */
class MeterPeak : public IMeter
{
public:
    explicit MeterPeak (std::int64_t holdTimeInMs = 4000) noexcept : IMeter (holdTimeInMs) {}

    float process (const juce::AudioBuffer<float>& buffer) noexcept override;
};
} // namespace tk::vx
