/*
 * Checks SliderdB built on RangedB's normalisable range. It covers how values turn into decibel
 * texts and back, how a proportion of the travel maps to decibels, and that modifier-key changes
 * are passed on to the parent component.
 */
#include <gtest/gtest.h>

#include "core/RangedB.h"
#include "ui/SliderdB.h"

namespace tk::vx
{
namespace
{
struct SliderdBTest : ::testing::Test
{
    SliderdB slider { "gain", RangedB().createNormalisableRange() };
};

TEST_F (SliderdBTest, ValuesReadAsDecibelTexts)
{
    // Values at or below -100 read as -INF. Others get one decimal and an explicit sign, including
    // +0.0.
    const std::pair<double, const char*> cases[] = {
        { -100.0, "-INF dB" }, { -200.0, "-INF dB" }, { -99.9, "-99.9 dB" }, { -3.5, "-3.5 dB" },
        { 0.0, "+0.0 dB" },    { 6.0, "+6.0 dB" },    { 12.0, "+12.0 dB" },
    };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (slider.getTextFromValue (value), text) << value;
}

TEST_F (SliderdBTest, TypedTextsReadAsDecibelsFlooredAtMinusOneHundred)
{
    // Anything below -100, NaN and the -inf spellings floor at -100. A sign and a " dB" suffix are
    // accepted, and text with no number reads as 0.
    const std::pair<const char*, double> cases[] = {
        { "-200", -100.0 }, { "nan", -100.0 }, { "-inf", -100.0 }, { "-INF dB", -100.0 },
        { "-6", -6.0 },     { "+3.5 dB", 3.5 }, { "-99.9", -99.9 }, { "no number", 0.0 },
    };

    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ (slider.getValueFromText (text), value) << text;
}

TEST_F (SliderdBTest, TravelFollowsTheBreakpointRangeSnappedToItsSteps)
{
    EXPECT_DOUBLE_EQ (slider.valueToProportionOfLength (-100.0), 0.0);
    EXPECT_DOUBLE_EQ (slider.valueToProportionOfLength (0.0), 0.75);
    // -6.04 dB snaps to the legal step -6.0, the middle of the travel.
    EXPECT_DOUBLE_EQ (slider.valueToProportionOfLength (-6.04), 0.5);
    // Between 0.75 (0 dB) and 1 (12 dB) the travel is linear: 0.8125 is a quarter of that last
    // quarter, so 3 dB.
    EXPECT_NEAR (slider.proportionOfLengthToValue (0.8125), 3.0, 1.0e-5);
    EXPECT_NEAR (slider.proportionOfLengthToValue (1.0), 12.0, 1.0e-5);
}

TEST_F (SliderdBTest, ModifierChangesTravelUpToTheParent)
{
    struct Parent : juce::Component
    {
        void modifierKeysChanged (const juce::ModifierKeys& keys) override { received = keys; }
        juce::ModifierKeys received;
    } parent;

    // The slider needs a parent to pass the change to.
    parent.addAndMakeVisible (slider);
    slider.modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::altModifier));
    EXPECT_TRUE (parent.received.isAltDown());
}
} // namespace
} // namespace tk::vx
