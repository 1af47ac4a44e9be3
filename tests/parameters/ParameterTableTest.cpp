/*
 * Checks the plugin's parameter table as a host sees it: ParameterHost builds the parameters, and
 * each index is compared with its row of expectedRows for ID, name, label, range, default and
 * flags. The other tests push normalised values through setValueNotifyingHost and read back,
 * through rawValue, the raw value the audio path gets. They also check the step counts of the
 * discrete parameters and where the gain default sits.
 */
#include "ParameterHost.h"

#include <gtest/gtest.h>

namespace
{
using tk::vx::quorvenda::QuorvendaParameters;
using tk::vx::testing::ParameterHost;

// One expected parameter: min, max, interval and skew are compared with the NormalisableRange
// fields, and defaultValue is in raw units, not normalised.
struct Row
{
    const char* id;
    const char* name;
    const char* label;
    float min, max, interval, skew, defaultValue;
    bool discrete;
};

// The host-facing table, in index order.
const Row expectedRows[] {
    { "Center Prominence", "Center Prominence", "dB", -9, 9, 0.01f, 1, 0, false },
    { "Level Trim", "Level Trim", "dB", -9, 9, 0.1f, 1, 0, false },
    { "Center Width", "Center Channel Width", "", -100, 100, 1, 1, 0, false },
    { "Center Bandpass Low", "BP Low", "", 20, 20000, 1, 0.4f, 20, false },
    { "Center Bandpass Low Slope", "BP Low Slope", "dB/oct", -18, -6, 6, 1, -12, true },
    { "Center Bandpass High", "BP High", "", 20, 20000, 1, 0.4f, 20000, false },
    { "Center Bandpass High Slope", "BP High Slope", "dB/oct", -18, -6, 6, 1, -12, true },
    { "Mute Left", "Mute Left", "", 0, 1, 1, 1, 0, true },
    { "Mute Center", "Mute Center", "", 0, 1, 1, 1, 0, true },
    { "Mute Right", "Mute Right", "", 0, 1, 1, 1, 0, true },
    { "Link LR Mutes", "Link LR Mutes", "", 0, 1, 1, 1, 1, true },
    { "Left Gain", "Left Gain", "", -100, 12, 0.1f, 1, 0, false },
    { "Center Gain", "Center Gain", "", -100, 12, 0.1f, 1, 0, false },
    { "Right Gain", "Right Gain", "", -100, 12, 0.1f, 1, 0, false },
};

TEST (ParameterTable, ParametersAreCreatedInIndexOrderAsTheTableSays)
{
    ParameterHost host;
    const auto& parameters = host.getParameters();
    // These ASSERTs keep parameterIDs and defaultValues in bounds for the loop; expectedRows must
    // also have at least numParameters rows.
    ASSERT_EQ (parameters.size(), QuorvendaParameters::numParameters);
    ASSERT_EQ (QuorvendaParameters::parameterIDs.size(), QuorvendaParameters::numParameters);
    ASSERT_EQ (QuorvendaParameters::defaultValues.size(), QuorvendaParameters::numParameters);

    for (int index = 0; index < QuorvendaParameters::numParameters; ++index)
    {
        SCOPED_TRACE (index);
        const auto& row = expectedRows[index];
        auto* parameter = dynamic_cast<juce::AudioProcessorValueTreeState::Parameter*> (parameters[index]);
        ASSERT_NE (parameter, nullptr);
        const auto& range = parameter->getNormalisableRange();

        EXPECT_EQ (QuorvendaParameters::parameterIDs[index], row.id);
        EXPECT_EQ (parameter->getParameterID(), row.id);
        EXPECT_EQ (parameter->getVersionHint(), 1);
        // A length limit of 100 keeps long names such as "Center Channel Width" from being
        // shortened.
        EXPECT_EQ (parameter->getName (100), row.name);
        EXPECT_EQ (parameter->getLabel(), row.label);
        EXPECT_FLOAT_EQ (range.start, row.min);
        EXPECT_FLOAT_EQ (range.end, row.max);
        EXPECT_FLOAT_EQ (range.interval, row.interval);
        EXPECT_FLOAT_EQ (range.skew, row.skew);
        EXPECT_FALSE (range.symmetricSkew);
        EXPECT_FLOAT_EQ (QuorvendaParameters::defaultValues[index], row.defaultValue);
        // The default is checked three ways: the table constant, the stored raw value, and the
        // normalised default converted back through the range.
        EXPECT_FLOAT_EQ (host.rawValue (index), row.defaultValue);
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), row.defaultValue);
        EXPECT_EQ (parameter->isDiscrete(), row.discrete);
        EXPECT_FALSE (parameter->isBoolean());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
    }

    // Index 10 is Link LR Mutes, whose default of 1 shows as Linked.
    EXPECT_EQ (host.parameter (10).getCurrentValueAsText(), "Linked");
}

TEST (ParameterTable, DiscreteParametersOfferOnlyTheirSteps)
{
    ParameterHost host;
    // A discrete range from -18 to -6 in steps of 6 holds three values; 0..1 in steps of 1 holds
    // two.
    EXPECT_EQ (host.parameter (4).getNumSteps(), 3);  // -18, -12, -6
    EXPECT_EQ (host.parameter (7).getNumSteps(), 2);  // Pass, Mute
    EXPECT_EQ (host.parameter (10).getNumSteps(), 2); // Not Linked, Linked
}

TEST (ParameterTable, NormalisedValuesReachTheAudioPathAsRawValues)
{
    // Linear ranges map proportionally: index 2 at 0.25 gives -100 + 0.25 × 200 = -50. With skew
    // 0.4 on 20..20000, mid travel gives 20 + 19980 × 0.5^2.5 ≈ 3552. Discrete indices snap to
    // their steps: index 4 at 0.4 gives -13.2, which rounds to -12, and 0.2 gives -15.6, which
    // rounds to -18. Gains 11 to 13 use the breakpoint range, where 0.75 is 0 dB. Values outside
    // 0..1 are expected to land on the ends of the range.
    struct Case { int index; float normalised, raw; };
    const Case cases[] {
        { 0, 0.5f, 0.0f },     { 0, 1.0f, 9.0f },      { 1, 0.5f, 0.0f },    { 2, 0.5f, 0.0f },
        { 2, 0.25f, -50.0f },  { 3, 0.5f, 3552.0f },   { 5, 0.5f, 3552.0f }, { 5, 1.0f, 20000.0f },
        { 3, 0.0f, 20.0f },    { 4, 0.4f, -12.0f },    { 4, 0.2f, -18.0f },  { 6, 0.8f, -6.0f },
        { 7, 0.4f, 0.0f },     { 7, 0.6f, 1.0f },      { 11, 0.75f, 0.0f },  { 12, 0.5f, -6.0f },
        { 13, 0.0f, -100.0f }, { 13, 1.0f, 12.0f },    { 11, 0.8125f, 3.0f },
        { 12, -0.5f, -100.0f }, { 12, 1.5f, 12.0f }, // hosts may send values out of 0..1
    };

    ParameterHost host;

    for (const auto& c : cases)
    {
        host.parameter (c.index).setValueNotifyingHost (c.normalised);
        EXPECT_FLOAT_EQ (host.rawValue (c.index), c.raw) << "parameter " << c.index << " at " << c.normalised;
    }
}

TEST (ParameterTable, GainDefaultSitsAtThreeQuartersOfTheTravel)
{
    ParameterHost host;

    // On the breakpoint gain range 0 dB sits at proportion 0.75, so each gain's 0 dB default is
    // expected there.
    for (int index : { 11, 12, 13 })
        EXPECT_FLOAT_EQ (host.parameter (index).getDefaultValue(), 0.75f);
}
} // namespace
