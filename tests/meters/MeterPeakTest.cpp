/*
 * Checks that the peak meter's process returns the largest absolute sample found on any channel of
 * one block, and that a block flagged as cleared, a block with no channels and a block with no
 * samples all read zero.
 */
#include "engine/MeterPeak.h"

#include <gtest/gtest.h>

namespace
{
TEST (MeterPeak, MeasuresTheLargestMagnitudeOverAllChannels)
{
    struct Case { std::initializer_list<float> left, right; float peak; };
    const Case cases[] {
        { { 0.1f, -0.2f, 0.3f }, { 0.0f, 0.0f, 0.0f }, 0.3f },
        { { 0.1f, -0.8f, 0.3f }, { 0.0f, 0.5f, 0.0f }, 0.8f },
        { { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, -1.5f }, 1.5f },
        { { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.0f }, 0.0f },
    };

    tk::vx::MeterPeak meter;
    // One meter is prepared for 3-sample, 2-channel blocks at 48 kHz and reused across every case,
    // so the 0 expected after the 1.5 case shows that process reports only the block it is given.
    meter.prepare (3, 2, 48000.0);

    for (const auto& c : cases)
    {
        juce::AudioBuffer<float> buffer (2, 3);
        std::copy (c.left.begin(), c.left.end(), buffer.getWritePointer (0));
        std::copy (c.right.begin(), c.right.end(), buffer.getWritePointer (1));
        EXPECT_FLOAT_EQ (meter.process (buffer), c.peak);
    }
}

TEST (MeterPeak, ClearedEmptyOrChannellessBuffersReadZero)
{
    tk::vx::MeterPeak meter;
    meter.prepare (16, 1, 48000.0);

    // A buffer flagged clear whose memory still holds an old sample: the flag must win.
    float memory[16] {};
    float* channels[] { memory };
    juce::AudioBuffer<float> cleared (channels, 1, 16);
    cleared.clear();
    // This is written after clear(), so the cleared flag stays set while the memory now holds 0.9;
    // a meter that scanned the samples instead of honouring the flag would report 0.9.
    memory[3] = 0.9f;
    ASSERT_TRUE (cleared.hasBeenCleared());
    EXPECT_EQ (meter.process (cleared), 0.0f);

    juce::AudioBuffer<float> noChannels (0, 16);
    EXPECT_EQ (meter.process (noChannels), 0.0f);

    juce::AudioBuffer<float> noSamples (1, 0);
    EXPECT_EQ (meter.process (noSamples), 0.0f);
}
} // namespace
