/*
 * Checks the spectral engine's per-block steps one at a time: how a prominence value snaps to a
 * level and power, how width maps to a factor, how applyProminence and extractCenter change single
 * bins of zeroed 48 kHz spectra, and how the band-pass weight curve is filled. Each spectrum test
 * builds a fresh engine through Spectra, writes a few bins, runs one step and compares bins within
 * 1e-6. The band-weight tests compare getBandWeights() after setBlockSettings against hand-picked
 * values, then against a plain powf formula within 3 ulp at every supported rate, and finally show
 * that only the settings handed over last before a hop affect the output.
 */
#include "EngineRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

namespace
{
using namespace spectraltest;
using Bin = std::complex<float>;

// One row of the snapping table: the prominence handed in, and the level in dB and the power the
// settings must carry for it.
struct ProminenceCase
{
    float p;
    float level;
    float power;
};

class ProminenceSnapping : public ::testing::TestWithParam<ProminenceCase>
{
};

// The reference stays at -3.01 dB with power 0.49999997 and two low bins whatever p is; only the
// level and its power follow p. Floats are compared exactly, so expected powers are written as the
// float results themselves.
TEST_P (ProminenceSnapping, GivesLevelAndPowerAgainstTheFixedReference)
{
    const auto [p, level, power] = GetParam();
    const auto settings = SpectralEngine::prominenceSettingsFor (p);

    EXPECT_EQ (settings.referenceDb, -3.01f);
    EXPECT_EQ (settings.referencePower, 0.49999997f);
    EXPECT_EQ (settings.lowBinCount, 2);
    EXPECT_EQ (settings.prominenceDb, level) << p;
    EXPECT_EQ (settings.prominencePower, power) << p;
}

// Turns a gain into a power, so a row can state its power as the square of 10^(level/20).
float squared (float g)
{
    return g * g;
}

// Multiples of 3 dB snap to the 3.01-dB steps (-9 gives -12.04, 6 gives 3.01), while other values
// give p - 3.01 dB: 0.01 gives -3.0, 9 gives 5.99 rather than 6, and 1.5 gives -1.51.
INSTANTIATE_TEST_SUITE_P (
    Table, ProminenceSnapping,
    ::testing::Values (ProminenceCase{-9.0f, -12.04f, squared (std::pow (10.0f, 0.05f * -12.04f))},
                       ProminenceCase{-6.0f, -9.03f, 0.12499999f},
                       ProminenceCase{-3.0f, -6.02f, 0.25f},
                       ProminenceCase{0.0f, -3.01f, 0.49999997f},
                       ProminenceCase{0.01f, -3.0f, 0.49999997f},
                       ProminenceCase{3.0f, 0.0f, 1.0f},
                       ProminenceCase{6.0f, 3.01f, 1.9999999f},
                       // Levels that land exactly on a row of the level table.
                       ProminenceCase{-5.99f, -9.0f, squared (0.35355338f)},
                       ProminenceCase{-2.99f, -6.0f, 0.25f},
                       ProminenceCase{9.01f, 6.0f, 4.0f},
                       ProminenceCase{-6.02f, -9.03f, squared (0.35355338f)},
                       ProminenceCase{-3.01f, -6.02f, 0.25f},
                       ProminenceCase{3.01f, 0.0f, 1.0f},
                       ProminenceCase{6.02f, 3.01f, squared (1.4142135f)},
                       ProminenceCase{9.0f, 9.0f + -3.01f, squared (std::pow (10.0f, 0.05f * (9.0f + -3.01f)))},
                       ProminenceCase{1.5f, 1.5f + -3.01f, squared (std::pow (10.0f, 0.05f * (1.5f + -3.01f)))}));

// -9 snaps to -12.04 dB, whose gain is slightly above 0.25, so the power must exceed 0.0625.
TEST (ProminenceSnapping, MinusNineIsNotAQuarterInGain)
{
    EXPECT_GT (SpectralEngine::prominenceSettingsFor (-9.0f).prominencePower, 0.0625f);
}

TEST (WidthShaping, MapsTheWidthToItsFactor)
{
    // Negative widths fall linearly to 0.375 at -100 and stay there below it (-50 gives 1 - 0.5 *
    // 0.625 = 0.6875); positive widths give (1 + width / 100) ^ 3.25; NaN gives the neutral 1.
    const struct
    {
        float width, factor;
    } cases[]{{-100.0f, 0.375f}, {-50.0f, 0.6875f}, {0.0f, 1.0f}, {50.0f, float (std::pow (1.5, 3.25))}, {100.0f, float (std::pow (2.0, 3.25))}, {-300.0f, 0.375f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f}};

    for (const auto& c : cases)
        EXPECT_EQ (SpectralEngine::widthFactorFor (c.width), c.factor) << c.width;
}

// An engine at 48 kHz (2049 bins) with the given hand-over, and spectra of zeros.
struct Spectra
{
    // The vectors are sized from getNumBins() after prepare, so each matches the engine's spectrum
    // length; right and centre start as copies of the zeroed left.
    explicit Spectra (const SpectralEngine::BlockSettings& settings)
    {
        engine.prepare (48000);
        engine.setBlockSettings (settings);
        left.assign (engine.getNumBins(), {});
        right = left;
        centre = left;
    }

    SpectralEngine engine;
    std::vector<Bin> left, right, centre;
};

// Neutral settings with only the prominence changed, so a test sees the prominence step alone.
SpectralEngine::BlockSettings withProminence (float p)
{
    auto settings = neutralSettings();
    settings.prominence = SpectralEngine::prominenceSettingsFor (p);
    return settings;
}

// Real and imaginary parts are checked separately, and a failure is tagged with the case name.
void expectBin (Bin actual, Bin expected, const char* what)
{
    EXPECT_NEAR (actual.real(), expected.real(), 1e-6f) << what;
    EXPECT_NEAR (actual.imag(), expected.imag(), 1e-6f) << what;
}

TEST (ProminenceStep, ScalesInPhaseBinsAndLeavesOneSidedAndOppositeOnes)
{
    // Bins 2, 700 and 2048 lie above the two low bins. Only equal channels take the gain, which is
    // the level relative to the -3.01 dB reference: +3 dB gives 0 dB, so 10^(3.01/20) = 1.4142135;
    // -3 gives -6.02 dB, so 0.70710677. One-sided and opposite bins, and the 0.01 dB case, are
    // expected unchanged.
    const struct
    {
        const char* what;
        float p;
        Bin l, r;
        float gain;
    } cases[]{
        {"mono +3 dB", 3.0f, {0.3f, -0.4f}, {0.3f, -0.4f}, 1.4142135f},
        {"mono -3 dB", -3.0f, {0.3f, -0.4f}, {0.3f, -0.4f}, 0.70710677f},
        {"left only", 3.0f, {0.3f, -0.4f}, {}, 1.0f},
        {"opposite", 6.0f, {0.3f, -0.4f}, {-0.3f, 0.4f}, 1.0f},
        {"neutral", 0.0f, {0.3f, -0.4f}, {0.3f, -0.4f}, 1.0f},
        {"0.01 dB", 0.01f, {0.3f, -0.4f}, {0.3f, -0.4f}, 1.0f},
    };

    for (const auto& c : cases)
    {
        Spectra s (withProminence (c.p));
        for (const size_t k : {size_t{2}, size_t{700}, size_t{2048}})
            s.left[k] = c.l, s.right[k] = c.r;

        s.engine.applyProminence (s.left.data(), s.right.data());

        for (const size_t k : {size_t{2}, size_t{700}, size_t{2048}})
        {
            expectBin (s.left[k], c.l * c.gain, c.what);
            expectBin (s.right[k], c.r * c.gain, c.what);
        }
        // Bin 1 was left at zero and must stay zero.
        EXPECT_EQ (s.left[1], Bin{}) << c.what;
    }
}

TEST (ProminenceStep, LowBinsScaleTheirMidAndKeepTheirSide)
{
    for (const float p : {0.01f, 3.0f, -9.0f})
    {
        Spectra s (withProminence (p));
        const auto x = SpectralEngine::prominenceSettingsFor (p).prominenceDb;
        // Gain on the mid of the two low bins, relative to the -3.01 dB reference: p = 3 gives x =
        // 0 and about 1.4142; p = -9 gives x = -12.04 and about 0.3536.
        const auto midGain = std::pow (10.0f, (x - -3.01f) * 0.05f);
        const Bin l{1.0f, 0.0f}, r{0.25f, 0.5f};
        s.left[0] = s.left[1] = l;
        s.right[0] = s.right[1] = r;

        s.engine.applyProminence (s.left.data(), s.right.data());

        for (const size_t k : {size_t{0}, size_t{1}})
        {
            // Mid and side are rebuilt from the outputs: the mid must carry the gain and the side
            // stay as it was.
            expectBin ((s.left[k] + s.right[k]) * 0.5f, (l + r) * 0.5f * midGain, "mid");
            expectBin ((s.left[k] - s.right[k]) * 0.5f, (l - r) * 0.5f, "side");
        }
    }
}

TEST (CentreStep, TakesTheNearestPointOfTheSegmentAndTheMidInTheLowestBins)
{
    // The centre is the point of the segment from left to right nearest the origin; it is output
    // scaled by 1.4142135 and subtracted from both channels. Quarter turn: the segment from (1, 0)
    // to (0, 1) is nearest the origin at (0.5, 0.5), leaving (0.5, -0.5) and (-0.5, 0.5). A
    // segment ending at or crossing the origin, as for one-sided or opposite bins, gives a zero
    // centre.
    const struct
    {
        const char* what;
        Bin l, r, centre; // before scaling by 1.4142135
    } cases[]{
        {"equal", {0.3f, -0.4f}, {0.3f, -0.4f}, {0.3f, -0.4f}},
        {"left only", {0.3f, -0.4f}, {}, {}},
        {"opposite", {0.3f, -0.4f}, {-0.3f, 0.4f}, {}},
        {"same phase, half level", {0.6f, -0.8f}, {0.3f, -0.4f}, {0.3f, -0.4f}},
        {"quarter turn", {1.0f, 0.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}},
    };

    for (const auto& c : cases)
    {
        Spectra s (neutralSettings());
        s.left[500] = c.l;
        s.right[500] = c.r;
        s.engine.extractCenter (s.left.data(), s.right.data(), s.centre.data());

        expectBin (s.centre[500], c.centre * 1.4142135f, c.what);
        expectBin (s.left[500], c.l - c.centre, c.what);
        expectBin (s.right[500], c.r - c.centre, c.what);
    }

    // Bins 0 and 1 take the mid signal whatever the channels hold.
    Spectra s (neutralSettings());
    // Right stays zero, so the mid is 0.4: the centre is 0.4 * 1.4142135, and subtracting the mid
    // leaves 0.4 on the left and -0.4 on the right.
    s.left[0] = s.left[1] = {0.8f, 0.0f};
    s.engine.extractCenter (s.left.data(), s.right.data(), s.centre.data());
    for (const size_t k : {size_t{0}, size_t{1}})
    {
        expectBin (s.centre[k], Bin{0.4f * 1.4142135f, 0.0f}, "low bin centre");
        expectBin (s.left[k], Bin{0.4f, 0.0f}, "low bin left");
        expectBin (s.right[k], Bin{-0.4f, 0.0f}, "low bin right");
    }
}

TEST (CentreStep, WidthFactorZeroGivesNoCentreAtAll)
{
    auto settings = neutralSettings();
    settings.widthFactor = 0.0f;
    Spectra s (settings);
    // With a width factor of 0 even identical channels give no centre and keep their values.
    s.left[300] = s.right[300] = {0.5f, 0.5f};
    s.engine.extractCenter (s.left.data(), s.right.data(), s.centre.data());

    EXPECT_EQ (s.centre[300], Bin{});
    EXPECT_EQ (s.left[300], Bin (0.5f, 0.5f));
}

struct BandCase
{
    const char* what;
    int rate;
    SpectralEngine::BandpassSettings bandpass;
    size_t bin;
    float weight;
};

// Lets googletest print a case by its description instead of its raw bytes.
void PrintTo (const BandCase& c, std::ostream* os)
{
    *os << c.what;
}

class BandWeights : public ::testing::TestWithParam<BandCase>
{
};

TEST_P (BandWeights, FallBySlopePerOctaveOutsideTheCorners)
{
    const auto& p = GetParam();
    SpectralEngine engine;
    engine.prepare (p.rate);
    auto settings = neutralSettings();
    // The weights are read right after setBlockSettings, with no audio processed.
    settings.bandpass = p.bandpass;
    engine.setBlockSettings (settings);

    // The tolerance is 2e-6 absolute for weights up to 1 and relative above that.
    EXPECT_NEAR (engine.getBandWeights()[p.bin], p.weight, 2e-6f * std::max (1.0f, p.weight));
}

// At 48 kHz bin k lies at k * 11.71875 Hz: bin 40 is 468.75 Hz, bin 80 is 937.5 Hz.
INSTANTIATE_TEST_SUITE_P (
    Bins, BandWeights,
    ::testing::Values (BandCase{"octave below low corner", 48000, {937.5f, -12.0f, 20000.0f, -12.0f}, 40, std::pow (10.0f, -0.6f)},
                       BandCase{"two octaves below, steep", 48000, {937.5f, -18.0f, 20000.0f, -12.0f}, 20, std::pow (10.0f, -1.8f)},
                       BandCase{"DC below a low corner", 48000, {937.5f, -6.0f, 20000.0f, -12.0f}, 0, 0.0f},
                       BandCase{"at the low corner", 48000, {937.5f, -6.0f, 20000.0f, -12.0f}, 80, 1.0f},
                       BandCase{"octave above high corner", 48000, {20.0f, -12.0f, 4687.5f, -6.0f}, 800, std::pow (10.0f, -0.3f)},
                       BandCase{"at the high corner", 48000, {20.0f, -12.0f, 4687.5f, -6.0f}, 400, 1.0f},
                       BandCase{"DC with the low corner off", 48000, {20.0f, -12.0f, 4687.5f, -6.0f}, 0, 1.0f},
                       BandCase{"both corners", 48000, {937.5f, -12.0f, 4687.5f, -18.0f}, 40, std::pow (10.0f, -0.6f)},
                       BandCase{"high corner at 20 kHz, top bin at 192 kHz", 192000, {20.0f, -18.0f, 20000.0f, -18.0f}, 8192, 1.0f},
                       BandCase{"same frequency at 96 kHz", 96000, {937.5f, -12.0f, 20000.0f, -12.0f}, 40, std::pow (10.0f, -0.6f)}),
    [] (const auto& info)
    { return "case" + std::to_string (info.index); });
} // namespace

namespace
{
/** The weight curve written out as plainly as possible, with the C library's powf. */
std::vector<float> referenceCurve (int rate, const SpectralEngine::BandpassSettings& s, size_t bins)
{
    // Slopes are dB per octave, so a weight is 10^(octaves beyond the corner * slope / 20): a
    // 937.5 Hz corner with slope -12 gives 468.75 Hz, one octave below, 10^(-0.6).
    const auto logLow = std::log2 (s.lowHz), logHigh = std::log2 (s.highHz);
    const auto nyquist = static_cast<float> (rate * 0.5);
    const auto divisor = static_cast<float> (bins - 1);
    std::vector<float> weights (bins);

    for (size_t k = 0; k < bins; ++k)
    {
        // Bins span 0 to Nyquist inclusive in bins - 1 equal steps.
        const auto f = static_cast<float> (k) * nyquist / divisor;
        auto low = 1.0f, high = 1.0f;
        // A low corner at or below 20 Hz is off; otherwise bins below it fall, and DC, where log2
        // is minus infinity, gets 0.
        if (! (s.lowHz <= 20.0f || f >= s.lowHz))
            low = f == 0.0f ? 0.0f : std::pow (10.0f, (logLow - std::log2 (f)) * s.lowSlope * 0.05f);
        // A high corner at or above 20 kHz is off, and DC never takes the high slope.
        if (! (f == 0.0f || f <= s.highHz || s.highHz >= 20000.0f))
            high = std::pow (10.0f, (std::log2 (f) - logHigh) * s.highSlope * 0.05f);
        // With inverted corners a bin can lie below the low corner and above the high one, and
        // both slopes multiply.
        weights[k] = low * high;
    }

    return weights;
}

TEST (BandWeights, EveryBinIsTheFormulaWithinFloatRounding)
{
    // The corners cover the off positions, inverted corners and equal corners, each checked at
    // every supported rate.
    const SpectralEngine::BandpassSettings settings[] {
        { 20.0f, -12.0f, 20000.0f, -12.0f },   { 937.5f, -12.0f, 4687.5f, -18.0f }, { 20000.0f, -18.0f, 20.0f, -18.0f },
        { 21.0f, -6.0f, 19999.0f, -6.0f },     { 150.0f, -18.0f, 9000.0f, -6.0f },  { 5000.0f, -6.0f, 300.0f, -12.0f },
        { 1234.5f, -12.0f, 1234.5f, -12.0f },
    };

    for (const auto rate : supportedRates)
    {
        SpectralEngine engine;
        engine.prepare (rate);

        for (const auto& s : settings)
        {
            auto block = neutralSettings();
            block.bandpass = s;
            engine.setBlockSettings (block);
            const auto& weights = engine.getBandWeights();
            const auto expected = referenceCurve (rate, s, engine.getNumBins());
            ASSERT_EQ (weights.size(), expected.size());

            int worstBin = 0;
            float worstUlps = 0.0f;
            for (size_t k = 0; k < weights.size(); ++k)
            {
                // Weights of exactly 0 and 1 must match exactly; the rest within a few ulp.
                if (expected[k] == 0.0f || expected[k] == 1.0f)
                    ASSERT_EQ (weights[k], expected[k]) << rate << " Hz, bin " << k;

                // A bin expected at 0 gives 0/0 here, a NaN that never beats worstUlps, so only
                // the exact check above covers it.
                const auto ulps = std::abs (weights[k] - expected[k]) / (expected[k] * std::numeric_limits<float>::epsilon());
                if (ulps > worstUlps)
                {
                    worstUlps = ulps;
                    worstBin = (int) k;
                }
            }

            // Three ulp leaves room for the engine's own rounding against the C library's powf.
            EXPECT_LE (worstUlps, 3.0f) << rate << " Hz, corners " << s.lowHz << " and " << s.highHz << ", bin " << worstBin;
        }
    }
}

// A band-pass handed over with every block is computed once, for the hop that uses it.
TEST (BandWeights, TheLastChangeBeforeAHopIsTheOneItUses)
{
    const auto left = noise (6 * 1024, 51), right = noise (6 * 1024, 52);
    auto last = neutralSettings();
    last.bandpass = { 400.0f, -18.0f, 3000.0f, -6.0f };

    SpectralEngine steady;
    steady.prepare (48000);
    // Reference output: the same noise run in 64-sample blocks with the final curve from the
    // start.
    const auto expected = run (steady, left, right, 64, last);

    SpectralEngine swept;
    swept.prepare (48000);
    const float* inputs[2];
    std::array<std::vector<float>, SpectralEngine::numOutputChannels> outputs;
    float* outputPointers[SpectralEngine::numOutputChannels];
    // Whole-length output buffers; each block writes through pointers offset by its start.
    for (int k = 0; k < SpectralEngine::numOutputChannels; ++k)
    {
        outputs[(size_t) k].resize (left.size());
        outputPointers[k] = outputs[(size_t) k].data();
    }

    // Every block but the last of each hop hands over another curve.
    for (size_t start = 0; start < left.size(); start += 64)
    {
        auto settings = last;
        // Blocks 15, 31, 47 and so on of each run of 16 hand over the final curve; every other
        // block moves the low corner.
        if ((start / 64) % 16 != 15)
            settings.bandpass.lowHz = 50.0f + (float) start * 0.5f;
        swept.setBlockSettings (settings);

        inputs[0] = left.data() + start;
        inputs[1] = right.data() + start;
        float* blockOutputs[SpectralEngine::numOutputChannels];
        for (int k = 0; k < SpectralEngine::numOutputChannels; ++k)
            blockOutputs[k] = outputPointers[k] + start;
        swept.process (inputs, blockOutputs, 64);
    }

    for (int k = 0; k < SpectralEngine::numOutputChannels; ++k)
        EXPECT_EQ (outputs[(size_t) k], expected[(size_t) k]) << "output " << k;
}
} // namespace
