/*
 * Tests how SpectralEngine splits a stereo pair into left, right and centre outputs. Bypass must
 * return the inputs delayed by two hops. A tone panned with set gains must reach each output at
 * gains the cases derive from width and prominence, and mono noise must go wholly to the centre.
 * Further tests check that block size, in-place buffers and the one-hop fade of a mute behave as
 * the stream requires.
 */
#include "EngineRun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace spectraltest;

// Each case expects the centre of a same-phase pair to come out at √2 times their shared part.
constexpr float sqrtTwo = 1.4142135f;

class EachRate : public ::testing::TestWithParam<int>
{
};

TEST_P (EachRate, BypassGivesTheInputBackAfterTwoHops)
{
    SpectralEngine engine;
    engine.prepare (GetParam());
    const auto c = engine.getHopSize();
    const auto left = noise (5 * c, 11), right = noise (5 * c, 12);

    // Width and band-pass still shape the centre under bypass; the fold-back undoes them.
    auto settings = neutralSettings();
    settings.bypass = true;
    settings.widthFactor = SpectralEngine::widthFactorFor (60.0f);
    settings.bandpass = {800.0f, -6.0f, 3000.0f, -18.0f};
    const auto out = run (engine, left, right, 1000, settings);

    // Silent for two hops: the first exactly (the FIFO), the second up to the transforms' rounding.
    EXPECT_EQ (maxAbs (std::vector<float> (out[0].begin(), out[0].begin() + long (c))), 0.0f);
    EXPECT_LT (maxAbs (std::vector<float> (out[0].begin(), out[0].begin() + long (2 * c))), 1e-6f);
    EXPECT_LT (maxDelayedError (out[0], left, 2 * c), 2e-6f);
    EXPECT_LT (maxDelayedError (out[1], right, 2 * c), 2e-6f);
    // Under bypass the centre output is exactly silent.
    EXPECT_EQ (maxAbs (out[2]), 0.0f);
    // Here outputs 3 to 5 match outputs 0 to 2 sample for sample. The mute test shows where they
    // differ.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (out[size_t (k + 3)], out[size_t (k)]) << k;
}

INSTANTIATE_TEST_SUITE_P (SupportedRates, EachRate, ::testing::ValuesIn (supportedRates));

// A 1 kHz tone panned by per-channel gains; it carries nothing in bins 0 and 1, which take
// the plain mid signal as centre.
struct SplitCase
{
    const char* name;
    float leftGain, rightGain;
    float prominenceDb, width;
    float expectedLeft, expectedRight, expectedCentre; // gains of the delayed tone
};

// Centre factor of a width w for a same-phase pair whose magnitudes give level.
float widthTerm (float w, float level)
{
    // For w = 0.375 and level 1/3 this gives (2/3)^(8/3)·0.625 + 0.375 ≈ 0.587.
    return float (std::pow (1.0 - std::abs (level), 1.0 / w) * (1.0 - w) + w);
}

// 1/3 equals (1 - 0.5)/(1 + 0.5) for the left and right gains of 1 and 0.5 in the partly panned
// cases.
const float narrow = widthTerm (0.375f, 1.0f / 3.0f);
const float wide = widthTerm (SpectralEngine::widthFactorFor (100.0f), 1.0f / 3.0f);
const float louder = 1.4142135f; // prominence 3 dB: sqrt (1 / 0.49999997)

class Split : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P (Split, ToneSplitsIntoLeftRightAndCentre)
{
    const auto& p = GetParam();
    SpectralEngine engine;
    engine.prepare (48000);
    const auto c = engine.getHopSize();
    // 1000/48000 cycles per sample is a 1 kHz tone at 48 kHz. Eight hops leave several steady hops
    // to check after the onset.
    const auto tone = sine (8 * c, 1000.0 / 48000.0);

    auto settings = neutralSettings();
    settings.prominence = SpectralEngine::prominenceSettingsFor (p.prominenceDb);
    settings.widthFactor = SpectralEngine::widthFactorFor (p.width);
    // Blocks of exactly one hop each.
    const auto out = run (engine, scaled (tone, p.leftGain), scaled (tone, p.rightGain), c, settings);

    // From the third hop on, when the tone's onset has left the frames.
    const auto check = [&] (const std::vector<float>& output, float gain, const char* what)
    {
        // Comparing output from 4c with the tone from 2c pairs each output sample with the input
        // two hops earlier, which is the latency, so a delay of 0 is passed.
        const std::vector<float> steady (output.begin() + long (4 * c), output.end());
        const std::vector<float> source (tone.begin() + long (2 * c), tone.end());
        EXPECT_LT (maxDelayedError (steady, source, 0, gain), 2e-4f) << what;
    };
    check (out[0], p.expectedLeft, "left");
    check (out[1], p.expectedRight, "right");
    check (out[2], p.expectedCentre, "centre");
}

// In the partly panned case, the 0.5 both channels share goes to the centre as 0.5·√2 and the left
// keeps the other 0.5. In the opposite-phase case there is no centre. A prominence of 3 dB lifts
// the mono centre to √2·√2 = 2 and leaves the hard-left case unchanged.
INSTANTIATE_TEST_SUITE_P (
    Panning, Split,
    ::testing::Values (SplitCase{"mono", 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, sqrtTwo},
                       SplitCase{"oppositePhase", 1.0f, -1.0f, 0.0f, 0.0f, 1.0f, -1.0f, 0.0f},
                       SplitCase{"hardLeft", 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                       SplitCase{"partlyPanned", 1.0f, 0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f * sqrtTwo},
                       SplitCase{"partlyPannedNarrow", 1.0f, 0.5f, 0.0f, -100.0f, 1.0f - 0.5f * narrow, 0.5f - 0.5f * narrow, 0.5f * narrow* sqrtTwo},
                       SplitCase{"partlyPannedWide", 1.0f, 0.5f, 0.0f, 100.0f, 1.0f - 0.5f * wide, 0.5f - 0.5f * wide, 0.5f * wide* sqrtTwo},
                       SplitCase{"monoLouder", 1.0f, 1.0f, 3.0f, 0.0f, 0.0f, 0.0f, louder* sqrtTwo},
                       SplitCase{"hardLeftLouder", 1.0f, 0.0f, 3.0f, 0.0f, 1.0f, 0.0f, 0.0f}),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST (SpectralEngineSplit, MonoNoiseIncludingItsLowestBinsGoesWhollyToTheCentre)
{
    SpectralEngine engine;
    engine.prepare (96000);
    const auto c = engine.getHopSize();
    const auto signal = noise (5 * c, 13);
    const auto out = run (engine, signal, signal, 4000, neutralSettings());

    // Identical left and right inputs leave both side outputs below 1e-6.
    EXPECT_LT (maxAbs (out[0]), 1e-6f);
    EXPECT_LT (maxAbs (out[1]), 1e-6f);
    EXPECT_LT (maxDelayedError (out[2], signal, 2 * c, sqrtTwo), 4e-6f);
}

TEST (SpectralEngineSplit, BlockSizeDoesNotChangeTheStream)
{
    auto settings = neutralSettings();
    settings.prominence = SpectralEngine::prominenceSettingsFor (-4.0f);
    settings.widthFactor = SpectralEngine::widthFactorFor (-30.0f);
    settings.bandpass = {150.0f, -12.0f, 9000.0f, -18.0f};
    settings.muteCenter = true;

    for (const int rate : {48000, 192000})
    {
        SpectralEngine reference;
        reference.prepare (rate);
        const auto c = reference.getHopSize();
        const auto left = noise (7 * c + 5, 21), right = noise (7 * c + 5, 22);
        // The reference takes the whole signal in one block. The extra 5 samples leave an
        // incomplete hop at the end.
        const auto expected = run (reference, left, right, left.size(), settings);

        // Blocks of 1, 511, c, c + 1 and 5c samples must all reproduce the reference bit for bit.
        for (const size_t block : {size_t{1}, size_t{511}, c, c + 1, 5 * c})
        {
            SpectralEngine engine;
            engine.prepare (rate);
            EXPECT_EQ (run (engine, left, right, block, settings), expected) << rate << " Hz, blocks of " << block;
        }

        // An empty block consumes and writes nothing.
        SpectralEngine engine;
        engine.prepare (rate);
        const float* inputs[]{left.data(), right.data()};
        float sentinel = 3.0f;
        float* outputs[]{&sentinel, &sentinel, &sentinel, &sentinel, &sentinel, &sentinel};
        // A zero-length call must leave both the sentinel and the engine state untouched, and the
        // full comparison that follows confirms the state.
        engine.process (inputs, outputs, 0);
        EXPECT_EQ (sentinel, 3.0f);
        EXPECT_EQ (run (engine, left, right, 3 * c, settings), expected) << rate;
    }
}

TEST (SpectralEngineSplit, OutputsMayShareTheInputsMemory)
{
    SpectralEngine reference;
    reference.prepare (48000);
    const auto left = noise (4 * 1024, 23), right = noise (4 * 1024, 24);
    const auto expected = run (reference, left, right, 700, neutralSettings());

    SpectralEngine engine;
    engine.prepare (48000);
    engine.setBlockSettings (neutralSettings());
    // Outputs 2 to 5 start out holding the expected streams only as filler, and processing
    // overwrites them.
    auto inPlace = expected;
    inPlace[0] = left;
    inPlace[1] = right;

    for (size_t start = 0; start < left.size(); start += 700)
    {
        const auto n = std::min<size_t> (700, left.size() - start);
        float* channels[6];
        for (size_t k = 0; k < 6; ++k)
            channels[k] = inPlace[k].data() + start;
        // The input pointers alias output channels 0 and 1, so each block is read from and written
        // to the same memory.
        const float* inputs[]{channels[0], channels[1]};
        engine.process (inputs, channels, int (n));
    }

    EXPECT_EQ (inPlace, expected);
}

TEST (SpectralEngineSplit, MuteFadesItsOutputOverOneHopAlongTheSquaredWindow)
{
    SpectralEngine engine;
    engine.prepare (48000);
    const auto c = engine.getHopSize();
    const auto& w = engine.getWindow();

    // Opposite-phase DC has no centre: output 0 is the delayed +1.
    const std::vector<float> plus (c, 1.0f), minus (c, -1.0f);
    auto settings = neutralSettings();
    std::vector<std::array<std::vector<float>, 6>> blocks;

    // The engine persists across calls, so the eight one-hop blocks form one stream, with left
    // muted in blocks 3, 4 and 5.
    for (int block = 0; block < 8; ++block)
    {
        settings.muteLeft = block >= 3 && block < 6;
        blocks.push_back (run (engine, plus, minus, c, settings));
    }

    // Output 0 keeps the delayed +1 throughout, unaffected by the mute.
    for (int block = 2; block < 8; ++block)
        EXPECT_LT (maxDelayedError (blocks[size_t (block)][0], plus, 0), 1e-5f) << block;

    // The hop that completes in block 3 is the first one muted; block 4 hands it out.
    EXPECT_LT (maxDelayedError (blocks[3][3], plus, 0), 1e-5f);
    for (size_t i = 0; i < c; ++i)
    {
        // Block 4 fades out along the falling half of the squared window, blocks 5 and 6 are zero,
        // and block 7 fades back in along the rising half.
        ASSERT_NEAR (blocks[4][3][i], w[c + i] * w[c + i], 1e-5f) << i;
        ASSERT_NEAR (blocks[7][3][i], w[i] * w[i], 1e-5f) << i;
    }
    EXPECT_EQ (maxAbs (blocks[5][3]), 0.0f);
    EXPECT_EQ (maxAbs (blocks[6][3]), 0.0f);
    // While left is muted, output 4 still matches output 1.
    EXPECT_EQ (blocks[6][4], blocks[6][1]);
}
} // namespace
