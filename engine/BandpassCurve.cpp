// The band-pass weights, four bins at a time with the compiler's vector types: a powf per bin
// made a change of the band-pass cost more than the hop's transforms.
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

    Floats onlyWhere (Masks mask, Floats value) noexcept
    {
        return (Floats) ((Masks) value & mask);
    }

    Doubles selectDoubles (Longs mask, Doubles a, Doubles b) noexcept
    {
        return (Doubles) (((Longs) a & mask) | ((Longs) b & ~mask));
    }

    // 2^x for |x| up to 200 (beyond, the float result is 0 or infinite anyway): a whole power of
    // two times 2^f for f in [-1/2, 1/2], whose Taylor series to the 8th power is within 2^-32.
    Doubles exp2 (Doubles x) noexcept
    {
        constexpr Doubles lowest { -200.0, -200.0, -200.0, -200.0 }, highest { 200.0, 200.0, 200.0, 200.0 };
        x = selectDoubles (x < lowest, lowest, x);
        x = selectDoubles (x > highest, highest, x);

        // Adding 1.5 x 2^52 rounds to a whole number and leaves it in the low mantissa bits.
        constexpr double s = 6755399441055744.0;
        constexpr Doubles shifter { s, s, s, s };
        const auto shifted = x + shifter;
        const auto whole = shifted - shifter;
        const auto f = (x - whole) * 0.6931471805599453; // ln 2

        constexpr double c[] = { 1.0, 1.0, 1.0 / 2, 1.0 / 6, 1.0 / 24, 1.0 / 120, 1.0 / 720, 1.0 / 5040, 1.0 / 40320 };
        auto series = f * c[8] + c[7];
        for (int i = 6; i >= 0; --i)
            series = series * f + c[i];

        const auto exponent = (Longs) shifted - (Longs) shifter;
        const auto scale = (Doubles) ((exponent + 1023) << 52);
        return series * scale;
    }

    Floats weightsOf (const Corners& c, Floats f, Floats logF) noexcept
    {
        const Masks lowOn = (c.lowHz <= 20.0f) ? Masks {} : (f < c.lowHz);
        const Masks highOn = (c.highHz >= 20000.0f) ? Masks {} : (f > c.highHz);

        // Float exponents exactly as the per-bin formula forms them; 0 (a weight of 1) elsewhere.
        const auto lowExponent = onlyWhere (lowOn, (c.logLowHz - logF) * c.lowSlope * 0.05f);
        const auto highExponent = onlyWhere (highOn, (logF - c.logHighHz) * c.highSlope * 0.05f);

        const auto power = __builtin_convertvector (lowExponent, Doubles) * log2Of10
                         + __builtin_convertvector (highExponent, Doubles) * log2Of10;
        return __builtin_convertvector (exp2 (power), Floats);
    }

    Floats load (const float* source, size_t count) noexcept
    {
        Floats v {};
        for (size_t i = 0; i < count; ++i)
            v[i] = source[i];
        return v;
    }
} // namespace

void computeWeights (const Corners& corners, const float* binHz, const float* binLog2Hz, float* weights, size_t count) noexcept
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
} // namespace tk::vx::quorvenda::bandpasscurve
