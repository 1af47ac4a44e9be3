#include "MeterSignals.h"

#include "engine/MeterEBU.h"
#include "engine/MeterPeak.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
using tk::vx::testing::AllocationCounter;

// Blocks shorter than, equal to and longer than the prepared block size; at 44.1 kHz the
// loudness meter refreshes within these, so the level computation is counted too.
TEST (MeterRealTime, MeasuringAndHoldingNeverTouchTheHeap)
{
    for (int channels : { 1, 2 })
    {
        tk::vx::MeterEBU loudness;
        tk::vx::MeterPeak peak;
        loudness.prepare (512, channels, 44100.0);
        peak.prepare (512, channels, 44100.0);

        juce::AudioBuffer<float> signal (channels, 20000);
        tk::vx::testing::Sine { 1000.0, 44100.0 }.fill (signal);

        for (int blockSize : { 64, 512, 5000, 20000, 512, 0 })
        {
            juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), channels, blockSize);

            AllocationCounter counter;
            for (tk::vx::IMeter* meter : { static_cast<tk::vx::IMeter*> (&loudness), static_cast<tk::vx::IMeter*> (&peak) })
                meter->updateHeldValue (meter->process (block), blockSize);

            EXPECT_EQ (counter.allocations(), 0) << blockSize << " samples, " << channels << " channels";
            EXPECT_EQ (counter.deallocations(), 0) << blockSize << " samples, " << channels << " channels";
        }

        EXPECT_GT (loudness.getHeldValue(), 0.1f); // the loop did measure
    }
}
} // namespace
