/*
 * Tests how prepare, reset and setBlockSettings set up and guard a SpectralEngine. prepare maps
 * each supported rate to a hop size, and the latency, FFT size, bin count and window follow from
 * it. Unsupported rates and invalid hand-overs change nothing. A valid prepare silences the
 * engine, and reset clears the audio state while keeping settings and set-up. Further tests cover
 * an engine that was never prepared, null channel arrays and out-of-range low-bin counts.
 */
#include "EngineRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace spectraltest;

struct RateCase
{
    int rate;
    size_t hop;
};

class PreparedRate : public ::testing::TestWithParam<RateCase>
{
};

TEST_P (PreparedRate, SizesFollowTheHop)
{
    const auto [rate, c] = GetParam();
    SpectralEngine engine;
    engine.prepare (rate);

    EXPECT_EQ (engine.getHopSize(), c);
    EXPECT_EQ (engine.getFifoHop(), c);
    // For a hop of c, the latency is two hops, the FFT is four hops and there are 2c + 1 bins. At
    // 48 kHz that gives 2048, 4096 and 2049.
    EXPECT_EQ (engine.getLatencySamples(), int (2 * c));
    EXPECT_EQ (engine.getFftSize(), int (4 * c));
    EXPECT_EQ (engine.getNumBins(), 2 * c + 1);
    EXPECT_EQ (engine.getBandWeights().size(), 2 * c + 1);
    EXPECT_EQ (engine.getSampleRate(), rate);

    // A sine window whose halves are power-complementary, so overlap-add reconstructs.
    const auto& w = engine.getWindow();
    ASSERT_EQ (w.size(), 2 * c);
    // 1.5707964 is π/2 in float, so w[i] = sin((i + 0.5)·π/(2c)). For c = 1024, w[0] =
    // sin(0.5·π/2048).
    EXPECT_FLOAT_EQ (w[0], std::sin (0.5f * 1.5707964f / float (c)));
    EXPECT_FLOAT_EQ (w[c], std::sin ((float (c) + 0.5f) * 1.5707964f / float (c)));
    for (size_t i = 0; i < c; ++i)
        ASSERT_NEAR (w[i] * w[i] + w[i + c] * w[i + c], 1.0f, 1e-6f) << i;
}

INSTANTIATE_TEST_SUITE_P (SupportedRates, PreparedRate,
                          ::testing::Values (RateCase{44100, 1024}, RateCase{48000, 1024}, RateCase{88200, 2048},
                                             RateCase{96000, 2048}, RateCase{176400, 4096}, RateCase{192000, 4096}));

SpectralEngine::BlockSettings activeSettings()
{
    auto settings = neutralSettings();
    settings.prominence = SpectralEngine::prominenceSettingsFor (4.5f);
    settings.widthFactor = SpectralEngine::widthFactorFor (37.0f);
    settings.bandpass = {300.0f, -18.0f, 5000.0f, -6.0f};
    return settings;
}

TEST (SpectralEngineSetUp, UnsupportedRateChangesNothing)
{
    const auto settings = activeSettings();
    const auto left = noise (6 * 2048, 1);
    const auto right = noise (6 * 2048, 2);
    // 3000 is not a multiple of the 2048-sample hop, so the refused prepare arrives in the middle
    // of a hop.
    const std::vector<float> firstLeft (left.begin(), left.begin() + 3000), firstRight (right.begin(), right.begin() + 3000);
    const std::vector<float> restLeft (left.begin() + 3000, left.end()), restRight (right.begin() + 3000, right.end());

    SpectralEngine reference;
    reference.prepare (96000);
    run (reference, firstLeft, firstRight, 512, settings);
    const auto expected = run (reference, restLeft, restRight, 512, settings);

    // Rates that are not listed, zero, a negative rate and the int maximum must all be refused.
    for (const int rate : {32000, 44000, 48001, 0, -48000, std::numeric_limits<int>::max()})
    {
        SpectralEngine engine;
        engine.prepare (96000);
        run (engine, firstLeft, firstRight, 512, settings);
        engine.prepare (rate);

        EXPECT_EQ (engine.getHopSize(), 2048u) << rate;
        EXPECT_EQ (engine.getLatencySamples(), 4096) << rate;
        EXPECT_EQ (engine.getSampleRate(), 96000) << rate;
        EXPECT_EQ (engine.getBandWeights(), reference.getBandWeights()) << rate;
        // Bit-equal output shows that the refused prepare neither cleared the buffers nor changed
        // the hop or the settings.
        EXPECT_EQ (run (engine, restLeft, restRight, 512, settings), expected) << rate;
    }
}

TEST (SpectralEngineSetUp, PrepareAgainSilencesAndKeepsAMatchingWindow)
{
    SpectralEngine engine;
    engine.prepare (48000);
    const auto* windowAt48k = engine.getWindow().data();
    run (engine, noise (5000, 3), noise (5000, 4), 700, activeSettings());

    engine.prepare (44100); // same hop: the window stays
    EXPECT_EQ (engine.getWindow().data(), windowAt48k);

    // After a fresh prepare, silence in gives exact zeros out, so nothing from the earlier 48 kHz
    // noise remains.
    const std::vector<float> silence (3 * 1024, 0.0f);
    for (const auto& output : run (engine, silence, silence, 1024, activeSettings()))
        EXPECT_EQ (maxAbs (output), 0.0f);

    engine.prepare (192000);
    // 8192 is two hops of 4096, the hop at 192 kHz.
    EXPECT_EQ (engine.getWindow().size(), 8192u);
}

TEST (SpectralEngineSetUp, ResetSilencesButKeepsSettingsAndSetUp)
{
    const auto settings = activeSettings();
    const auto left = noise (5 * 1024, 5), right = noise (5 * 1024, 6);

    SpectralEngine fresh;
    fresh.prepare (48000);
    fresh.setBlockSettings (settings);
    const auto expected = run (fresh, left, right, 333, settings);

    SpectralEngine engine;
    engine.prepare (48000);
    // The 2500 samples of unrelated noise leave state that reset must clear for the two streams to
    // match exactly.
    run (engine, noise (2500, 7), noise (2500, 8), 333, settings);
    engine.reset();
    EXPECT_EQ (engine.getBandWeights(), fresh.getBandWeights());
    EXPECT_EQ (run (engine, left, right, 333, settings), expected);
}

TEST (SpectralEngineSetUp, NeverPreparedEngineOutputsSilenceAndReturns)
{
    SpectralEngine engine;
    // The latency stays 0 until a prepare succeeds.
    EXPECT_EQ (engine.getLatencySamples(), 0);

    engine.setBlockSettings (neutralSettings());
    const auto outputs = run (engine, noise (300, 9), noise (300, 10), 100, neutralSettings());
    // Because run pre-fills every output with -1, a maximum of 0 also shows that every sample was
    // written.
    for (const auto& output : outputs)
        EXPECT_EQ (maxAbs (output), 0.0f);
}

TEST (SpectralEngineSetUp, NullArraysAreSilenceOrSkipped)
{
    SpectralEngine engine;
    engine.prepare (48000);
    engine.setBlockSettings (neutralSettings());

    std::vector<float> left (4 * 1024, 7.0f);
    const float* inputs[]{nullptr, nullptr};
    float* outputs[]{left.data(), nullptr, nullptr, nullptr, nullptr, nullptr};
    engine.process (inputs, outputs, int (left.size()));
    // Null inputs count as silence, so the non-null left output is overwritten with zeros, and the
    // null outputs are skipped.
    EXPECT_EQ (maxAbs (left), 0.0f);

    engine.process (nullptr, nullptr, 5000); // nothing to write, must still run
}

TEST (SpectralEngineSetUp, RefusedHandOverKeepsEverySetting)
{
    SpectralEngine engine;
    engine.prepare (48000);
    engine.setBlockSettings (activeSettings());
    const auto weights = engine.getBandWeights();

    for (const float width : {-1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        auto settings = neutralSettings();
        settings.widthFactor = width;
        settings.bypass = true;
        // Width -1 and NaN are refused, and the whole hand-over is refused with them, so neither
        // its bypass nor its neutral band-pass takes effect.
        engine.setBlockSettings (settings);

        EXPECT_EQ (engine.getWidthFactor(), activeSettings().widthFactor) << width;
        EXPECT_EQ (engine.getProminence().prominenceDb, activeSettings().prominence.prominenceDb) << width;
        EXPECT_EQ (engine.getBandpass().lowHz, 300.0f) << width;
        EXPECT_EQ (engine.getBandWeights(), weights) << width;
    }
}
} // namespace

namespace
{
TEST (SpectralEngineSetUp, LowBinCountsBeyondTheSpectrumStayInsideIt)
{
    // -7 lies below every bin and 2^30 lies far above the 2049 bins at 48 kHz. Both must still
    // give finite samples.
    for (const int count : { -7, 1 << 30 })
    {
        SpectralEngine engine;
        engine.prepare (48000);
        auto settings = activeSettings();
        settings.centerLowBins = count;
        settings.prominence.lowBinCount = count;

        const auto left = noise (3 * 1024, 41);
        const auto out = run (engine, left, noise (3 * 1024, 42), 1024, settings);
        for (const auto& output : out)
            for (const auto x : output)
                ASSERT_TRUE (std::isfinite (x)) << count;
    }
}
} // namespace
