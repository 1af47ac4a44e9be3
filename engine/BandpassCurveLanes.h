#pragma once

// The band-pass weights four bins at a time, written once with the compiler's vector types and
// compiled for each instruction set: BandpassCurve.cpp (SSE2) and BandpassCurve_avx2.cpp (AVX2).
// Included only there; everything has internal linkage.

#include "engine/BandpassCurve.h"

#include <cstdint>

namespace tk::vx::quorvenda::bandpasscurve
{
namespace
{
    using Floats = float __attribute__ ((vector_size (16)));
    using Masks = std::int32_t __attribute__ ((vector_size (16)));
    using Doubles = double __attribute__ ((vector_size (32)));
    using Longs = std::int64_t __attribute__ ((vector_size (32)));

    constexpr size_t lanes = 4;
    constexpr double log2Of10 = 3.321928094887362;

    [[gnu::always_inline]] inline Floats onlyWhere (Masks mask, Floats value) noexcept
    {
        return (Floats) ((Masks) value & mask);
    }

    [[gnu::always_inline]] inline Floats clampExponent (Floats e) noexcept
    {
        // 10^±60 is far outside a float, so clamping changes no weight; it keeps the power of two
        // below whole within what a double can scale by.
        constexpr Floats lowest { -60.0f, -60.0f, -60.0f, -60.0f }, highest { 60.0f, 60.0f, 60.0f, 60.0f };
        const Masks below = e < lowest, above = e > highest;
        e = (Floats) (((Masks) e & ~below) | ((Masks) lowest & below));
        return (Floats) (((Masks) e & ~above) | ((Masks) highest & above));
    }

    // 2^x for |x| < 400: a whole power of two times 2^f for f in [-1/2, 1/2], 2^f = 1 + f P(f)
    // with the fit of the bin kernels (relative error 2^-28.9), here in double precision.
    [[gnu::always_inline]] inline Doubles exp2 (Doubles x) noexcept
    {
        // Adding 1.5 x 2^52 rounds to a whole number and leaves it in the low mantissa bits.
        constexpr double s = 6755399441055744.0;
        constexpr Doubles shifter { s, s, s, s };
        const auto shifted = x + shifter;
        const auto whole = shifted - shifter;
        const auto f = x - whole;

        const auto f2 = f * f;
        const auto p01 = 0.693147203 + f * 0.240226479;
        const auto p23 = 0.0555033247 + f * 0.00961843738;
        const auto p45 = 0.00133988754 + f * 0.000153533551;
        const auto series = 1.0 + f * (p01 + f2 * (p23 + f2 * p45));

        const auto exponent = (Longs) shifted - (Longs) shifter;
        const auto scale = (Doubles) ((exponent + 1023) << 52);
        return series * scale;
    }

    [[gnu::always_inline]] inline Floats weightsOf (const Corners& c, Floats f, Floats logF) noexcept
    {
        const Masks lowOn = (c.lowHz <= 20.0f) ? Masks {} : (f < c.lowHz);
        const Masks highOn = (c.highHz >= 20000.0f) ? Masks {} : (f > c.highHz);

        // Float exponents exactly as the per-bin formula forms them; 0 (a weight of 1) elsewhere.
        const auto lowExponent = clampExponent (onlyWhere (lowOn, (c.logLowHz - logF) * c.lowSlope * 0.05f));
        const auto highExponent = clampExponent (onlyWhere (highOn, (logF - c.logHighHz) * c.highSlope * 0.05f));

        // The sum of two floats is exact in double precision.
        const auto power = (__builtin_convertvector (lowExponent, Doubles) + __builtin_convertvector (highExponent, Doubles)) * log2Of10;
        return __builtin_convertvector (exp2 (power), Floats);
    }

    [[gnu::always_inline]] inline Floats load (const float* source, size_t count) noexcept
    {
        Floats v {};
        for (size_t i = 0; i < count; ++i)
            v[i] = source[i];
        return v;
    }

    [[gnu::always_inline]] inline void computeWeightsWithLanes (const Corners& corners, const float* binHz, const float* binLog2Hz, float* weights, size_t count) noexcept
    {
        size_t k = 1;

        for (; k + lanes <= count; k += lanes)
        {
            const auto w = weightsOf (corners, load (binHz + k, lanes), load (binLog2Hz + k, lanes));
            for (size_t i = 0; i < lanes; ++i)
                weights[k + i] = w[i];
        }

        if (k < count)
        {
            // The last bins, padded with the top bin's frequency.
            const auto rest = count - k;
            auto f = load (binHz + k, rest), logF = load (binLog2Hz + k, rest);
            for (size_t i = rest; i < lanes; ++i)
            {
                f[i] = binHz[count - 1];
                logF[i] = binLog2Hz[count - 1];
            }

            const auto w = weightsOf (corners, f, logF);
            for (size_t i = 0; i < rest; ++i)
                weights[k + i] = w[i];
        }
    }
} // namespace
} // namespace tk::vx::quorvenda::bandpasscurve
