/*
 * Checks the texts that parameters show and accept. getText, fed a raw value's normalised
 * position, must give the host's display string, and getValueForText must turn typed texts back
 * into raw values. A sweep of every range in sixteenths must read back within its rounding. The
 * static text functions of QuorvendaParameters are checked at their thresholds, and text that is
 * no finite number must leave each value as it was.
 */
#include "ParameterHost.h"

#include <gtest/gtest.h>

namespace
{
using tk::vx::quorvenda::QuorvendaParameters;
using tk::vx::testing::ParameterHost;

TEST (ParameterText, RawValuesReadAsTheHostShowsThem)
{
    struct Case { int index; float raw; const char* text; };
    // Frequencies stay in Hz up to 1000 and then show kHz with two decimals, dropping to one
    // decimal from 10 kHz: 9999 rounds to "10.00 kHz" while 10000 shows "10.0 kHz". Prominence and
    // trim put + before positive values but show zero bare, whereas the gains show "+0.0 dB" and
    // read "-INF dB" at their -100 bottom.
    const Case cases[] {
        { 0, 0.0f, "0.00" },       { 0, 1.5f, "+1.50" },        { 0, -9.0f, "-9.00" },
        { 1, 0.0f, "0.0" },        { 1, 0.5f, "+0.5" },         { 1, -3.0f, "-3.0" },
        { 2, 0.0f, "0" },          { 2, -100.0f, "-100" },      { 2, 25.0f, "25" },
        { 3, 20.0f, "20 Hz" },     { 3, 1000.0f, "1000 Hz" },   { 3, 1001.0f, "1.00 kHz" },
        { 5, 1500.0f, "1.50 kHz" }, { 5, 9999.0f, "10.00 kHz" }, { 5, 10000.0f, "10.0 kHz" },
        { 5, 12500.0f, "12.5 kHz" }, { 5, 20000.0f, "20.0 kHz" },
        { 4, -12.0f, "-12" },      { 6, -18.0f, "-18" },        { 6, -6.0f, "-6" },
        { 7, 0.0f, "Pass" },       { 8, 1.0f, "Mute" },         { 10, 0.0f, "Not Linked" }, { 10, 1.0f, "Linked" },
        { 11, -100.0f, "-INF dB" }, { 12, 0.0f, "+0.0 dB" },    { 13, -6.0f, "-6.0 dB" },
        { 11, 12.0f, "+12.0 dB" }, { 11, -99.9f, "-99.9 dB" },
    };

    ParameterHost host;

    for (const auto& c : cases)
    {
        auto& parameter = host.parameter (c.index);
        // getText takes a normalised value, so each raw value is first passed through
        // convertTo0to1.
        EXPECT_EQ (parameter.getText (parameter.convertTo0to1 (c.raw), 0), c.text) << "parameter " << c.index << " at " << c.raw;
    }
}

TEST (ParameterText, ThresholdsOfTheTextFunctions)
{
    EXPECT_EQ (QuorvendaParameters::gainToText (-150.0f), "-INF dB");
    // Mute and link both switch at 0.5: 0.49 reads Pass and Not Linked, while 0.5 reads Mute and
    // Linked.
    EXPECT_EQ (QuorvendaParameters::muteToText (0.49f), "Pass");
    EXPECT_EQ (QuorvendaParameters::muteToText (0.5f), "Mute");
    EXPECT_EQ (QuorvendaParameters::linkToText (0.5f), "Linked");
    EXPECT_EQ (QuorvendaParameters::linkToText (0.49f), "Not Linked");
    EXPECT_EQ (QuorvendaParameters::widthToText (2.5f), "2");  // ties go to even
    EXPECT_EQ (QuorvendaParameters::widthToText (3.5f), "4");
    // -0.4 rounds to zero and shows as "0", not "-0".
    EXPECT_EQ (QuorvendaParameters::widthToText (-0.4f), "0");
}

// What a host or a value box sends back when the user types, or steps from, a shown text.
TEST (ParameterText, TypedTextsSetTheValueTheyShow)
{
    struct Case { int index; const char* text; float raw; };
    // Accepted forms include a k or K suffix, even with spaces around it (" 3K " is 3000), bare
    // numbers in Hz, unit text after the number, mute words in any case, 0 and 1 for the switches,
    // and "-INF dB", which sets the -100 bottom.
    const Case cases[] {
        { 3, "1.50 kHz", 1500.0f }, { 3, "2k", 2000.0f },      { 5, "12.5 kHz", 12500.0f }, { 5, "20 Hz", 20.0f },
        { 3, "440", 440.0f },       { 5, "1000 Hz", 1000.0f }, { 5, "10.00 kHz", 10000.0f }, { 3, " 3K ", 3000.0f },
        { 0, "+1.50", 1.5f },       { 0, "-9.00", -9.0f },     { 1, "+0.5", 0.5f },          { 2, "-25", -25.0f },
        { 4, "-18", -18.0f },       { 6, "-6", -6.0f },
        { 7, "Mute", 1.0f },        { 7, "Pass", 0.0f },       { 9, "mute", 1.0f },          { 8, "1", 1.0f },
        { 10, "Linked", 1.0f },     { 10, "Not Linked", 0.0f }, { 10, "0", 0.0f },
        { 11, "-INF dB", -100.0f }, { 12, "+6.0 dB", 6.0f },   { 13, "-6.0 dB", -6.0f },     { 11, "+0.0 dB", 0.0f },
    };

    ParameterHost host;

    for (const auto& c : cases)
    {
        auto& parameter = host.parameter (c.index);
        // getValueForText yields a normalised value, so it goes through setValueNotifyingHost like
        // a host edit before the raw value is read.
        parameter.setValueNotifyingHost (parameter.getValueForText (c.text));
        EXPECT_FLOAT_EQ (host.rawValue (c.index), c.raw) << "parameter " << c.index << " from \"" << c.text << '"';
    }
}

TEST (ParameterText, EveryShownTextReadsBackToItsValue)
{
    ParameterHost host;

    for (int index = 0; index < QuorvendaParameters::numParameters; ++index)
    {
        auto& parameter = host.parameter (index);

        // A step of 0.0625 is exact in float, so the loop reaches 1.0 itself: 17 positions per
        // parameter.
        for (float normalised = 0.0f; normalised <= 1.0f; normalised += 0.0625f)
        {
            const auto raw = parameter.convertFrom0to1 (normalised);
            const auto text = parameter.getText (normalised, 0);
            // Parsing the shown text again checks that getText and getValueForText agree at every
            // position of every parameter.
            const auto readBack = parameter.convertFrom0to1 (parameter.getValueForText (text));
            // Texts round to their shown decimals: kHz to 10 Hz, widths and slopes to 1.
            const auto tolerance = raw > 1000.0f ? 50.0f : 0.5f;
            EXPECT_NEAR (readBack, raw, tolerance) << "parameter " << index << " text " << text;
        }
    }
}

// Typed text that reads as no finite number (a host's text field, a value box) leaves every
// parameter as it was: NaN or infinity must never reach the state, undo or presets.
TEST (ParameterText, TextThatIsNoFiniteNumberLeavesTheValueAsItWas)
{
    ParameterHost host;

    for (int index = 0; index < QuorvendaParameters::numParameters; ++index)
    {
        auto& parameter = host.parameter (index);
        parameter.setValueNotifyingHost (0.75f);
        const auto before = host.rawValue (index);

        // The list mixes spellings of NaN and infinity, with and without units, with exponents too
        // large for a float, which parse to infinity.
        for (const auto* text : { "nan", "NaN dB", "inf", "+inf Hz", "infinity", "1e999999999", "-1e999999999 dB", "9e99999999999999999999" })
        {
            parameter.setValueNotifyingHost (parameter.getValueForText (text));
            EXPECT_FLOAT_EQ (host.rawValue (index), before) << "parameter " << index << " from \"" << text << '"';
        }
    }
}
} // namespace
