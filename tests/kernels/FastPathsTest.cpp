// The vector code paths against the scalar formulas, on random and edge spectra.
#include "engine/BinKernels.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
    using Bin = std::complex<float>;
    using Spectrum = std::vector<Bin>;
    namespace bk = tk::vx::binkernels;

    // Both the formula and each fast path get this same reference power; the exact-case test also
    // passes it as the prominence power, where the bins must come back unchanged.
    constexpr float referencePower = 0.49999997f;
    // Prominence powers g² of the settings -9, -6, -3, 3, 6 and 9 dB.
    const float prominencePowers[] = { 0.06289646f, 0.12499999f, 0.25f, 1.0f, 1.9999999f, 3.9718731f };
    // Width factors of the widths 0 (skipped term), -100, -50, 50, 100, then 0 (no centre) and
    // 0.05, below what the width parameter gives, where powf (s, 1 / w) underflows.
    const float widthFactors[] = { 1.0f, 0.375f, 0.6875f, 3.7350814f, 9.5136614f, 0.0f, 0.05f };

    // The stated accuracy of the fast paths.
    constexpr double gainBound = 0x1p-20;   // relative, on every bin's gain
    constexpr double centreBound = 0x1p-19; // times max(|L|, |R|) × max(w, 1 / w), on every output

    // Taken in double so that bins near FLT_MAX do not overflow: the magnitude of (FLT_MAX,
    // -FLT_MAX) is about 1.41 × FLT_MAX, which no float can hold.
    double magnitude (Bin x) { return std::abs (std::complex<double> (x)); }
    double distance (Bin x, Bin y) { return std::abs (std::complex<double> (x) - std::complex<double> (y)); }

    // The public entry points, tested as one more path beside the explicit SSE2 and AVX2 ones.
    const bk::CodePath entryPoints { "entry points", bk::applyProminence, bk::extractCenter };

    // SSE2 and the entry points are always tested; AVX2 only when avx2CodePath returns a path.
    std::vector<const bk::CodePath*> pathsOnThisMachine()
    {
        std::vector<const bk::CodePath*> paths { &bk::sse2CodePath(), &entryPoints };
        if (const auto* avx2 = bk::avx2CodePath())
            paths.push_back (avx2);
        return paths;
    }

    enum class Family
    {
        independent,   // each channel at its own level anywhere in [2^-60, 2^62]
        sameLevel,     // both channels within 4 octaves of a common level
        nearMono,      // R = L with slight level and phase differences
        nearOpposite,  // R close to -L at any level ratio
        oneSided,      // one channel 10 to 40 octaves below the other
        huge,          // levels from 2^62 up to the largest float
        sparse         // zero bins, zero components and exact copies mixed in
    };

    // Weights are read only by extractCenter, one per bin; applyProminence takes none.
    struct SpectrumPair
    {
        Spectrum left, right;
        std::vector<float> weights;
    };

    // Deterministic for a given seed, so a failure repeats. level draws 2^u with u uniform between
    // the two octaves: level (-4, 4) gives a factor from 1/16 to 16. polar gives magnitude m a
    // uniformly random phase.
    SpectrumPair makeSpectra (Family family, int count, unsigned seed)
    {
        std::mt19937 rng (seed);
        std::uniform_real_distribution<double> unit (0.0, 1.0);
        const auto level = [&] (double lowOctave, double highOctave) { return std::exp2 (lowOctave + (highOctave - lowOctave) * unit (rng)); };
        const auto polar = [&] (double m) { return Bin (std::polar (m, 2.0 * M_PI * unit (rng))); };
        // Uniform within ±width / 2, for small perturbations.
        const auto tiny = [&] (double width) { return width * (unit (rng) - 0.5); };

        SpectrumPair s;
        for (int k = 0; k < count; ++k)
        {
            Bin l, r;
            switch (family)
            {
                case Family::independent: l = polar (level (-60, 62)); r = polar (level (-60, 62)); break;
                case Family::sameLevel:
                {
                    const auto common = level (-56, 58);
                    l = polar (common * level (-4, 4));
                    r = polar (common * level (-4, 4));
                    break;
                }
                case Family::nearMono:
                    l = polar (level (-40, 40));
                    // R's magnitude is within 0.05% of L's and its phase within 0.0005 radians.
                    r = l * Bin (std::polar (1.0 + tiny (1e-3), tiny (1e-3)));
                    break;
                case Family::nearOpposite:
                    l = polar (level (-40, 40));
                    // The ratio's magnitude is 1/8 to 8, and its phase stays within 5e-6 radians
                    // of exact opposition.
                    r = -l * Bin (std::polar (level (-3, 3), tiny (1e-5)));
                    break;
                case Family::oneSided:
                    l = polar (level (-20, 20));
                    // The quiet channel sits 2^-40 to 2^-10 below the loud one; swapping on odd
                    // bins puts the quiet one on each side in turn.
                    r = l * Bin (std::polar (level (-40, -10), 2.0 * M_PI * unit (rng)));
                    if (k % 2 != 0)
                        std::swap (l, r);
                    break;
                case Family::huge:
                {
                    // The common level reaches 2^127 and each channel is scaled by at most 1, so
                    // magnitudes stay below FLT_MAX, about 2^128.
                    const auto common = level (62, 127);
                    l = polar (common * level (-4, 0));
                    r = polar (common * level (-4, 0));
                    break;
                }
                case Family::sparse:
                {
                    l = polar (level (-10, 10));
                    r = polar (level (-10, 10));
                    // Cycles through six patterns: left zero, right zero, both zero, real and
                    // exactly opposite, exact copy, right purely imaginary.
                    switch (k % 6)
                    {
                        case 0: l = 0.0f; break;
                        case 1: r = 0.0f; break;
                        case 2: l = r = 0.0f; break;
                        case 3: l = { l.real(), 0.0f }; r = { -l.real(), 0.0f }; break;
                        case 4: r = l; break;
                        default: r = { 0.0f, r.imag() }; break;
                    }
                    break;
                }
            }
            s.left.push_back (l);
            s.right.push_back (r);
            // Every fifth bin has weight exactly 1; the others are uniform in [0, 1).
            s.weights.push_back (k % 5 == 0 ? 1.0f : static_cast<float> (unit (rng)));
        }
        return s;
    }

    const Family allFamilies[] = { Family::independent, Family::sameLevel, Family::nearMono, Family::nearOpposite,
                                   Family::oneSided, Family::huge, Family::sparse };

    ::testing::AssertionResult withinBound (const char* what, size_t bin, Bin expected, Bin actual, double bound)
    {
        // Exact equality is checked first because two equal infinities have a NaN distance, which
        // no bound accepts, and a bound of 0 needs an exact match anyway.
        if (expected == actual || distance (expected, actual) <= bound)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << " of bin " << bin << ": expected (" << expected.real() << ", " << expected.imag()
                                             << "), got (" << actual.real() << ", " << actual.imag() << "), bound " << bound;
    }

    // slack: an absolute allowance for results that underflow (flushed or denormal) in either.
    ::testing::AssertionResult prominenceAgrees (const bk::CodePath& path, const SpectrumPair& in, float power, double slack = 0.0)
    {
        // Both functions work in place, so each gets its own copies of the inputs.
        auto refL = in.left, refR = in.right, fastL = in.left, fastR = in.right;
        const int count = static_cast<int> (in.left.size());
        bk::applyProminenceReference (refL.data(), refR.data(), count, referencePower, power);
        path.applyProminence (fastL.data(), fastR.data(), count, referencePower, power);

        for (size_t k = 0; k < in.left.size(); ++k)
        {
            // The bound follows the reference bin's magnitude: a bin of magnitude 1 may be off by
            // 2^-20, about 9.5e-7.
            if (auto r = withinBound ("left", k, refL[k], fastL[k], gainBound * magnitude (refL[k]) + slack); ! r)
                return r;
            if (auto r = withinBound ("right", k, refR[k], fastR[k], gainBound * magnitude (refR[k]) + slack); ! r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult centreAgrees (const bk::CodePath& path, const SpectrumPair& in, float width, double slack = 0.0)
    {
        auto refL = in.left, refR = in.right, fastL = in.left, fastR = in.right;
        const int count = static_cast<int> (in.left.size());
        // The fast centre starts as (7, 7), so a bin the path fails to write shows up as a
        // mismatch against the zeroed reference.
        Spectrum refC (in.left.size()), fastC (in.left.size(), Bin (7.0f, 7.0f));
        // A width of 0 counts as 1. Otherwise the larger of w and 1/w: 0.375 gives about 2.67 and
        // 0.05 gives 20.
        const double widthAmplification = width == 0.0f ? 1.0 : std::max (width, 1.0f / width);
        bk::extractCenterReference (refL.data(), refR.data(), refC.data(), in.weights.data(), count, width);
        path.extractCenter (fastL.data(), fastR.data(), fastC.data(), in.weights.data(), count, width);

        for (size_t k = 0; k < in.left.size(); ++k)
        {
            // Scaled by the larger input magnitude, not the output's, so bins whose centre cancels
            // to near zero still have a usable bound.
            const auto bound = centreBound * widthAmplification * std::max (magnitude (in.left[k]), magnitude (in.right[k])) + slack;
            if (auto r = withinBound ("left", k, refL[k], fastL[k], bound); ! r)
                return r;
            if (auto r = withinBound ("right", k, refR[k], fastR[k], bound); ! r)
                return r;
            if (auto r = withinBound ("centre", k, refC[k], fastC[k], bound); ! r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }

    class FastPaths : public ::testing::TestWithParam<const bk::CodePath*>
    {
    protected:
        // Bound once per test object from the parameter, which gtest sets before constructing it.
        const bk::CodePath& path = *GetParam();
    };

    TEST_P (FastPaths, ProminenceAgreesWithFormulasOnRandomSpectra)
    {
        // 4099 bins is odd, so no power-of-two vector group fits it exactly and every path also
        // handles a leftover part. The seed differs per family.
        for (const auto family : allFamilies)
            for (const auto power : prominencePowers)
                EXPECT_TRUE (prominenceAgrees (path, makeSpectra (family, 4099, 11u + static_cast<unsigned> (family)), power))
                    << "family " << static_cast<int> (family) << ", power " << power;
    }

    TEST_P (FastPaths, CentreAgreesWithFormulasOnRandomSpectra)
    {
        // The seeds start at 23 instead of 11, so the centre test sees different spectra from the
        // prominence test.
        for (const auto family : allFamilies)
            for (const auto width : widthFactors)
                EXPECT_TRUE (centreAgrees (path, makeSpectra (family, 4099, 23u + static_cast<unsigned> (family)), width))
                    << "family " << static_cast<int> (family) << ", width factor " << width;
    }

    // Bins at the edges of the float range, each next to ordinary ones in its vector group.
    SpectrumPair edgeSpectra()
    {
        // Sixteen pairs: zeros, exact copies and opposites, the largest and smallest normal and
        // denormal floats, and ordinary bins between them.
        const Bin pairs[][2] = {
            { { 0.0f, 0.0f }, { 0.0f, 0.0f } },
            { { 1.0f, -2.0f }, { 1.0f, -2.0f } },
            { { 1.0f, -2.0f }, { -1.0f, 2.0f } },
            { { 0.5f, 0.0f }, { 0.0f, 0.0f } },
            { { 0.0f, 0.0f }, { 0.0f, -3.0f } },
            { { 3e38f, 3e38f }, { 3e38f, -3e38f } },
            { { FLT_MAX, 0.0f }, { -FLT_MAX, 0.0f } },
            { { FLT_MAX, -FLT_MAX }, { FLT_MAX, -FLT_MAX } },
            { { 1e30f, 1.0f }, { -1e30f, 1.0f } },
            { { 1.0f, 0.0f }, { 1e-30f, 0.0f } },
            { { 1.0f, 1e-30f }, { 1.0f, -1e-30f } },
            { { 1e-30f, 0.0f }, { 1e-30f, 1e-30f } },
            { { 1e-40f, 0.0f }, { 0.0f, 1e-40f } },
            { { FLT_MIN, 0.0f }, { FLT_MIN, 0.0f } },
            { { FLT_TRUE_MIN, 0.0f }, { -FLT_TRUE_MIN, 0.0f } },
            { { 0.25f, 0.75f }, { -0.5f, 0.125f } },
        };

        SpectrumPair s;
        for (const auto& pair : pairs)
        {
            s.left.push_back (pair[0]);
            s.right.push_back (pair[1]);
            // One fixed weight, so the edge inputs, not the weights, decide each result.
            s.weights.push_back (0.75f);
        }
        return s;
    }

    // The audio thread runs with denormals flushed; the edges must hold there too.
    struct FlushDenormals
    {
        // 0x8040 sets MXCSR's flush-to-zero (0x8000) and denormals-are-zero (0x0040) bits on top
        // of the saved state.
        FlushDenormals() { _mm_setcsr (saved | 0x8040); }
        ~FlushDenormals() { _mm_setcsr (saved); }
        // Member initialisers run before the constructor body, so this captures the state before
        // the flags are set.
        const unsigned saved = _mm_getcsr();
    };

    TEST_P (FastPaths, EdgeBinsAgreeWithFormulasAndStayFinite)
    {
        // Below 2^-60 the formulas' |.|² underflows and flushing zeroes tiny centres; the fast
        // paths scale such bins up first, so they differ there by no more than the underflow.
        constexpr double underflowSlack = 2.0 * FLT_MIN;

        // Each pass compares with the formulas within the underflow slack, then checks that the
        // chained kernels produce no NaN.
        const auto check = [this] (const char* mode)
        {
            const auto in = edgeSpectra();
            const int count = static_cast<int> (in.left.size());
            for (const auto power : prominencePowers)
                EXPECT_TRUE (prominenceAgrees (path, in, power, underflowSlack)) << mode << ", power " << power;

            for (const auto width : widthFactors)
            {
                EXPECT_TRUE (centreAgrees (path, in, width, underflowSlack)) << mode << ", width factor " << width;

                // The prominence step runs on the centre step's outputs, with the smallest
                // prominence power, as the two would follow each other.
                auto l = in.left, r = in.right;
                Spectrum c (in.left.size());
                path.extractCenter (l.data(), r.data(), c.data(), in.weights.data(), count, width);
                path.applyProminence (l.data(), r.data(), count, referencePower, prominencePowers[0]);
                for (int k = 0; k < count; ++k)
                    for (const auto x : { l[k], r[k], c[k] })
                        EXPECT_FALSE (std::isnan (x.real()) || std::isnan (x.imag())) << mode << ", bin " << k << ", width factor " << width;
            }
        };

        // First with the caller's floating-point state; then flushing stays on until the end of
        // the test, when the destructor restores the saved state.
        check ("denormals kept");
        const FlushDenormals flush;
        check ("denormals flushed");
    }

    // Where the result is known exactly, the fast paths give it exactly.
    TEST_P (FastPaths, ExactCasesAreExact)
    {
        // Ordinary same-level bins that each case rearranges; 37 bins leaves a partial vector
        // group at the end.
        auto in = makeSpectra (Family::sameLevel, 37, 5u);
        const int count = static_cast<int> (in.left.size());

        struct Case
        {
            const char* what;
            void (*arrange) (Bin& l, Bin& r, int k);
            float power;
        };
        // In every case both channels must come back bit-identical to the input, not merely close.
        const Case cases[] = {
            { "opposite phase", [] (Bin& l, Bin& r, int) { r = -l; }, 2.0f },
            { "opposite phase, levels a power of two apart", [] (Bin& l, Bin& r, int k) { r = -l * std::ldexp (1.0f, k % 9 - 4); }, 0.25f },
            { "left only", [] (Bin&, Bin& r, int) { r = 0.0f; }, 2.0f },
            { "right only", [] (Bin& l, Bin&, int) { l = 0.0f; }, 0.25f },
            { "prominence power equal to the reference", [] (Bin&, Bin&, int) {}, referencePower },
        };

        for (const auto& c : cases)
        {
            auto l = in.left, r = in.right;
            for (int k = 0; k < count; ++k)
                c.arrange (l[k], r[k], k);

            auto outL = l, outR = r;
            path.applyProminence (outL.data(), outR.data(), count, referencePower, c.power);
            EXPECT_EQ (outL, l) << c.what;
            EXPECT_EQ (outR, r) << c.what;
        }
    }

    // NaN compares unequal to itself, so a plain == would reject matching NaN results.
    bool sameOrBothNaN (Bin x, Bin y)
    {
        const auto same = [] (float a, float b) { return a == b || (std::isnan (a) && std::isnan (b)); };
        return same (x.real(), y.real()) && same (x.imag(), y.imag());
    }

    TEST_P (FastPaths, InfiniteOrNaNBinsFollowTheFormulas)
    {
        const float inf = std::numeric_limits<float>::infinity();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // Infinite and NaN components placed in separate bins, with finite bins around them.
        auto in = makeSpectra (Family::sameLevel, 24, 9u);
        in.left[3] = { inf, 0.0f };
        in.right[9] = { 1.0f, -inf };
        in.left[17] = { nan, 1.0f };
        const int count = static_cast<int> (in.left.size());

        auto refL = in.left, refR = in.right, fastL = in.left, fastR = in.right;
        Spectrum refC (in.left.size()), fastC (in.left.size());
        // Centre extraction then prominence on its outputs, in the same order for formula and
        // path, at width factor 0.6875 and power 2.
        bk::extractCenterReference (refL.data(), refR.data(), refC.data(), in.weights.data(), count, 0.6875f);
        path.extractCenter (fastL.data(), fastR.data(), fastC.data(), in.weights.data(), count, 0.6875f);
        bk::applyProminenceReference (refL.data(), refR.data(), count, referencePower, 2.0f);
        path.applyProminence (fastL.data(), fastR.data(), count, referencePower, 2.0f);

        for (const int k : { 3, 9, 17 })
        {
            EXPECT_TRUE (sameOrBothNaN (refL[k], fastL[k])) << "bin " << k;
            EXPECT_TRUE (sameOrBothNaN (refR[k], fastR[k])) << "bin " << k;
            EXPECT_TRUE (sameOrBothNaN (refC[k], fastC[k])) << "bin " << k;
        }
    }

    // Every count, including those that end in a partial vector group, at any alignment;
    // bins outside [0, count) stay untouched.
    TEST_P (FastPaths, AnyCountTouchesOnlyItsBins)
    {
        // 40 bins covers the largest case, offset 1 plus count 19.
        const auto in = makeSpectra (Family::sameLevel, 40, 3u);
        const Bin guard { 123.0f, -456.0f };

        // An offset of 1 moves the start by one 8-byte bin, so the paths also run from a start
        // that is not vector-aligned.
        for (int offset = 0; offset < 2; ++offset)
            for (int count = 0; count <= 19; ++count)
            {
                auto l = in.left, r = in.right;
                // Guards in the centre outputs reveal any write outside [offset, offset + count).
                Spectrum c (in.left.size(), guard);
                auto refL = l, refR = r;
                Spectrum refC (in.left.size(), guard);
                // Width factor 3.7350814 and prominence power 1 keep both steps doing real work on
                // every bin.
                bk::extractCenterReference (refL.data() + offset, refR.data() + offset, refC.data() + offset, in.weights.data() + offset, count, 3.7350814f);
                bk::applyProminenceReference (refL.data() + offset, refR.data() + offset, count, referencePower, 1.0f);
                path.extractCenter (l.data() + offset, r.data() + offset, c.data() + offset, in.weights.data() + offset, count, 3.7350814f);
                path.applyProminence (l.data() + offset, r.data() + offset, count, referencePower, 1.0f);

                for (int k = 0; k < static_cast<int> (l.size()); ++k)
                {
                    const bool inside = k >= offset && k < offset + count;
                    if (! inside)
                    {
                        EXPECT_EQ (l[k], in.left[k]) << "count " << count << ", bin " << k;
                        EXPECT_EQ (r[k], in.right[k]) << "count " << count << ", bin " << k;
                        EXPECT_EQ (c[k], guard) << "count " << count << ", bin " << k;
                        continue;
                    }
                    // A looser bound of 2^-16 times the larger input magnitude.
                    const auto bound = 0x1p-16 * std::max (magnitude (in.left[k]), magnitude (in.right[k]));
                    EXPECT_LE (distance (l[k], refL[k]), bound) << "count " << count << ", bin " << k;
                    EXPECT_LE (distance (r[k], refR[k]), bound) << "count " << count << ", bin " << k;
                    EXPECT_LE (distance (c[k], refC[k]), bound) << "count " << count << ", bin " << k;
                }
            }
    }

    // gtest parameter names may not contain spaces, so "entry points" becomes "entry_points".
    INSTANTIATE_TEST_SUITE_P (BinKernels, FastPaths, ::testing::ValuesIn (pathsOnThisMachine()),
                              [] (const auto& info)
                              {
                                  std::string name (info.param->name);
                                  std::replace (name.begin(), name.end(), ' ', '_');
                                  return name;
                              });

    TEST (CodePathChoice, UsesAvx2WhereTheCpuHasIt)
    {
        // The active path must be AVX2 when avx2CodePath returns one, and SSE2 otherwise.
        EXPECT_EQ (&bk::activeCodePath(), bk::avx2CodePath() != nullptr ? bk::avx2CodePath() : &bk::sse2CodePath());
    }
} // namespace
