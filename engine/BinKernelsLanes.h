#pragma once

// The vector form of the per-bin formulas, written once over a lane type `Ops` (SSE2 or AVX2).
// Included only by BinKernelsSse2.cpp and BinKernels_avx2.cpp; everything here has internal
// linkage so the two instruction sets never share a compiled function.
//
// Differences from the scalar formulas, all within float rounding:
// - A group with a bin whose largest component lies outside [2^-50, 2^50] is first scaled by
//   powers of two that bring each bin's largest component into [1, 4): squares and R - L can
//   then neither underflow nor overflow, and the formulas do not notice the scaling (the gain
//   and the width factor are scale-invariant, the centre is homogeneous). Only the test for an
//   empty bin uses the unscaled |.|², as the formulas do.
// - The phase difference is the argument of R × conj(L) (one atan2 in place of two and a fmod);
//   an exact opposite phase then gives |phi| = pi and a gain of exactly 1.
// - The nearest point of the segment uses t = -(L . D) / |D|² in place of the unit vector D / |D|.
// - The level ratio T(f) / T(e) drops the factors h² + 1 and max(a, d) that cancel, which
//   leaves one division.
// - powf(x, y) is exp2(y × log2(x)), and hypotf is the square root of the sum of squares;
//   atan2, log2 and exp2 are polynomial fits of their own, inlined (a call per function and
//   group would cost more than the polynomial).
// - Bins with an infinite or NaN component go through the scalar formulas, a whole group at once
//   (so does a group of huge bins whose sum overflows; the formulas handle those too).

#include "engine/BinKernels.h"
#include "engine/BinKernelsMath.h"

namespace tk::vx::binkernels
{
    namespace
    {
        constexpr float laneSqrtTwo = 1.4142135f;

        template <typename Ops>
        struct Group
        {
            using F = typename Ops::F;

            F lRe, lIm, rRe, rIm;       // as loaded
            F slRe, slIm, srRe, srIm;   // the same, or scaled by a power of two (see load)
            F inverseScale;
        };

        enum class GroupKind
        {
            nonFinite, // an infinite or NaN component (or a sum that overflows): use the formulas
            plain,     // every bin's largest component is 0 or in [2^-50, 2^50]: no scaling needed
            scaled     // scaled so that each bin's largest component lies in [1, 4)
        };

        template <typename Ops>
        [[gnu::always_inline]] inline GroupKind load (Group<Ops>& g, const float* left, const float* right) noexcept
        {
            Ops::loadBins (left, g.lRe, g.lIm);
            Ops::loadBins (right, g.rRe, g.rIm);

            if (! Ops::allFinite (Ops::add (Ops::add (g.lRe, g.lIm), Ops::add (g.rRe, g.rIm))))
                return GroupKind::nonFinite;

            const auto largest = Ops::max (Ops::max (Ops::abs (g.lRe), Ops::abs (g.lIm)),
                                           Ops::max (Ops::abs (g.rRe), Ops::abs (g.rIm)));
            const auto outside = Ops::bitAndNot (Ops::equal (largest, Ops::set1 (0.0f)),
                                                 Ops::bitOr (Ops::lessThan (largest, Ops::set1 (0x1p-50f)),
                                                             Ops::greaterThan (largest, Ops::set1 (0x1p50f))));
            if (! Ops::any (outside))
            {
                g.slRe = g.lRe;
                g.slIm = g.lIm;
                g.srRe = g.rRe;
                g.srIm = g.rIm;
                return GroupKind::plain;
            }

            typename Ops::F scaleUp;
            Ops::powerOfTwoScales (largest, scaleUp, g.inverseScale);
            g.slRe = Ops::mul (g.lRe, scaleUp);
            g.slIm = Ops::mul (g.lIm, scaleUp);
            g.srRe = Ops::mul (g.rRe, scaleUp);
            g.srIm = Ops::mul (g.rIm, scaleUp);
            return GroupKind::scaled;
        }

        template <typename Ops>
        [[gnu::always_inline]] inline typename Ops::F squaredMagnitude (typename Ops::F re, typename Ops::F im) noexcept
        {
            return Ops::add (Ops::mul (re, re), Ops::mul (im, im));
        }

        template <typename Ops>
        struct ProminenceConstants
        {
            typename Ops::F e, oneMinusE, f, oneMinusF;
        };

        template <typename Ops, bool scaled>
        [[gnu::always_inline]] inline void prominenceOfGroup (const Group<Ops>& g, float* left, float* right,
                                                              const ProminenceConstants<Ops>& k) noexcept
        {
            const auto zero = Ops::set1 (0.0f);
            const auto one = Ops::set1 (1.0f);
            const auto a = squaredMagnitude<Ops> (g.slRe, g.slIm);
            const auto d = squaredMagnitude<Ops> (g.srRe, g.srIm);
            const auto empty = scaled ? Ops::bitOr (Ops::equal (squaredMagnitude<Ops> (g.lRe, g.lIm), zero),
                                                    Ops::equal (squaredMagnitude<Ops> (g.rRe, g.rIm), zero))
                                      : Ops::bitOr (Ops::equal (a, zero), Ops::equal (d, zero));
            // T(f) / T(e) with T(q) = (h² + 1) q / ((1 - q) h + q) and h = min (a, d) / max (a, d):
            // the factor h² + 1 cancels, and so does max (a, d) once both terms are multiplied by it.
            const auto lower = Ops::min (a, d);
            const auto upper = Ops::max (a, d);
            const auto ratio = Ops::div (Ops::mul (k.f, Ops::mulAdd (k.oneMinusE, lower, Ops::mul (k.e, upper))),
                                         Ops::mul (k.e, Ops::mulAdd (k.oneMinusF, lower, Ops::mul (k.f, upper))));

            // R × conj(L); without FMA so that R = -L gives an imaginary part of exactly 0.
            const auto re = Ops::add (Ops::mul (g.srRe, g.slRe), Ops::mul (g.srIm, g.slIm));
            const auto im = Ops::sub (Ops::mul (g.srIm, g.slRe), Ops::mul (g.srRe, g.slIm));
            const auto exponent = Ops::mul (phaseCloseness<Ops> (im, re), Ops::set1 (0.5f));

            const auto gain = Ops::select (empty, one, power<Ops> (ratio, exponent));
            Ops::storeBins (left, Ops::mul (g.lRe, gain), Ops::mul (g.lIm, gain));
            Ops::storeBins (right, Ops::mul (g.rRe, gain), Ops::mul (g.rIm, gain));
        }

        template <typename Ops>
        [[gnu::always_inline]] inline void prominenceGroup (float* left, float* right, const ProminenceConstants<Ops>& k,
                                                            float referencePower, float prominencePower) noexcept
        {
            Group<Ops> g;

            switch (load (g, left, right))
            {
                case GroupKind::plain: return prominenceOfGroup<Ops, false> (g, left, right, k);
                case GroupKind::scaled: return prominenceOfGroup<Ops, true> (g, left, right, k);
                case GroupKind::nonFinite: break;
            }

            applyProminenceReference (reinterpret_cast<std::complex<float>*> (left),
                                      reinterpret_cast<std::complex<float>*> (right),
                                      Ops::width, referencePower, prominencePower);
        }

        template <typename Ops>
        struct WidthConstants
        {
            WidthConstants (float w) noexcept
                : width (Ops::set1 (w)), oneMinusWidth (Ops::set1 (1.0f - w)),
                  inverseWidth (Ops::set1 (w == 0.0f ? 0.0f : 1.0f / w)),
                  defaultFactor (Ops::set1 (w == 0.0f ? 0.0f : 1.0f)), widthFactor (w)
            {
            }

            typename Ops::F width, oneMinusWidth, inverseWidth, defaultFactor;
            float widthFactor;
        };

        template <typename Ops>
        [[gnu::always_inline]] inline typename Ops::F widthFactorOf (const Group<Ops>& g, const WidthConstants<Ops>& k) noexcept
        {
            const auto zero = Ops::set1 (0.0f);
            const auto one = Ops::set1 (1.0f);

            const auto magnitudeL = Ops::sqrt (Ops::mulAdd (g.slRe, g.slRe, Ops::mul (g.slIm, g.slIm)));
            const auto magnitudeR = Ops::sqrt (Ops::mulAdd (g.srRe, g.srRe, Ops::mul (g.srIm, g.srIm)));
            const auto sum = Ops::add (magnitudeL, magnitudeR);
            const auto level = Ops::select (Ops::equal (sum, zero), zero,
                                            Ops::div (Ops::sub (magnitudeL, magnitudeR), sum));

            // L × conj(R)
            const auto re = Ops::add (Ops::mul (g.slRe, g.srRe), Ops::mul (g.slIm, g.srIm));
            const auto im = Ops::sub (Ops::mul (g.slIm, g.srRe), Ops::mul (g.slRe, g.srIm));
            const auto s = Ops::mul (phaseCloseness<Ops> (im, re), Ops::sub (one, Ops::abs (level)));

            return Ops::mulAdd (power<Ops> (s, k.inverseWidth), k.oneMinusWidth, k.width);
        }

        template <typename Ops, bool withWidthTerm, bool scaled>
        [[gnu::always_inline]] inline void centreOfGroup (const Group<Ops>& g, float* left, float* right, float* centre,
                                                          const float* bandWeights, const WidthConstants<Ops>& k) noexcept
        {
            const auto zero = Ops::set1 (0.0f);
            const auto epsilon = withWidthTerm ? widthFactorOf (g, k) : k.defaultFactor;

            // Nearest point of the segment from L to R to the origin, on the scaled bins: with
            // D = R - L it is L + t D for t = -(L . D) / |D|², clamped to the ends.
            const auto dRe = Ops::sub (g.srRe, g.slRe);
            const auto dIm = Ops::sub (g.srIm, g.slIm);
            const auto dd = Ops::mulAdd (dRe, dRe, Ops::mul (dIm, dIm));
            const auto minusLd = Ops::sub (zero, Ops::mulAdd (g.slRe, dRe, Ops::mul (g.slIm, dIm)));
            const auto t = Ops::div (minusLd, dd);

            auto nearestRe = Ops::mulAdd (t, dRe, g.slRe);
            auto nearestIm = Ops::mulAdd (t, dIm, g.slIm);
            const auto atRight = Ops::greaterOrEqual (minusLd, dd);
            nearestRe = Ops::select (atRight, g.srRe, nearestRe);
            nearestIm = Ops::select (atRight, g.srIm, nearestIm);
            const auto atLeft = Ops::bitOr (Ops::greaterOrEqual (zero, minusLd), Ops::equal (dd, zero));
            nearestRe = Ops::select (atLeft, g.slRe, nearestRe);
            nearestIm = Ops::select (atLeft, g.slIm, nearestIm);

            // Still scaled, so that a centre beyond the float range cannot turn L - C into infinity.
            const auto weight = Ops::mul (Ops::loadWeights (bandWeights), epsilon);
            const auto cRe = Ops::mul (weight, nearestRe);
            const auto cIm = Ops::mul (weight, nearestIm);
            const auto unscale = [&g] (typename Ops::F x) { return scaled ? Ops::mul (x, g.inverseScale) : x; };

            Ops::storeBins (left, unscale (Ops::sub (g.slRe, cRe)), unscale (Ops::sub (g.slIm, cIm)));
            Ops::storeBins (right, unscale (Ops::sub (g.srRe, cRe)), unscale (Ops::sub (g.srIm, cIm)));
            const auto sqrtTwo = Ops::set1 (laneSqrtTwo);
            Ops::storeBins (centre, unscale (Ops::mul (cRe, sqrtTwo)), unscale (Ops::mul (cIm, sqrtTwo)));
        }

        template <typename Ops, bool withWidthTerm>
        [[gnu::always_inline]] inline void centreGroup (float* left, float* right, float* centre, const float* bandWeights,
                                                        const WidthConstants<Ops>& k) noexcept
        {
            Group<Ops> g;

            switch (load (g, left, right))
            {
                case GroupKind::plain: return centreOfGroup<Ops, withWidthTerm, false> (g, left, right, centre, bandWeights, k);
                case GroupKind::scaled: return centreOfGroup<Ops, withWidthTerm, true> (g, left, right, centre, bandWeights, k);
                case GroupKind::nonFinite: break;
            }

            extractCenterReference (reinterpret_cast<std::complex<float>*> (left),
                                    reinterpret_cast<std::complex<float>*> (right),
                                    reinterpret_cast<std::complex<float>*> (centre),
                                    bandWeights, Ops::width, k.widthFactor);
        }

        // The last count % width bins go through a zero-padded copy so they take the same path.
        template <int width>
        struct PaddedGroup
        {
            PaddedGroup (const float* l, const float* r, const float* w, int bins) noexcept : count (bins)
            {
                for (int i = 0; i < 2 * count; ++i)
                {
                    left[i] = l[i];
                    right[i] = r[i];
                }
                for (int i = 0; i < count && w != nullptr; ++i)
                    weights[i] = w[i];
            }

            void copyBack (float* l, float* r, float* c) const noexcept
            {
                for (int i = 0; i < 2 * count; ++i)
                {
                    l[i] = left[i];
                    r[i] = right[i];
                    if (c != nullptr)
                        c[i] = centre[i];
                }
            }

            int count;
            float left[2 * width] = {}, right[2 * width] = {}, centre[2 * width] = {}, weights[width] = {};
        };

        template <typename Ops>
        void applyProminenceLanes (std::complex<float>* leftBins, std::complex<float>* rightBins, int count,
                                   float referencePower, float prominencePower) noexcept
        {
            const ProminenceConstants<Ops> k { Ops::set1 (referencePower), Ops::set1 (1.0f - referencePower),
                                               Ops::set1 (prominencePower), Ops::set1 (1.0f - prominencePower) };
            auto* left = reinterpret_cast<float*> (leftBins);
            auto* right = reinterpret_cast<float*> (rightBins);

            int first = 0;
            for (; first + Ops::width <= count; first += Ops::width)
                prominenceGroup<Ops> (left + 2 * first, right + 2 * first, k, referencePower, prominencePower);

            if (first < count)
            {
                PaddedGroup<Ops::width> padded (left + 2 * first, right + 2 * first, nullptr, count - first);
                prominenceGroup<Ops> (padded.left, padded.right, k, referencePower, prominencePower);
                padded.copyBack (left + 2 * first, right + 2 * first, nullptr);
            }
        }

        template <typename Ops, bool withWidthTerm>
        void extractCenterLanes (float* left, float* right, float* centre, const float* bandWeights,
                                 int count, const WidthConstants<Ops>& k) noexcept
        {
            int first = 0;
            for (; first + Ops::width <= count; first += Ops::width)
                centreGroup<Ops, withWidthTerm> (left + 2 * first, right + 2 * first, centre + 2 * first, bandWeights + first, k);

            if (first < count)
            {
                PaddedGroup<Ops::width> padded (left + 2 * first, right + 2 * first, bandWeights + first, count - first);
                centreGroup<Ops, withWidthTerm> (padded.left, padded.right, padded.centre, padded.weights, k);
                padded.copyBack (left + 2 * first, right + 2 * first, centre + 2 * first);
            }
        }

        template <typename Ops>
        void extractCenterLanes (std::complex<float>* left, std::complex<float>* right, std::complex<float>* centre,
                                 const float* bandWeights, int count, float widthFactor) noexcept
        {
            const WidthConstants<Ops> k (widthFactor);
            auto* l = reinterpret_cast<float*> (left);
            auto* r = reinterpret_cast<float*> (right);
            auto* c = reinterpret_cast<float*> (centre);

            if (widthFactor == 0.0f || widthFactor == 1.0f)
                extractCenterLanes<Ops, false> (l, r, c, bandWeights, count, k);
            else
                extractCenterLanes<Ops, true> (l, r, c, bandWeights, count, k);
        }
    } // namespace
} // namespace tk::vx::binkernels
