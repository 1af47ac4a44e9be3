// The scalar formulas against closed-form values of the prominence gain and the centre estimate.
#include "engine/BinKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    using Bin = std::complex<float>;
    namespace bk = tk::vx::binkernels;

    // The reference power e that every gain and centre case passes to the kernels; the expected
    // gains are written relative to it.
    constexpr float referencePower = 0.49999997f;

    // One row of expected prominence gain: the two input bins, the prominence power and the gain
    // the kernel must return; what names the row in failure messages.
    struct GainCase
    {
        const char* what;
        Bin left, right;
        float prominencePower;
        double expected;
    };

    // T(f) / T(e) for two bins of the given level ratio h = min / max of the squared magnitudes.
    double levelRatio (double h, double e, double f)
    {
        // Worked example with e taken as 0.5: for h = 0.25, t(2) = 1.0625 × 2 / 1.75 ≈ 1.214 and
        // t(0.5) = 0.53125 / 0.625 = 0.85, so the ratio is about 1.43. For h = 1, t(q) = 2q, and
        // the ratio reduces to f / e, which matches the mono rows.
        const auto t = [h] (double q) { return (h * h + 1.0) * q / ((1.0 - q) * h + q); };
        return t (f) / t (e);
    }

    TEST (ProminenceGainFormula, MatchesClosedFormValues)
    {
        // Each row runs through prominenceGain with the shared reference power. The "one square
        // overflows" row must equal the half-level row, because 2e19 squared exceeds the float
        // range while 1e19 squared does not. The "squares underflow" row expects 1, the same as
        // the one-channel rows.
        const double e = referencePower;
        const GainCase cases[] = {
            { "mono, +3 dB", { 1.0f, 0.0f }, { 1.0f, 0.0f }, 1.0f, std::sqrt (1.0 / e) },
            { "mono at any phase, -3 dB", { 0.3f, -0.7f }, { 0.3f, -0.7f }, 0.25f, std::sqrt (0.25 / e) },
            { "opposite phase", { 0.3f, -0.7f }, { -0.3f, 0.7f }, 2.0f, 1.0 },
            { "quadrature, equal level", { 1.0f, 0.0f }, { 0.0f, 1.0f }, 2.0f, std::pow (2.0 / e, 0.25) },
            { "in phase, half level", { 2.0f, 0.0f }, { 1.0f, 0.0f }, 2.0f, std::sqrt (levelRatio (0.25, e, 2.0)) },
            { "R lags L by 3/4 pi", { 0.0f, 1.0f }, { -0.5f, -0.5f }, 2.0f, std::pow (levelRatio (0.5, e, 2.0), 0.125) },
            { "left only", { 1.0f, 2.0f }, { 0.0f, 0.0f }, 2.0f, 1.0 },
            { "right only", { 0.0f, 0.0f }, { -1.0f, 2.0f }, 2.0f, 1.0 },
            { "squares underflow to zero", { 1e-25f, 0.0f }, { 1e-25f, 0.0f }, 2.0f, 1.0 },
            { "both squares overflow", { 3e38f, 0.0f }, { 3e38f, 0.0f }, 2.0f, std::sqrt (2.0 / e) },
            { "one square overflows", { 2e19f, 0.0f }, { 1e19f, 0.0f }, 2.0f, std::sqrt (levelRatio (0.25, e, 2.0)) },
        };

        for (const auto& c : cases)
        {
            const auto g = bk::prominenceGain (c.left, c.right, referencePower, c.prominencePower);
            // The tolerance is relative, 4e-7 of the expected gain, so the check holds its
            // strictness for gains near 1 and for larger ones; every expected value here is
            // positive.
            EXPECT_NEAR (g, c.expected, 4e-7 * c.expected) << c.what;
        }
    }

    // Bins with one empty channel must come back bit-identical, so EXPECT_EQ is used rather than a
    // tolerance.
    TEST (ProminenceGainFormula, BinsInOneChannelOnlyStayExactlyUnchanged)
    {
        Bin left[] = { { 0.5f, -0.25f }, { 0.0f, 0.0f }, { 1e-30f, 0.0f } };
        Bin right[] = { { 0.0f, 0.0f }, { 3.0f, 1.0f }, { 1.0f, 1.0f } };
        // Three bins are processed in one call with prominence power 2; only the non-empty side of
        // each pair is checked.
        bk::applyProminenceReference (left, right, 3, referencePower, 2.0f);

        EXPECT_EQ (left[0], Bin (0.5f, -0.25f));
        EXPECT_EQ (right[1], Bin (3.0f, 1.0f));
        EXPECT_EQ (left[2], Bin (1e-30f, 0.0f)); // |L|² underflows: counts as empty
        EXPECT_EQ (right[2], Bin (1.0f, 1.0f));
    }

    // One centre-extraction row: the width factor, the band weight, the input bins and the
    // unscaled centre expected.
    struct CentreCase
    {
        const char* what;
        float width, weight;
        Bin left, right;
        std::complex<double> expectedCentre; // before the 1.4142135 scaling
    };

    TEST (CentreEstimateFormula, MatchesClosedFormValues)
    {
        // At w = 1 both factors are exactly 1, which is why the width-1 rows need no factor.
        // Worked example: quadratureFactor(2) = 2 − √0.5 ≈ 1.293, and inPhaseFactor(2) = 2 −
        // √(2/3) ≈ 1.184.
        const auto quadratureFactor = [] (double w) { return std::pow (0.5, 1.0 / w) * (1.0 - w) + w; };
        const auto inPhaseFactor = [] (double w) { return std::pow (2.0 / 3.0, 1.0 / w) * (1.0 - w) + w; };

        // At width 1 and weight 1, each expected centre is the point on the segment from L to R
        // nearest zero. Examples: (1,0)–(0,1) gives (0.5,0.5); (1,1)–(3,1) gives the end (1,1);
        // opposite or one-sided bins give 0. In the "huge opposite bins" row, 3e38 − (−3e38)
        // exceeds the float range, yet the centre must still be 0.
        const CentreCase cases[] = {
            { "mono goes wholly to the centre", 1.0f, 1.0f, { 0.5f, -0.25f }, { 0.5f, -0.25f }, { 0.5, -0.25 } },
            { "band weight scales the centre", 1.0f, 0.25f, { 0.5f, -0.25f }, { 0.5f, -0.25f }, { 0.125, -0.0625 } },
            { "left only gives no centre", 1.0f, 1.0f, { 1.0f, 0.0f }, { 0.0f, 0.0f }, { 0.0, 0.0 } },
            { "right only gives no centre", 1.0f, 1.0f, { 0.0f, 0.0f }, { 0.3f, 0.4f }, { 0.0, 0.0 } },
            { "opposite phase gives no centre", 1.0f, 1.0f, { 0.6f, -0.8f }, { -0.6f, 0.8f }, { 0.0, 0.0 } },
            { "segment's inner point", 1.0f, 1.0f, { 1.0f, 0.0f }, { 0.0f, 1.0f }, { 0.5, 0.5 } },
            { "left end nearest", 1.0f, 1.0f, { 1.0f, 1.0f }, { 3.0f, 1.0f }, { 1.0, 1.0 } },
            { "right end nearest", 1.0f, 1.0f, { 3.0f, 1.0f }, { 1.0f, 1.0f }, { 1.0, 1.0 } },
            { "width factor 0 gives no centre", 0.0f, 1.0f, { 0.5f, 0.5f }, { 0.5f, 0.5f }, { 0.0, 0.0 } },
            { "narrow width keeps mono whole", 0.375f, 1.0f, { 0.5f, 0.5f }, { 0.5f, 0.5f }, { 0.5, 0.5 } },
            { "narrow width, quadrature", 0.375f, 1.0f, { 1.0f, 0.0f }, { 0.0f, 1.0f }, quadratureFactor (0.375) * std::complex<double> (0.5, 0.5) },
            { "wide, quadrature", 2.0f, 1.0f, { 1.0f, 0.0f }, { 0.0f, 1.0f }, quadratureFactor (2.0) * std::complex<double> (0.5, 0.5) },
            { "wide, in phase at two levels", 2.0f, 0.5f, { 2.0f, 0.0f }, { 1.0f, 0.0f }, 0.5 * inPhaseFactor (2.0) * std::complex<double> (1.0, 0.0) },
            { "huge opposite bins (R - L overflows)", 1.0f, 1.0f, { 3e38f, 0.0f }, { -3e38f, 0.0f }, { 0.0, 0.0 } },
            { "huge mono bins", 2.0f, 1.0f, { 1e38f, -1e38f }, { 1e38f, -1e38f }, { 1e38, -1e38 } },
        };

        for (const auto& c : cases)
        {
            // The centre starts at 9+9i, so a kernel that leaves it unwritten fails every row that
            // expects zero.
            Bin left = c.left, right = c.right, centre { 9.0f, 9.0f };
            bk::extractCenterReference (&left, &right, &centre, &c.weight, 1, c.width);

            // The tolerance is absolute but scaled by the larger input magnitude. For example, the
            // 3e38 rows allow about 3e32, while the unit rows allow 1e-6.
            const auto scale = std::max (std::abs (std::complex<double> (c.left)), std::abs (std::complex<double> (c.right)));
            const auto tolerance = 1e-6 * scale;
            // The written centre carries the 1.4142135 scaling. Left and right, checked below,
            // each lose only the unscaled centre; for mono at width 1, that leaves both at zero.
            const auto expectedCentre = c.expectedCentre * 1.4142135;
            EXPECT_NEAR (centre.real(), expectedCentre.real(), tolerance) << c.what;
            EXPECT_NEAR (centre.imag(), expectedCentre.imag(), tolerance) << c.what;
            EXPECT_NEAR (left.real(), c.left.real() - c.expectedCentre.real(), tolerance) << c.what;
            EXPECT_NEAR (left.imag(), c.left.imag() - c.expectedCentre.imag(), tolerance) << c.what;
            EXPECT_NEAR (right.real(), c.right.real() - c.expectedCentre.real(), tolerance) << c.what;
            EXPECT_NEAR (right.imag(), c.right.imag() - c.expectedCentre.imag(), tolerance) << c.what;
        }
    }
} // namespace
