/*
 * Checks the gain range that RangedB builds: it spans -100 to 12 dB in 0.1 dB steps without skew.
 * Conversions map piecewise linearly between the breakpoints, with each segment taking an equal
 * share of the travel. Decibels beyond the ends clamp to 0 or 1, and every breakpoint survives a
 * round trip.
 */
#include "core/RangedB.h"

#include <gtest/gtest.h>

namespace
{
// Made inside the tests: the breakpoints are filled by another file's static initialisation.
juce::NormalisableRange<float> makeGainRange() { return tk::vx::RangedB().createNormalisableRange(); }

TEST (RangedB, RangeSpansTheBreakpointsInTenthsOfADecibel)
{
    const auto gainRange = makeGainRange();
    EXPECT_FLOAT_EQ (gainRange.start, -100.0f);
    EXPECT_FLOAT_EQ (gainRange.end, 12.0f);
    EXPECT_FLOAT_EQ (gainRange.interval, 0.1f);
    EXPECT_FLOAT_EQ (gainRange.skew, 1.0f);
    EXPECT_FALSE (gainRange.symmetricSkew);
}

TEST (RangedB, EverySegmentGetsAnEqualShareOfTheTravel)
{
    const auto gainRange = makeGainRange();
    struct Case { float proportion, decibels; };
    // The first segment runs from -100 to -48 over 0.125 of the travel, so 0.0625, halfway along
    // it, gives (-100 + -48) / 2 = -74.
    const Case cases[] {
        { 0.0f, -100.0f }, { 0.125f, -48.0f }, { 0.5f, -6.0f },   { 0.75f, 0.0f },
        { 0.8125f, 3.0f }, { 0.875f, 6.0f },   { 1.0f, 12.0f },   { 0.0625f, -74.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (gainRange.convertFrom0to1 (c.proportion), c.decibels) << "proportion " << c.proportion;
}

TEST (RangedB, DecibelsFindTheirSegment)
{
    const auto gainRange = makeGainRange();
    struct Case { float decibels, proportion; };
    const Case cases[] {
        { -100.0f, 0.0f }, { -150.0f, 0.0f },   { -60.0f, (40.0f / 52.0f) * 0.125f },
        { 0.0f, 0.75f },   { 3.0f, 0.8125f },   { 12.0f, 1.0f }, { 20.0f, 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (gainRange.convertTo0to1 (c.decibels), c.proportion) << c.decibels << " dB";
}

TEST (RangedB, BreakpointsSurviveARoundTrip)
{
    const auto gainRange = makeGainRange();
    for (auto decibels : tk::vx::RangedB::breakpoints)
        EXPECT_FLOAT_EQ (gainRange.convertFrom0to1 (gainRange.convertTo0to1 (decibels)), decibels);
}
} // namespace
