#include "engine/MeterEBU.h"
#include "engine/MeterPeak.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using tk::vx::MeterEBU;
using tk::vx::MeterPeak;

TEST (MeterHold, PeakHoldsItsLevelFor4000CountedMilliseconds)
{
    MeterPeak meter;
    meter.prepare (512, 1, 44100.0);
    meter.updateHeldValue (0.5f, 512);

    // 512 samples at 44.1 kHz count 11 ms, not 11.61: the hold ends at the 364th block (4004 ms).
    for (int block = 1; block < 364; ++block)
    {
        meter.updateHeldValue (0.1f, 512);
        ASSERT_FLOAT_EQ (meter.getHeldValue(), 0.5f) << "block " << block;
        ASSERT_EQ (meter.getElapsedMs(), 11 * block);
    }

    meter.updateHeldValue (0.1f, 512);
    EXPECT_FLOAT_EQ (meter.getHeldValue(), 0.1f);
    EXPECT_EQ (meter.getElapsedMs(), 0);
}

TEST (MeterHold, AHigherLevelReplacesTheHeldOneAndRestartsTheCount)
{
    MeterPeak meter;
    meter.prepare (1024, 1, 48000.0);
    meter.updateHeldValue (0.5f, 1024);

    for (int block = 0; block < 100; ++block)
        meter.updateHeldValue (0.1f, 1024);

    meter.updateHeldValue (0.6f, 1024);
    EXPECT_FLOAT_EQ (meter.getHeldValue(), 0.6f);
    EXPECT_EQ (meter.getElapsedMs(), 0);

    meter.updateHeldValue (0.1f, 1024);
    EXPECT_FLOAT_EQ (meter.getHeldValue(), 0.6f);
}

TEST (MeterHold, LoudnessMeterFollowsEveryBlock)
{
    MeterEBU meter;
    meter.prepare (1024, 1, 48000.0);

    for (float level : { 0.3f, 0.1f, 0.0f, 0.2f })
    {
        meter.updateHeldValue (level, 1024);
        EXPECT_FLOAT_EQ (meter.getHeldValue(), level);
    }
}

TEST (MeterHold, OnlyANewUsableRateResetsTheHeldValue)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<double>::infinity();

    struct Case { double rate; bool resets; };
    const Case cases[] {
        { 48000.0, false }, { 44100.0, true }, { 0.0, false }, { -48000.0, false }, { nan, false }, { infinity, false },
    };

    for (const auto& c : cases)
    {
        MeterPeak peak;
        MeterEBU loudness;

        for (tk::vx::IMeter* meter : { static_cast<tk::vx::IMeter*> (&peak), static_cast<tk::vx::IMeter*> (&loudness) })
        {
            meter->prepare (1024, 1, 48000.0);
            meter->updateHeldValue (0.5f, 1024);
            meter->updateHeldValue (0.25f, 1024);
            const auto heldBefore = meter->getHeldValue();
            const auto elapsedBefore = meter->getElapsedMs();

            meter->prepare (1024, 1, c.rate);

            SCOPED_TRACE (c.rate);
            EXPECT_EQ (meter->getSampleRate(), c.resets ? c.rate : 48000.0);
            EXPECT_FLOAT_EQ (meter->getHeldValue(), c.resets ? 0.0f : heldBefore);
            EXPECT_EQ (meter->getElapsedMs(), c.resets ? 0 : elapsedBefore);
        }
    }
}

TEST (MeterHold, AMeterWithoutARateCountsNoTime)
{
    MeterPeak meter;
    meter.updateHeldValue (0.5f, 512);
    meter.updateHeldValue (0.1f, 512);
    EXPECT_EQ (meter.getElapsedMs(), 0);
    EXPECT_FLOAT_EQ (meter.getHeldValue(), 0.5f);
}
} // namespace
