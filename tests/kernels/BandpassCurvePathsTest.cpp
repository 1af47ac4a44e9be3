// Every band-pass curve path this CPU can run against the curve written with powf: the engine
// only ever runs the one the CPU selects.
#include "engine/BandpassCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
namespace bc = tk::vx::quorvenda::bandpasscurve;

const bc::CodePath entryPoint{"entry point", bc::computeWeights};

std::vector<const bc::CodePath*> pathsOnThisMachine()
{
    std::vector<const bc::CodePath*> paths{&bc::sse2CodePath(), &entryPoint};
    if (const auto* avx2 = bc::avx2CodePath())
        paths.push_back (avx2);
    return paths;
}

bc::Corners cornersOf (float lowHz, float lowSlope, float highHz, float highSlope)
{
    return {lowHz, lowSlope, highHz, highSlope, std::log2 (lowHz), std::log2 (highHz)};
}

/** The weight of a bin at f Hz written out as plainly as possible. */
float referenceWeight (const bc::Corners& c, float f)
{
    auto low = 1.0f, high = 1.0f;
    if (c.lowHz > 20.0f && f < c.lowHz)
        low = std::pow (10.0f, (c.logLowHz - std::log2 (f)) * c.lowSlope * 0.05f);
    if (c.highHz < 20000.0f && f > c.highHz)
        high = std::pow (10.0f, (std::log2 (f) - c.logHighHz) * c.highSlope * 0.05f);
    return low * high;
}

/** The bins of a spectrum at a supported rate, as the engine lays them out: bin k at
    k x nyquist / (bins - 1) in float, with its log2. */
struct Bins
{
    explicit Bins (int rate)
    {
        const auto hop = rate <= 48000 ? 1024 : (rate <= 96000 ? 2048 : 4096);
        const auto count = (size_t) (2 * hop + 1);
        const auto nyquist = static_cast<float> (rate * 0.5);
        const auto divisor = static_cast<float> (count - 1);

        for (size_t k = 0; k < count; ++k)
        {
            hz.push_back (static_cast<float> (k) * nyquist / divisor);
            log2Hz.push_back (std::log2 (hz.back()));
        }
    }

    std::vector<float> hz, log2Hz;
};

constexpr float guard = -7.0f;

/** How far a weight is from the reference, in ulp of the reference. */
float ulpsFromReference (float weight, float expected)
{
    return std::abs (weight - expected) / (expected * std::numeric_limits<float>::epsilon());
}

class BandpassCurvePaths : public ::testing::TestWithParam<const bc::CodePath*>
{
};

// The stated accuracy: within 3 ulp of powf's weights, 0 and 1 exact; bin 0 is the caller's.
TEST_P (BandpassCurvePaths, EveryBinIsTheFormulaWithinFloatRounding)
{
    const auto& path = *GetParam();
    const bc::Corners settings[]{
        cornersOf (20.0f, -12.0f, 20000.0f, -12.0f),
        cornersOf (937.5f, -12.0f, 4687.5f, -18.0f),
        cornersOf (20000.0f, -18.0f, 20.0f, -18.0f),
        cornersOf (21.0f, -6.0f, 19999.0f, -6.0f),
        cornersOf (150.0f, -18.0f, 9000.0f, -6.0f),
        cornersOf (5000.0f, -6.0f, 300.0f, -12.0f),
        cornersOf (1234.5f, -12.0f, 1234.5f, -12.0f),
    };

    for (const auto rate : {44100, 48000, 88200, 96000, 176400, 192000})
    {
        const Bins bins (rate);

        for (const auto& corners : settings)
        {
            std::vector<float> weights (bins.hz.size(), guard);
            path.computeWeights (corners, bins.hz.data(), bins.log2Hz.data(), weights.data(), weights.size());
            ASSERT_EQ (weights[0], guard) << rate << " Hz";

            size_t worstBin = 0;
            float worstUlps = 0.0f;

            for (size_t k = 1; k < weights.size(); ++k)
            {
                const auto expected = referenceWeight (corners, bins.hz[k]);

                if (expected == 0.0f || expected == 1.0f)
                {
                    ASSERT_EQ (weights[k], expected) << rate << " Hz, bin " << k;
                    continue;
                }

                if (const auto ulps = ulpsFromReference (weights[k], expected); std::isnan (ulps) || ulps > worstUlps)
                {
                    worstUlps = ulps;
                    worstBin = k;
                }
            }

            EXPECT_LE (worstUlps, 3.0f) << rate << " Hz, corners " << corners.lowHz << " and " << corners.highHz << ", bin " << worstBin;
        }
    }
}

// Counts that fill no whole vector, or leave a few bins over, write exactly bins 1 to count - 1.
TEST_P (BandpassCurvePaths, AnyCountWritesOnlyItsBins)
{
    const auto& path = *GetParam();
    const auto corners = cornersOf (937.5f, -12.0f, 4687.5f, -18.0f);
    const Bins bins (48000);
    constexpr size_t firstBin = 36; // from below the low corner, so the weights vary

    for (size_t count = 1; count <= 20; ++count)
    {
        std::vector<float> weights (count + 16, guard);
        path.computeWeights (corners, bins.hz.data() + firstBin, bins.log2Hz.data() + firstBin, weights.data(), count);

        for (size_t k = 0; k < weights.size(); ++k)
        {
            if (k == 0 || k >= count)
                EXPECT_EQ (weights[k], guard) << "count " << count << ", bin " << k;
            else
                EXPECT_LE (ulpsFromReference (weights[k], referenceWeight (corners, bins.hz[firstBin + k])), 3.0f) << "count " << count << ", bin " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (BandpassCurve, BandpassCurvePaths, ::testing::ValuesIn (pathsOnThisMachine()),
                          [] (const auto& info)
                          {
                              std::string name (info.param->name);
                              std::replace (name.begin(), name.end(), ' ', '_');
                              return name;
                          });

TEST (BandpassCurvePathChoice, UsesAvx2WhereTheCpuHasIt)
{
    EXPECT_EQ (&bc::activeCodePath(), bc::avx2CodePath() != nullptr ? bc::avx2CodePath() : &bc::sse2CodePath());
}
} // namespace
