#include "core/RangedB.h"

#include <algorithm>
#include <cmath>

namespace tk::vx
{
float RangedB::proportionToDecibels (float proportion) noexcept
{
    const auto n = breakpoints.size();

    if (n < 2)
        return n == 1 ? breakpoints.getUnchecked (0) : 0.0f;

    // A NaN stays NaN both ways, so that the reader of the value, not the scale, decides what it
    // plays as.
    if (std::isnan (proportion))
        return proportion;

    const auto step = 1.0f / (float) (n - 1);
    const auto x = proportion / step;

    // The range clamps the proportion before it gets here; these two guards only keep a direct
    // caller away from an out-of-range index.
    if (! (x > 0.0f))
        return breakpoints.getUnchecked (0);

    if (x >= (float) (n - 1))
        return breakpoints.getUnchecked (n - 1);

    const auto i = (int) std::floor (x);
    const auto below = breakpoints.getUnchecked (i);
    const auto above = breakpoints.getUnchecked (i + 1);
    return below + (x - (float) i) * (above - below);
}

float RangedB::decibelsToProportion (float decibels) noexcept
{
    const auto n = breakpoints.size();

    if (n == 0)
        return 0.0f;

    if (std::isnan (decibels))
        return decibels;

    const float* first = breakpoints.begin();
    const float* last = breakpoints.end();
    const float* found = std::lower_bound (first, last, decibels);

    if (found == first)
        return 0.0f;

    if (found == last)
        return 1.0f;

    const auto k = (int) (found - first);
    const auto i = k - 1;
    const auto step = 1.0f / (float) (n - 1);
    return ((decibels - first[i]) / (first[k] - first[i]) + (float) i) * step;
}

juce::NormalisableRange<float> RangedB::createNormalisableRange() const
{
    const auto start = breakpoints.isEmpty() ? 0.0f : breakpoints.getFirst();
    const auto end = breakpoints.isEmpty() ? 0.0f : breakpoints.getLast();

    juce::NormalisableRange<float> range (
        start,
        end,
        [] (float, float, float proportion) { return proportionToDecibels (proportion); },
        [] (float, float, float decibels) { return decibelsToProportion (decibels); });

    range.interval = 0.1f;
    return range;
}
} // namespace tk::vx
