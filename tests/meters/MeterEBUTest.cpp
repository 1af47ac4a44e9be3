/*
 * Tests MeterEBU as a block-driven loudness meter. It covers refreshes counted from samples, the
 * weighting filters across standard rates, the 400 ms window, over-long blocks, resets by prepare,
 * unusable setups and use before prepare. process returns 0 until its first refresh and then a
 * level of 0.92 times the weighted RMS, with silence reading as silenceLevel.
 */
#include "MeterSignals.h"

#include "engine/MeterEBU.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using tk::vx::MeterEBU;
using tk::vx::testing::Sine;

// 0.92 times the -144 dB floor.
const float silenceLevel = 0.92f * std::pow (10.0f, -7.2f);

/** Feeds a second of the sine in blocks and returns the last level computed. */
float settledLevel (MeterEBU& meter, double frequency, double sampleRate, int blockSize = 1024)
{
    Sine sine { frequency, sampleRate };
    juce::AudioBuffer<float> block (1, blockSize);
    float level = 0.0f;

    // The loop runs whole blocks past one second: at 48 kHz with 1024 samples that is 47 blocks,
    // or 48128 samples.
    for (int done = 0; done < (int) sampleRate; done += blockSize)
    {
        sine.fill (block);
        level = meter.process (block);
    }

    return level;
}

TEST (MeterEBU, RefreshesEvery100CountedMilliseconds)
{
    MeterEBU meter;
    meter.prepare (1024, 1, 48000.0);
    juce::AudioBuffer<float> silence (1, 1024);
    silence.clear();

    // 1024 samples at 48 kHz count 21 ms: the fifth block reaches 105 ms.
    for (int block = 1; block <= 4; ++block)
        EXPECT_EQ (meter.process (silence), 0.0f) << "block " << block;

    EXPECT_FLOAT_EQ (meter.process (silence), silenceLevel);
}

TEST (MeterEBU, BlocksShorterThanAMillisecondStillRefreshEvery100Milliseconds)
{
    for (const auto& [rate, blockSize] : { std::pair { 48000.0, 32 }, { 96000.0, 64 }, { 192000.0, 64 }, { 44100.0, 44 } })
    {
        MeterEBU meter;
        meter.prepare (blockSize, 1, rate);
        juce::AudioBuffer<float> silence (1, blockSize);
        silence.clear();

        int blocks = 1;
        // The cap ends the loop if the meter never refreshes.
        while (meter.process (silence) == 0.0f && blocks < 100000)
            ++blocks;

        // The first block whose samples reach 100 ms.
        const auto samplesIn100Ms = (int) rate / 10;
        // This rounds up: at 44.1 kHz, 4410 samples in blocks of 44 give (4410 + 43) / 44 = 101
        // blocks.
        const auto expected = (samplesIn100Ms + blockSize - 1) / blockSize;
        EXPECT_EQ (blocks, expected) << rate << " Hz, blocks of " << blockSize;
    }
}

TEST (MeterEBU, ASineReadsThroughTheLoudnessWeightingAtEveryRate)
{
    struct Case { double frequency; float level; };
    // The weighting passes 1 kHz at about +0.69 dB and 10 kHz at about +4 dB; 20 Hz is mostly cut.
    const Case cases[] { { 1000.0, 0.704f }, { 10000.0, 0.92f * 1.584f * 0.70711f } };

    for (double rate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        for (const auto& c : cases)
        {
            MeterEBU meter;
            meter.prepare (1024, 1, rate);
            EXPECT_NEAR (settledLevel (meter, c.frequency, rate), c.level, 0.01f) << c.frequency << " Hz at " << rate;
        }

        MeterEBU meter;
        meter.prepare (1024, 1, rate);
        // 20 Hz must fall well below the levels of the passed tones.
        EXPECT_LT (settledLevel (meter, 20.0, rate), 0.1f) << "20 Hz at " << rate;
    }
}

TEST (MeterEBU, TheWindowHoldsTheLast400Milliseconds)
{
    // 10 ms blocks at 48 kHz: a 100 ms burst, then silence; a level every tenth block.
    MeterEBU meter;
    // 480 samples at 48 kHz are 10 ms, so a refresh comes every tenth block.
    meter.prepare (480, 1, 48000.0);
    Sine sine { 1000.0, 48000.0 };
    juce::AudioBuffer<float> block (1, 480);

    float level = 0.0f;

    for (int i = 1; i <= 50; ++i)
    {
        if (i <= 10)
            sine.fill (block);
        else
            block.clear();

        level = meter.process (block);

        // At block 10 the window holds the 100 ms burst after 300 ms of empty ring; at block 40 it
        // holds blocks 1 to 40. Either way the burst fills a quarter of the window, and the level
        // is halved, since sqrt(0.25) = 0.5.
        if (i == 10 || i == 40)
        {
            EXPECT_NEAR (level, 0.704f * std::sqrt (0.25f), 0.01f) << "block " << i; // a quarter of the window
        }
    }

    EXPECT_LT (level, 0.01f); // the burst has left the window
}

TEST (MeterEBU, ABlockLongerThanTheWindowKeepsItsFirst400Milliseconds)
{
    MeterEBU meter;
    meter.prepare (1024, 1, 48000.0);

    juce::AudioBuffer<float> longBlock (1, 48000);
    longBlock.clear();
    // This buffer points into the long block's first 19200 samples, 400 ms at 48 kHz, leaving the
    // rest silent.
    juce::AudioBuffer<float> firstPart (longBlock.getArrayOfWritePointers(), 1, 19200);
    Sine { 1000.0, 48000.0 }.fill (firstPart);

    // A full-scale 1 kHz level shows that the sine part was kept and the silent tail dropped.
    EXPECT_NEAR (meter.process (longBlock), 0.704f, 0.01f);
}

TEST (MeterEBU, PrepareEmptiesTheRingAndTheFiltersEvenAtTheSameRate)
{
    MeterEBU meter;
    meter.prepare (1024, 1, 48000.0);
    ASSERT_GT (settledLevel (meter, 1000.0, 48000.0), 0.5f);

    // The rate is the same as before, yet the sine must still be gone.
    meter.prepare (1024, 1, 48000.0);
    juce::AudioBuffer<float> silence (1, 1024);
    silence.clear();
    float level = 0.0f;

    // Five blocks reach the first refresh; any sine left in the ring or filters would read above
    // silenceLevel.
    for (int block = 0; block < 5; ++block)
        level = meter.process (silence);

    EXPECT_FLOAT_EQ (level, silenceLevel);
}

TEST (MeterEBU, AnUnusableSetUpKeepsThePreviousOne)
{
    const struct { double rate; int channels; } cases[] {
        { 0.0, 1 }, { -44100.0, 1 }, { std::numeric_limits<double>::quiet_NaN(), 1 },
        { std::numeric_limits<double>::infinity(), 1 }, { 1.0e300, 1 }, { 44100.0, 0 }, { 44100.0, -2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        MeterEBU meter;
        meter.prepare (1024, 1, 48000.0);
        // Each case has a rate that is zero, negative, NaN, infinite or huge, or a channel count
        // of zero or below. The meter must keep its 48 kHz setup and still measure the sine
        // correctly.
        meter.prepare (1024, c.channels, c.rate);

        EXPECT_EQ (meter.getSampleRate(), 48000.0);
        EXPECT_NEAR (settledLevel (meter, 1000.0, 48000.0), 0.704f, 0.01f);
    }
}

TEST (MeterEBU, ProcessingBeforePrepareReadsZero)
{
    MeterEBU meter;
    juce::AudioBuffer<float> block (1, 1024);
    Sine { 1000.0, 48000.0 }.fill (block);

    // Without prepare the meter never refreshes, so even a full sine reads 0.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (meter.process (block), 0.0f);
}
} // namespace
