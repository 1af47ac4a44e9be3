// The per-bin formulas in plain scalar float arithmetic, one bin at a time.
#include "engine/BinKernels.h"

#include <algorithm>
#include <cmath>

namespace tk::vx::binkernels
{
    namespace
    {
        using Bin = std::complex<float>;

        // Dividing a wrapped phase difference by pi brings it into [-1, 1), so each formula's
        // phase term 1 - |phi / pi| lies in (0, 1].
        constexpr float pi = 3.1415927f;
        constexpr float twoPi = 6.2831855f;
        constexpr float sqrtTwo = 1.4142135f;

        // Above this, |.|² or R - L could overflow; such bins are computed on a copy scaled by
        // hugeBinScale, which leaves the gain unchanged and scales the centre exactly.
        constexpr float hugeComponent = 0x1p62f;
        // Scaling by 2^-66 brings any finite component, which is below 2^128, under 2^62, so the
        // squares stay below 2^124. A component of 2^100 becomes 2^34, with a square of 2^68.
        constexpr float hugeBinScale = 0x1p-66f;

        float largestComponent (Bin l, Bin r) noexcept
        {
            return std::max (std::max (std::fabs (l.real()), std::fabs (l.imag())),
                             std::max (std::fabs (r.real()), std::fabs (r.imag())));
        }

        // Infinite bins fail isfinite. std::max can pass over a NaN, depending on argument order,
        // so the NaN test on the sum catches NaN components. A sum of huge finite parts that
        // overflows gives infinity, not NaN, so such a bin still counts as huge.
        bool isHugeFiniteBin (Bin l, Bin r) noexcept
        {
            const auto largest = largestComponent (l, r);
            return largest > hugeComponent && std::isfinite (largest)
                   && ! std::isnan (l.real() + l.imag() + r.real() + r.imag());
        }

        float squaredMagnitude (Bin x) noexcept { return x.real() * x.real() + x.imag() * x.imag(); }

        // Wraps a difference of two atan2f results into [-pi, pi).
        float wrapPhase (float difference) noexcept
        {
            // fmodf keeps the sign of its first argument, so the result lies in (-2pi, 2pi) before
            // the shifts. For example, 3pi/2 stays positive and is then reduced by 2pi to -pi/2.
            auto phase = fmodf (difference, twoPi);
            if (phase < 0.0f)
                phase += twoPi;
            if (phase >= pi)
                phase -= twoPi;
            return phase;
        }

        // e and f are the reference and prominence powers. With equal magnitudes, h = 1 and T(q) =
        // 2q, so the ratio is f / e. A phase difference of 0 then gives the exponent 0.5 and a
        // gain of sqrt(f / e), while an opposite phase gives the exponent 0 and a gain of 1.
        float gainOf (Bin l, Bin r, float e, float f) noexcept
        {
            const auto a = squaredMagnitude (l);
            const auto d = squaredMagnitude (r);

            // A silent side keeps the bin unchanged. This also avoids h = 0 / 0 when both sides
            // are silent.
            if (a == 0.0f || d == 0.0f)
                return 1.0f;

            const auto h = std::min (a, d) / std::max (a, d);
            const auto t = [h] (float q) { return (h * h + 1.0f) * q / ((1.0f - q) * h + q); };
            const auto ratio = t (f) / t (e);
            const auto phi = wrapPhase (atan2f (r.imag(), r.real()) - atan2f (l.imag(), l.real()));
            return powf (ratio, (1.0f - std::fabs (phi / pi)) * 0.5f);
        }

        // The point of the segment from l to r nearest to the origin.
        Bin nearestPointToOrigin (Bin l, Bin r) noexcept
        {
            const auto dRe = r.real() - l.real();
            const auto dIm = r.imag() - l.imag();
            // n == 0 means L == R, and the whole segment is that one point.
            const auto n = hypotf (dRe, dIm);

            if (n == 0.0f)
                return l;

            const auto uRe = dRe / n;
            const auto uIm = dIm / n;
            // p is the signed distance along the segment from L towards the projection of -L; a
            // value of p >= 0 means the segment moves away from the origin starting at L.
            const auto p = l.real() * uRe + l.imag() * uIm;

            if (p >= 0.0f)
                return l;
            // A projection at or beyond R clamps to R.
            if (-p >= n)
                return r;
            return { l.real() + (-p) * uRe, l.imag() + (-p) * uIm };
        }

        struct WidthTerm
        {
            // Width 1 gives s^1 × 0 + 1 = 1, and width 0 has no 1 / w, so both skip the
            // computation and use the constant factor (1 or 0).
            explicit WidthTerm (float w) noexcept
                : width (w), skipped (w == 0.0f || w == 1.0f), defaultFactor (w == 0.0f ? 0.0f : 1.0f),
                  oneMinusWidth (1.0f - w), inverseWidth (skipped ? 0.0f : 1.0f / w)
            {
            }

            float factorFor (Bin l, Bin r) const noexcept
            {
                if (skipped)
                    return defaultFactor;

                const auto magnitudeL = hypotf (l.real(), l.imag());
                const auto magnitudeR = hypotf (r.real(), r.imag());
                const auto sum = magnitudeL + magnitudeR;
                const auto level = sum != 0.0f ? (magnitudeL - magnitudeR) / sum : 0.0f;
                const auto delta = wrapPhase (atan2f (l.imag(), l.real()) - atan2f (r.imag(), r.real()));
                const auto s = (1.0f - std::fabs (delta / pi)) * (1.0f - std::fabs (level));
                // Since s lies in [0, 1], the factor lies in [w, 1]. For w = 0.5 and s = 0.25:
                // 0.0625 × 0.5 + 0.5 = 0.53125.
                return powf (s, inverseWidth) * oneMinusWidth + width;
            }

            float width;
            bool skipped;
            float defaultFactor, oneMinusWidth, inverseWidth;
        };

        // The factor and the nearest point are both taken from the incoming l and r before those
        // references are overwritten. Reordering these steps would feed already-reduced bins into
        // the centre computation.
        void extractBin (Bin& l, Bin& r, Bin& c, float weight, const WidthTerm& widthTerm) noexcept
        {
            const auto epsilon = widthTerm.factorFor (l, r);
            const auto nearest = nearestPointToOrigin (l, r);
            const auto scale = weight * epsilon;
            const Bin centre { scale * nearest.real(), scale * nearest.imag() };

            l = { l.real() - centre.real(), l.imag() - centre.imag() };
            r = { r.real() - centre.real(), r.imag() - centre.imag() };
            c = { centre.real() * sqrtTwo, centre.imag() * sqrtTwo };
        }
    } // namespace

    float prominenceGain (Bin left, Bin right, float referencePower, float prominencePower) noexcept
    {
        // The gain is scale-invariant, so the scaled copy's gain applies to the unscaled bins
        // unchanged.
        if (isHugeFiniteBin (left, right))
            return gainOf (left * hugeBinScale, right * hugeBinScale, referencePower, prominencePower);

        return gainOf (left, right, referencePower, prominencePower);
    }

    void applyProminenceReference (Bin* left, Bin* right, int count, float referencePower, float prominencePower) noexcept
    {
        // A count of zero or less leaves the arrays untouched.
        for (int k = 0; k < count; ++k)
        {
            const auto g = prominenceGain (left[k], right[k], referencePower, prominencePower);
            left[k] = { left[k].real() * g, left[k].imag() * g };
            right[k] = { right[k].real() * g, right[k].imag() * g };
        }
    }

    void extractCenterReference (Bin* left, Bin* right, Bin* centre, const float* bandWeights, int count, float widthFactor) noexcept
    {
        const WidthTerm widthTerm (widthFactor);

        for (int k = 0; k < count; ++k)
        {
            // Bins with an infinite or NaN component also take this direct path, unscaled.
            if (! isHugeFiniteBin (left[k], right[k]))
            {
                extractBin (left[k], right[k], centre[k], bandWeights[k], widthTerm);
                continue;
            }

            auto l = left[k] * hugeBinScale;
            auto r = right[k] * hugeBinScale;
            Bin c;
            extractBin (l, r, c, bandWeights[k], widthTerm);
            // The scaling and unscaling are by powers of two, so they change only the exponents.
            constexpr auto unscale = 1.0f / hugeBinScale;
            left[k] = l * unscale;
            right[k] = r * unscale;
            centre[k] = c * unscale;
        }
    }
} // namespace tk::vx::binkernels
