#pragma once

// The band-pass weights four or eight bins at a time, written once with the compiler's vector
// types and compiled for each instruction set: BandpassCurve.cpp (SSE2) and
// BandpassCurve_avx2.cpp (AVX2).
// Included only there; everything has internal linkage.

#include "engine/BandpassCurve.h"

#include <cstdint>

namespace tk::vx::quorvenda::bandpasscurve
{
namespace
{
    // Eight lanes where AVX registers hold them; compilers split wider vectors badly on SSE2.
#if defined(__AVX2__)
    constexpr size_t lanes = 8;
#else
    constexpr size_t lanes = 4;
#endif

    using Floats = float __attribute__ ((vector_size (lanes * sizeof (float))));
    using Ints = std::int32_t __attribute__ ((vector_size (lanes * sizeof (std::int32_t))));

    template <typename Vector, typename Value>
    [[gnu::always_inline]] inline Vector splatAs (Value x) noexcept
    {
        Vector v {};
        return v + x;
    }

    [[gnu::always_inline]] inline Floats splat (float x) noexcept { return splatAs<Floats> (x); }
    [[gnu::always_inline]] inline Ints splat (std::int32_t x) noexcept { return splatAs<Ints> (x); }

    [[gnu::always_inline]] inline Floats onlyWhere (Ints mask, Floats value) noexcept
    {
        return (Floats) ((Ints) value & mask);
    }

    [[gnu::always_inline]] inline Floats roundToWhole (Floats x) noexcept
    {
        // Adding 1.5 x 2^23 rounds to a whole number (for |x| < 2^22).
        return (x + splat (12582912.0f)) - splat (12582912.0f);
    }

    /** 10^e as 2^whole x 2^fraction, with e x log2(10) carried in two parts so that no more than
        float rounding is lost: log2(10) is split into a 12-bit head and a tail, and e likewise, so
        the product of the heads is exact. */
    struct PowerOfTwo
    {
        Floats whole, fraction;
    };

    [[gnu::always_inline]] inline PowerOfTwo log2OfPowerOfTen (Floats e) noexcept
    {
        constexpr float log2Of10Head = 3.3212890625f; // 3401 / 1024
        constexpr float log2Of10Tail = (float) (3.321928094887362 - 3.3212890625);
        constexpr float log2Of10 = 3.32192809f;

        // Beyond 10^±60 every weight is 0 or infinite already.
        e = (Floats) (((Ints) e & ~(e < splat (-60.0f))) | ((Ints) splat (-60.0f) & (e < splat (-60.0f))));
        e = (Floats) (((Ints) e & ~(e > splat (60.0f))) | ((Ints) splat (60.0f) & (e > splat (60.0f))));

        const auto eHead = (Floats) ((Ints) e & splat ((std::int32_t) 0xfffff000));
        const auto eTail = e - eHead;
        const auto head = eHead * log2Of10Head;
        const auto whole = roundToWhole (head);
        const auto tail = eHead * log2Of10Tail + eTail * log2Of10;
        return { whole, (head - whole) + tail };
    }

    // 2^f = 1 + f P(f) for f in [-1/2, 1/2], the fit of the bin kernels (relative error 2^-28.9).
    [[gnu::always_inline]] inline Floats exp2Fraction (Floats f) noexcept
    {
        const auto f2 = f * f;
        const auto p01 = splat (0.693147203f) + f * 0.240226479f;
        const auto p23 = splat (0.0555033247f) + f * 0.00961843738f;
        const auto p45 = splat (0.00133988754f) + f * 0.000153533551f;
        return splat (1.0f) + f * (p01 + f2 * (p23 + f2 * p45));
    }

    [[gnu::always_inline]] inline Floats weightsOf (const Corners& c, Floats f, Floats logF) noexcept
    {
        const Ints lowOn = (c.lowHz <= 20.0f) ? Ints {} : (f < c.lowHz);
        const Ints highOn = (c.highHz >= 20000.0f) ? Ints {} : (f > c.highHz);

        // Float exponents exactly as the per-bin formula forms them; 0 (a weight of 1) elsewhere.
        const auto low = log2OfPowerOfTen (onlyWhere (lowOn, (c.logLowHz - logF) * c.lowSlope * 0.05f));
        const auto high = log2OfPowerOfTen (onlyWhere (highOn, (logF - c.logHighHz) * c.highSlope * 0.05f));

        // The product of the two parts as one power of two: whole parts added exactly, fractions
        // brought back into [-1/2, 1/2].
        auto fraction = low.fraction + high.fraction;
        const auto carry = roundToWhole (fraction);
        fraction = fraction - carry;
        auto whole = __builtin_convertvector (low.whole + high.whole + carry, Ints);

        // 2^whole in two steps, each a normal float, so results below the normal range round once.
        whole = (Ints) (((Ints) whole & ~(whole < splat (-250))) | (splat (-250) & (whole < splat (-250))));
        whole = (Ints) (((Ints) whole & ~(whole > splat (250))) | (splat (250) & (whole > splat (250))));
        const auto firstStep = whole >> 1;
        const auto secondStep = whole - firstStep;
        const auto scale1 = (Floats) ((firstStep + 127) << 23);
        const auto scale2 = (Floats) ((secondStep + 127) << 23);
        return (exp2Fraction (fraction) * scale1) * scale2;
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
