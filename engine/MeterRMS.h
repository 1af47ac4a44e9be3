#pragma once

#include "engine/IMeter.h"

namespace tk::vx
{
/**
    Base of the meters that compute an RMS level over a window and refresh it at a fixed
    interval, repeating the last level in between. Threading as IMeter.
*/
class MeterRMS : public IMeter
{
public:
    using IMeter::IMeter;

protected:
    std::int32_t windowMs = 400;
    std::int32_t updateIntervalMs = 100;
    MillisecondCount msSinceRefresh;
    float lastLevel = 0.0f;
};
} // namespace tk::vx
