#pragma once

// Elementary functions on float lanes for the per-bin kernels: |atan2|, log2, exp2 and powf as
// polynomial fits, inlined (a library call per function and vector group costs more than the
// polynomial). Included only by BinKernelsLanes.h; everything has internal linkage.

#include <cstddef>

namespace tk::vx::binkernels
{
    namespace
    {
        constexpr float lanePi = 3.1415927f;
        constexpr float laneInversePi = 1.0f / lanePi; // pi × (1 / pi) rounds to exactly 1

        // c[0] + c[1] x + ... by Estrin's scheme: the dependency chain is three multiply-adds deep
        // instead of n - 1, and chains of dependent operations are what limits these kernels.
        template <typename Ops, size_t n>
        [[gnu::always_inline]] inline typename Ops::F polynomial (typename Ops::F x, const float (&c)[n]) noexcept
        {
            static_assert (n == 6 || n == 8);
            const auto pair = [&] (size_t i) { return Ops::mulAdd (Ops::set1 (c[i + 1]), x, Ops::set1 (c[i])); };
            const auto x2 = Ops::mul (x, x);
            const auto x4 = Ops::mul (x2, x2);
            const auto low = Ops::mulAdd (x2, pair (2), pair (0));

            if constexpr (n == 8)
                return Ops::mulAdd (x4, Ops::mulAdd (x2, pair (6), pair (4)), low);
            else
                return Ops::mulAdd (x4, pair (4), low);
        }

        // |atan2 (y, x)| in [0, pi], 0 when both are 0; within 2 ulp. The fit is
        // atan (q) = q + q³ P(q²) on [0, 1] (relative error 2^-25.8).
        template <typename Ops>
        [[gnu::always_inline]] inline typename Ops::F phaseMagnitude (typename Ops::F y, typename Ops::F x) noexcept
        {
            static constexpr float atanFit[] = { -0.333331527f, 0.199937726f, -0.142110533f, 0.106659958f,
                                                 -0.0755219331f, 0.0432115878f, -0.0163677448f, 0.00292064267f };
            const auto zero = Ops::set1 (0.0f);
            const auto ax = Ops::abs (x);
            const auto ay = Ops::abs (y);
            const auto larger = Ops::max (ax, ay);
            const auto q = Ops::select (Ops::equal (larger, zero), zero, Ops::div (Ops::min (ax, ay), larger));
            const auto qq = Ops::mul (q, q);
            auto angle = Ops::mulAdd (Ops::mul (q, qq), polynomial<Ops> (qq, atanFit), q);
            angle = Ops::select (Ops::greaterThan (ay, ax), Ops::sub (Ops::set1 (lanePi * 0.5f), angle), angle);
            return Ops::select (Ops::lessThan (x, zero), Ops::sub (Ops::set1 (lanePi), angle), angle);
        }

        // log2 of a positive normal x, within 1 ulp (2^-23 absolute below 1): ln (1 + f) =
        // f - f²/2 + f³ P(f) for the mantissa 1 + f in [sqrt(1/2), sqrt(2)) (relative error
        // 2^-27.4), plus the exponent.
        template <typename Ops>
        [[gnu::always_inline]] inline typename Ops::F log2Positive (typename Ops::F x) noexcept
        {
            static constexpr float log1pFit[] = { 0.333333317f, -0.250008211f, 0.200012271f, -0.166233552f,
                                                  0.142017507f, -0.131601972f, 0.127616405f, -0.0763453771f };
            auto mantissa = Ops::mantissaOf (x);
            auto exponent = Ops::exponentOf (x);
            const auto aboveRoot = Ops::greaterThan (mantissa, Ops::set1 (1.41421356f));
            mantissa = Ops::select (aboveRoot, Ops::mul (mantissa, Ops::set1 (0.5f)), mantissa);
            exponent = Ops::select (aboveRoot, Ops::add (exponent, Ops::set1 (1.0f)), exponent);

            const auto f = Ops::sub (mantissa, Ops::set1 (1.0f));
            const auto ff = Ops::mul (f, f);
            const auto tail = Ops::mulAdd (Ops::mul (f, polynomial<Ops> (f, log1pFit)), ff, Ops::mul (ff, Ops::set1 (-0.5f)));
            return Ops::mulAdd (Ops::add (f, tail), Ops::set1 (1.44269504f), exponent);
        }

        // 2^t within 2 ulp: 2^f = 1 + f P(f) for the fraction f in [-1/2, 1/2] (relative error
        // 2^-28.9) times 2^n; results below 2^-126 are 0, and 2^0 is exactly 1.
        template <typename Ops>
        [[gnu::always_inline]] inline typename Ops::F exp2 (typename Ops::F t) noexcept
        {
            static constexpr float exp2Fit[] = { 0.693147203f, 0.240226479f, 0.0555033247f,
                                                 0.00961843738f, 0.00133988754f, 0.000153533551f };
            const auto clamped = Ops::min (Ops::max (t, Ops::set1 (-127.0f)), Ops::set1 (127.0f));
            const auto whole = Ops::roundToInteger (clamped);
            const auto f = Ops::sub (clamped, whole);
            const auto fraction = Ops::mulAdd (f, polynomial<Ops> (f, exp2Fit), Ops::set1 (1.0f));
            return Ops::mul (fraction, Ops::powerOfTwo (whole)); // 2^-127 comes out as 0
        }

        // powf (x, y) for x >= 0 and y >= 0 as exp2 (y log2 x); x = 1 gives exactly 1, x = 0 gives 0.
        template <typename Ops>
        [[gnu::always_inline]] inline typename Ops::F power (typename Ops::F x, typename Ops::F y) noexcept
        {
            const auto zero = Ops::set1 (0.0f);
            const auto one = Ops::set1 (1.0f);
            const auto result = exp2<Ops> (Ops::mul (y, log2Positive<Ops> (x)));
            return Ops::select (Ops::equal (x, one), one, Ops::select (Ops::equal (x, zero), zero, result));
        }

        // 1 - |phase / pi| for the argument of re + i im.
        template <typename Ops>
        [[gnu::always_inline]] inline typename Ops::F phaseCloseness (typename Ops::F im, typename Ops::F re) noexcept
        {
            const auto phase = phaseMagnitude<Ops> (im, re);
            return Ops::sub (Ops::set1 (1.0f), Ops::mul (phase, Ops::set1 (laneInversePi)));
        }
    } // namespace
} // namespace tk::vx::binkernels
