/*
 * Tests the held value that MeterPeak and MeterEBU expose through IMeter. The peak meter keeps its
 * highest level for 4000 ms of counted audio, and a higher level restarts the count; the loudness
 * meter simply follows each level. Only a new usable rate passed to prepare resets the hold, and
 * with no rate no time is counted.
 */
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
    // The first value becomes the held one.
    meter.updateHeldValue (0.5f, 512);

    // 512 samples at 44.1 kHz are 11.61 ms; the fractions add up, so the hold ends at the 345th
    // block (4005.4 ms), not the 364th as whole milliseconds per block would make it.
    for (int block = 1; block < 345; ++block)
    {
        meter.updateHeldValue (0.1f, 512);
        ASSERT_FLOAT_EQ (meter.getHeldValue(), 0.5f) << "block " << block;
        // Elapsed time is the whole milliseconds of all samples so far, so fractions carry over.
        // At block 344, 344 × 512 × 1000 / 44100 = 3993.8 gives 3993.
        ASSERT_EQ (meter.getElapsedMs(), (std::int64_t) block * 512 * 1000 / 44100);
    }

    meter.updateHeldValue (0.1f, 512);
    // Once released, the held value drops to the current level and the count starts again.
    EXPECT_FLOAT_EQ (meter.getHeldValue(), 0.1f);
    EXPECT_EQ (meter.getElapsedMs(), 0);
}

// Blocks shorter than a millisecond used to count nothing, so the hold never ended.
TEST (MeterHold, TheHoldLastsFourSecondsOfAudioAtEveryBlockSize)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const int blockSize : { 1, 32, 44, 64, 100, 512 })
        {
            MeterPeak meter;
            meter.prepare (blockSize, 1, rate);
            meter.updateHeldValue (0.5f, blockSize);

            std::int64_t heldSamples = 0;
            // Five seconds of audio bound the loop if the hold never ends.
            while (meter.getHeldValue() == 0.5f && heldSamples < (std::int64_t) (5 * rate))
            {
                meter.updateHeldValue (0.0f, blockSize);
                heldSamples += blockSize;
            }

            // The block that reaches 4000 ms releases it.
            const auto heldSeconds = (double) heldSamples / rate;
            EXPECT_GE (heldSeconds, 4.0) << rate << " Hz, blocks of " << blockSize;
            // At most one block past 4 s, with 1 ms to spare for rounding.
            EXPECT_LT (heldSeconds, 4.0 + (double) blockSize / rate + 0.001) << rate << " Hz, blocks of " << blockSize;
        }
    }
}

TEST (MeterHold, AHigherLevelReplacesTheHeldOneAndRestartsTheCount)
{
    MeterPeak meter;
    meter.prepare (1024, 1, 48000.0);
    meter.updateHeldValue (0.5f, 1024);

    // 100 blocks of 1024 at 48 kHz count about 2133 ms, well inside the hold.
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
        // The loudness meter holds nothing, so even a fall to 0 shows at once.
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
            // After this the peak meter holds 0.5 with about 21 ms counted, while the loudness
            // meter shows 0.25.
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
    // Without prepare the meter has no rate, so the count stays at 0 and the hold never releases.
    meter.updateHeldValue (0.5f, 512);
    meter.updateHeldValue (0.1f, 512);
    EXPECT_EQ (meter.getElapsedMs(), 0);
    EXPECT_FLOAT_EQ (meter.getHeldValue(), 0.5f);
}
} // namespace
