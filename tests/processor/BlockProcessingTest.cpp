// The audio path of one block: bypass, routing, mutes, gains and their ramps, bad input.
#include "ProcessorFixture.h"
#include "support/AllocationCounter.h"

#include <limits>

using namespace tk::vx::quorvenda;
using namespace tk::vx::quorvenda::test;

namespace
{
// The output trails the input by this many samples at 48 kHz; the comparisons pass it negated as
// the offset into the input.
constexpr int latency = 2048; // at 48 kHz
// The test expects the centre output to carry a mono input √2 louder; 1.4142135 × foldBackGain
// 0.70710677 ≈ 1 when it is folded back.
constexpr float sqrtTwo = 1.4142135f;

// Decibels to linear amplitude: -6 dB gives about 0.501 and -100 dB gives 1e-5.
float dbToGain (float db) { return std::pow (10.0f, db / 20.0f); }

// Turns every stage on at once, centre mute included, so the bypass and allocation tests run the
// fullest audio path.
void setEveryFeature (QuorvendaAudioProcessor& p)
{
    setRaw (p, centerProminence, 9.0f);
    setRaw (p, levelTrim, 6.0f);
    setRaw (p, centerWidth, 50.0f);
    setRaw (p, bandpassLow, 150.0f);
    setRaw (p, bandpassHigh, 9000.0f);
    setRaw (p, muteCenter, 1.0f);
    setRaw (p, leftGain, -6.0f);
    setRaw (p, rightGain, 3.0f);
}
} // namespace

TEST (BlockProcessing, BypassPassesTheDelayedInputAndSilencesMeters)
{
    // Both routes must give the same result: the bypass flag passed to render, and the processor's
    // own softBypass.
    for (const auto hostBypass : { true, false })
    {
        SCOPED_TRACE (hostBypass ? "host bypass" : "soft bypass");
        auto processor = preparedProcessor (512);
        setEveryFeature (*processor);

        // One second of unbypassed audio first, so the meters hold a level before bypass begins.
        render (*processor, stereoSignal (48000), 512);
        EXPECT_GT (processor->peakMeters[0]->getHeldValue(), 0.1f);

        if (! hostBypass)
            processor->softBypass = true;

        const auto input = stereoSignal (5 * 48000);
        float peakAfterOneSecond = -1.0f, loudnessAfterOneSecond = -1.0f;
        const auto output = render (*processor, input, 512, hostBypass, [&] (int start) {
            // 48128 is the first block start past one second: 94 blocks of 512, since 93.75 blocks
            // make 48000 samples.
            if (start == 48128)
            {
                peakAfterOneSecond = processor->peakMeters[0]->getHeldValue();
                loudnessAfterOneSecond = processor->ebuMeters[0]->getHeldValue();
            }
        });

        // The checks start at 8192 samples, well past the 2048 latency, and run to the end.
        const auto settled = 8192, length = input.getNumSamples() - settled;
        EXPECT_LT (largestDifference (output, 0, input, 0, settled, length, 1.0f, -latency), 2.0e-5f);
        EXPECT_LT (largestDifference (output, 1, input, 1, settled, length, 1.0f, -latency), 2.0e-5f);
        // Outputs 2 and 3 must repeat the delayed left and right input like the main pair, and
        // output 4 must stay silent.
        EXPECT_LT (largestDifference (output, 2, input, 0, settled, length, 1.0f, -latency), 2.0e-5f);
        EXPECT_LT (largestDifference (output, 3, input, 1, settled, length, 1.0f, -latency), 2.0e-5f);
        EXPECT_LT (peak (output, 4, settled, length), 2.0e-5f);

        // Loudness falls at once, the peak only after its 4 s hold.
        EXPECT_EQ (loudnessAfterOneSecond, 0.0f);
        EXPECT_GT (peakAfterOneSecond, 0.1f);
        // After five seconds of bypass even the 4 s peak hold has run out, so all three meters of
        // each kind must read exactly zero.
        for (size_t m = 0; m < 3; ++m)
        {
            EXPECT_EQ (processor->ebuMeters[m]->getHeldValue(), 0.0f) << m;
            EXPECT_EQ (processor->peakMeters[m]->getHeldValue(), 0.0f) << m;
        }
    }
}

TEST (BlockProcessing, MonoInputIsAllCentre)
{
    const auto input = monoSignal (16384);
    // With this length and offset every output sample from latency to the end is compared with
    // input sample i - latency.
    const auto length = input.getNumSamples() - latency;

    auto neutral = preparedProcessor (512);
    const auto output = render (*neutral, input, 512);

    EXPECT_LT (largestDifference (output, 0, input, 0, latency, length, 1.0f, -latency), 2.0e-5f);
    EXPECT_LT (largestDifference (output, 1, input, 0, latency, length, 1.0f, -latency), 2.0e-5f);
    EXPECT_LT (peak (output, 2, 0, input.getNumSamples()), 2.0e-5f);
    EXPECT_LT (peak (output, 3, 0, input.getNumSamples()), 2.0e-5f);
    // Mains 0 and 1 equal the input and sides 2 and 3 are silent, so the whole mono signal sits in
    // the centre output, scaled by √2.
    EXPECT_LT (largestDifference (output, 4, input, 0, latency, length, sqrtTwo, -latency), 3.0e-5f);

    // "Mute Center": the main output loses the centre, the side output and the meters keep it.
    auto muted = preparedProcessor (512);
    setRaw (*muted, muteCenter, 1.0f);
    const auto mutedOutput = render (*muted, input, 512);

    EXPECT_LT (peak (mutedOutput, 0, 0, input.getNumSamples()), 2.0e-5f);
    EXPECT_LT (peak (mutedOutput, 1, 0, input.getNumSamples()), 2.0e-5f);
    EXPECT_LT (largestDifference (mutedOutput, 4, input, 0, latency, length, sqrtTwo, -latency), 3.0e-5f);
    // Meter 1 still reads the centre's level, while meter 0 stays near zero.
    EXPECT_GT (muted->ebuMeters[1]->getHeldValue(), 0.1f);
    EXPECT_GT (muted->peakMeters[1]->getHeldValue(), 0.5f);
    EXPECT_LT (muted->peakMeters[0]->getHeldValue(), 1.0e-4f);
}

TEST (BlockProcessing, ChannelGainsScaleTheirChannelsOnly)
{
    const auto input = stereoSignal (12288);
    const auto length = input.getNumSamples();
    auto reference = preparedProcessor (512);
    // The neutral render is the reference; the ASSERTs make sure the sides and the centre carry
    // signal in a middle window, so the scaling checks are not comparing silence.
    const auto expected = render (*reference, input, 512);
    ASSERT_GT (peak (expected, 2, 4096, 4096), 0.05f);
    ASSERT_GT (peak (expected, 3, 4096, 4096), 0.05f);
    ASSERT_GT (peak (expected, 4, 4096, 4096), 0.05f);

    struct Case
    {
        float left, centre, right;
    };
    // The -100 dB case expects the linear factor 1e-5 and not exact silence, since the 1e-6
    // tolerance would catch the difference.
    const Case cases[] = { { -6.0f, 0.0f, 0.0f }, { 0.0f, -6.0f, 0.0f }, { 0.0f, 0.0f, 12.0f },
                           { 0.0f, -100.0f, 0.0f }, { -3.0f, 6.0f, -48.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.left) + " / " + juce::String (c.centre) + " / " + juce::String (c.right) + " dB");
        auto processor = preparedProcessor (512);
        setRaw (*processor, leftGain, c.left);
        setRaw (*processor, centerGain, c.centre);
        setRaw (*processor, rightGain, c.right);
        const auto output = render (*processor, input, 512);

        // The first block ramps from unity; the engine is still silent there.
        const auto start = 512, n = length - start;
        EXPECT_LT (largestDifference (output, 2, expected, 2, start, n, dbToGain (c.left)), 1.0e-6f);
        EXPECT_LT (largestDifference (output, 3, expected, 3, start, n, dbToGain (c.right)), 1.0e-6f);
        EXPECT_LT (largestDifference (output, 4, expected, 4, start, n, dbToGain (c.centre)), 1.0e-6f);

        // The main output is each side with the centre folded back at 0.70710677.
        for (int i = 0; i < length; ++i)
        {
            // This is checked from sample 0, so the fold-back must hold during the first block's
            // ramp as well.
            ASSERT_NEAR (output.getSample (0, i), output.getSample (2, i) + foldBackGain * output.getSample (4, i), 1.0e-6f) << i;
            ASSERT_NEAR (output.getSample (1, i), output.getSample (3, i) + foldBackGain * output.getSample (4, i), 1.0e-6f) << i;
        }
    }
}

TEST (BlockProcessing, GainChangeRampsAcrossTheNextBlock)
{
    constexpr int n = 512, changeAt = 8192;
    const auto input = stereoSignal (changeAt + 3 * n);

    auto reference = preparedProcessor (n);
    const auto expected = render (*reference, input, n);

    auto processor = preparedProcessor (n);
    const auto output = render (*processor, input, n, false, [&] (int start) {
        if (start == changeAt)
            setRaw (*processor, leftGain, -6.0f);
    });

    const auto target = dbToGain (-6.0f);
    auto gain = 1.0f;
    // A linear ramp from 1 to about 0.501 over 512 samples moves by about -0.000974 per sample.
    const auto step = (target - 1.0f) / (float) n;

    // gain advances after each check, so sample changeAt uses exactly 1 and the last ramped sample
    // uses 1 + 511 × step.
    for (int i = changeAt; i < changeAt + n; ++i, gain += step)
    {
        ASSERT_NEAR (output.getSample (2, i), gain * expected.getSample (2, i), 1.0e-6f) << i;
        ASSERT_NEAR (output.getSample (0, i), gain * expected.getSample (2, i) + foldBackGain * expected.getSample (4, i), 1.0e-6f) << i;
    }

    EXPECT_LT (largestDifference (output, 2, expected, 2, changeAt + n, 2 * n, target), 1.0e-6f);
    // The right side's gain never changed, so it must match the reference over all three blocks.
    EXPECT_LT (largestDifference (output, 3, expected, 3, changeAt, 3 * n), 1.0e-7f);
}

TEST (BlockProcessing, EmptyBlockOnlyMovesTheRampsToTheirTargets)
{
    constexpr int n = 512, changeAt = 8192;
    const auto input = stereoSignal (changeAt + 2 * n);

    auto reference = preparedProcessor (n);
    const auto expected = render (*reference, input, n);

    auto processor = preparedProcessor (n);
    juce::MidiBuffer midi;
    const auto output = render (*processor, input, n, false, [&] (int start) {
        if (start != changeAt)
            return;
        setRaw (*processor, centerGain, -6.0f);
        // A zero-length block right after the change is expected to set centerGainRamp.previous to
        // the target without any audio being processed.
        juce::AudioBuffer<float> empty (numHostChannels, 0);
        processor->processBlock (empty, midi);
        EXPECT_FLOAT_EQ (processor->centerGainRamp.previous, dbToGain (-6.0f));
    });

    // No ramp in the next block, and no hop ran: the stream stays aligned.
    EXPECT_LT (largestDifference (output, 4, expected, 4, changeAt, 2 * n, dbToGain (-6.0f)), 1.0e-6f);
    // The left side must match over the whole render, which shows that the empty block left the
    // rest of the stream untouched.
    EXPECT_LT (largestDifference (output, 2, expected, 2, 0, changeAt + 2 * n), 1.0e-7f);
}

TEST (BlockProcessing, NonFiniteInputPlaysAsSilence)
{
    auto clean = stereoSignal (12288);
    auto dirty = clean;
    // NaN and ±infinity go on both channels, while the clean copy gets zeros at the same samples;
    // every output sample of the two runs must then be identical.
    const std::pair<int, float> bad[] = { { 100, std::numeric_limits<float>::quiet_NaN() },
                                          { 3000, std::numeric_limits<float>::infinity() },
                                          { 3001, -std::numeric_limits<float>::infinity() },
                                          { 5000, std::numeric_limits<float>::quiet_NaN() } };
    for (const auto& [index, value] : bad)
        for (int c = 0; c < 2; ++c)
        {
            dirty.setSample (c, index, value);
            clean.setSample (c, index, 0.0f);
        }

    // Two fresh processors, so neither run's state can reach the other.
    auto a = preparedProcessor (512), b = preparedProcessor (512);
    const auto fromDirty = render (*a, dirty, 512);
    const auto fromClean = render (*b, clean, 512);

    for (int c = 0; c < numHostChannels; ++c)
        for (int i = 0; i < fromDirty.getNumSamples(); ++i)
            ASSERT_EQ (fromDirty.getSample (c, i), fromClean.getSample (c, i)) << c << ", " << i;
}

// Huge finite samples used to overflow the trim, the transforms and the sums of squares.
TEST (BlockProcessing, NoInputMakesAnOutputSampleOrAMeterNonFinite)
{
    constexpr auto largest = std::numeric_limits<float>::max();
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<float>::infinity();

    struct Case { const char* what; std::function<float (int channel, int i)> sample; };
    // Every gain stage is set to its maximum below, where even one 3e38 sample exceeds float's
    // largest value of about 3.4e38 once it is raised by the +9 dB trim (× 2.818).
    const Case cases[] {
        { "one sample of 3e38", [] (int, int i) { return i == 3000 ? 3.0e38f : 0.0f; } },
        { "2000 samples of 1e37", [] (int, int i) { return i >= 3000 && i < 5000 ? 1.0e37f : 0.0f; } },
        { "full-scale floats of both signs", [] (int c, int i) { return (i + c) % 2 == 0 ? largest : -largest; } },
        { "opposite channels", [] (int c, int) { return c == 0 ? largest : -largest; } },
        { "huge values between NaN and infinities",
          [] (int c, int i) { return i % 3 == 0 ? (c == 0 ? nan : infinity) : (i % 3 == 1 ? -1.0e38f : 2.0e30f); } },
    };

    for (const double rate : { 48000.0, 192000.0 })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + " at " + juce::String (rate) + " Hz");
            auto processor = preparedProcessor (512, rate);
            setRaw (*processor, levelTrim, 9.0f);
            setRaw (*processor, centerProminence, 9.0f);
            setRaw (*processor, centerWidth, 100.0f);
            setRaw (*processor, bandpassLow, 100.0f);
            for (auto gain : { leftGain, centerGain, rightGain })
                setRaw (*processor, gain, 12.0f);

            juce::AudioBuffer<float> input (2, 40000);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < input.getNumSamples(); ++i)
                    input.setSample (channel, i, c.sample (channel, i));

            const auto output = render (*processor, input, 512);

            for (int channel = 0; channel < numHostChannels; ++channel)
            {
                int nonFinite = 0;
                for (int i = 0; i < output.getNumSamples(); ++i)
                    nonFinite += std::isfinite (output.getSample (channel, i)) ? 0 : 1;
                EXPECT_EQ (nonFinite, 0) << "host channel " << channel;
            }

            for (size_t i = 0; i < 3; ++i)
            {
                EXPECT_TRUE (std::isfinite (processor->peakMeters[i]->getHeldValue())) << i;
                EXPECT_TRUE (std::isfinite (processor->ebuMeters[i]->getHeldValue())) << i;
            }
        }
    }
}

TEST (BlockProcessing, NonFiniteParameterValuesPlayAsDefaults)
{
    const auto input = stereoSignal (12288);
    auto reference = preparedProcessor (512);
    const auto expected = render (*reference, input, 512);

    // As a careless host would.
    auto processor = preparedProcessor (512);
    for (int index = centerProminence; index <= rightGain; ++index)
    {
        // setValue writes the normalised value directly; the ASSERT confirms that NaN reached the
        // raw value, so the render really exercises the processor's fall back to defaults.
        processor->getParameters()[index]->setValue (std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE (std::isnan (raw (*processor, index))) << index;
    }

    const auto output = render (*processor, input, 512);

    for (int c = 0; c < numHostChannels; ++c)
        EXPECT_LT (largestDifference (output, c, expected, c, 0, input.getNumSamples()), 1.0e-7f) << c;
}

TEST (BlockProcessing, OutputDoesNotDependOnTheBlockSize)
{
    const auto input = stereoSignal (13000);
    const auto length = input.getNumSamples();

    const auto configure = [] (QuorvendaAudioProcessor& p) {
        setRaw (p, centerProminence, 4.5f);
        setRaw (p, centerWidth, 30.0f);
        setRaw (p, bandpassLow, 200.0f);
        setRaw (p, bandpassLowSlope, -18.0f);
        setRaw (p, bandpassHigh, 8000.0f);
        setRaw (p, muteLeft, 1.0f);
    };

    // One block spanning the whole input is the reference; every other blocking must reproduce it
    // exactly, with a difference of 0.
    auto whole = preparedProcessor (length);
    configure (*whole);
    const auto expected = render (*whole, input, length);

    // {host block, block size announced in prepareToPlay}: the last is longer than announced.
    const std::pair<int, int> blockings[] = { { 1, 1 }, { 511, 511 }, { 1024, 1024 }, { 1025, 1025 }, { 5120, 5120 }, { 5120, 512 } };

    // The sizes include 1, sizes that do not divide 13000 and so end on a short block, and {5120,
    // 512}, which hands over blocks ten times the announced size.
    for (const auto& [block, announced] : blockings)
    {
        auto processor = preparedProcessor (announced);
        configure (*processor);
        const auto output = render (*processor, input, block);

        for (int c = 0; c < numHostChannels; ++c)
            EXPECT_EQ (largestDifference (output, c, expected, c, 0, length), 0.0f) << "blocks of " << block << ", channel " << c;
    }
}

TEST (BlockProcessing, AudioThreadNeverAllocates)
{
    // Each setup is {rate, announced size, block size}; the last one delivers blocks larger than
    // announced.
    const std::tuple<double, int, int> setups[] = { { 48000.0, 512, 512 }, { 192000.0, 64, 64 }, { 48000.0, 512, 3000 } };

    for (const auto& [rate, announced, block] : setups)
    {
        SCOPED_TRACE (juce::String (rate) + " Hz, blocks of " + juce::String (block));
        auto processor = preparedProcessor (announced, rate);
        setEveryFeature (*processor);
        const auto input = stereoSignal (block * 40);
        // This warm-up runs before the counter exists, so one-time work on the first blocks is not
        // counted.
        render (*processor, input, block); // first hops, first meter refreshes

        juce::AudioBuffer<float> host (numHostChannels, block);
        juce::MidiBuffer midi;
        tk::vx::testing::AllocationCounter counter;

        // 200 blocks cycle through the input's 40 blocks, and every 50th goes through
        // processBlockBypassed, so switching in and out of bypass is counted too.
        for (int i = 0; i < 200; ++i)
        {
            // A band-pass sweep, written straight to the values the audio thread reads.
            processor->parameters.getRawParameterValue ("Center Bandpass Low")->store (100.0f + 10.0f * (float) i);
            processor->parameters.getRawParameterValue ("Center Bandpass High Slope")->store (i % 2 == 0 ? -6.0f : -18.0f);
            host.clear();
            host.copyFrom (0, 0, input, 0, (i % 40) * block, block);
            host.copyFrom (1, 0, input, 1, (i % 40) * block, block);
            if (i % 50 == 49)
                processor->processBlockBypassed (host, midi);
            else
                processor->processBlock (host, midi);
        }

        EXPECT_EQ (counter.allocations(), 0);
        EXPECT_EQ (counter.deallocations(), 0);
    }
}
