// The per-bin kernels on four SSE2 lanes: the baseline every x86-64 machine runs.
#include "engine/BinKernelsLanes.h"
#include "engine/BinKernelsPaths.h"

#include <emmintrin.h>

namespace tk::vx::binkernels
{
    namespace
    {
        // The SSE2 lane type used by the shared lane kernels. Comparisons yield all-ones or
        // all-zeros lanes, and select, any and bitAndNot consume those masks.
        struct Sse2Ops
        {
            using F = __m128;
            static constexpr int width = 4;

            static F set1 (float x) noexcept { return _mm_set1_ps (x); }
            static F add (F a, F b) noexcept { return _mm_add_ps (a, b); }
            static F sub (F a, F b) noexcept { return _mm_sub_ps (a, b); }
            static F mul (F a, F b) noexcept { return _mm_mul_ps (a, b); }
            static F div (F a, F b) noexcept { return _mm_div_ps (a, b); }
            // SSE2 has no fused multiply-add, so this multiply and add round twice.
            static F mulAdd (F a, F b, F c) noexcept { return _mm_add_ps (_mm_mul_ps (a, b), c); }
            static F sqrt (F a) noexcept { return _mm_sqrt_ps (a); }
            static F min (F a, F b) noexcept { return _mm_min_ps (a, b); }
            static F max (F a, F b) noexcept { return _mm_max_ps (a, b); }
            // andnot with -0.0 clears only the sign bit.
            static F abs (F a) noexcept { return _mm_andnot_ps (_mm_set1_ps (-0.0f), a); }

            static F equal (F a, F b) noexcept { return _mm_cmpeq_ps (a, b); }
            static F greaterOrEqual (F a, F b) noexcept { return _mm_cmpge_ps (a, b); }
            static F bitOr (F a, F b) noexcept { return _mm_or_ps (a, b); }
            // Mask lanes of all ones take a, and all-zero lanes take b.
            static F select (F mask, F a, F b) noexcept { return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b)); }

            static F lessThan (F a, F b) noexcept { return _mm_cmplt_ps (a, b); }
            static F greaterThan (F a, F b) noexcept { return _mm_cmpgt_ps (a, b); }

            // Pieces of positive normal floats and back, for log2 and exp2.
            static F exponentOf (F x) noexcept
            {
                // This is valid for positive normal x only, since a sign bit would survive the
                // shift. For example, 8.0 has the biased exponent 130, which gives 3.
                const auto biased = _mm_srli_epi32 (_mm_castps_si128 (x), 23);
                return _mm_cvtepi32_ps (_mm_sub_epi32 (biased, _mm_set1_epi32 (127)));
            }
            static F mantissaOf (F x) noexcept
            {
                // Keeping the 23 fraction bits under the exponent of 1.0 gives a value in [1, 2);
                // 12.0 becomes 1.5.
                const auto fraction = _mm_and_si128 (_mm_castps_si128 (x), _mm_set1_epi32 (0x007fffff));
                return _mm_castsi128_ps (_mm_or_si128 (fraction, _mm_set1_epi32 (0x3f800000)));
            }
            // Under the default round-to-nearest mode, x - roundToInteger(x) lies in [-0.5, 0.5].
            static F roundToInteger (F x) noexcept { return _mm_cvtepi32_ps (_mm_cvtps_epi32 (x)); }
            static F powerOfTwo (F wholeExponent) noexcept
            {
                // Exponents in [-127, 127] bias to [0, 254]. A biased 0 produces the bit pattern
                // of 0.0, which is why 2^-127 becomes 0.
                const auto biased = _mm_add_epi32 (_mm_cvtps_epi32 (wholeExponent), _mm_set1_epi32 (127));
                return _mm_castsi128_ps (_mm_slli_epi32 (biased, 23));
            }

            static F bitAndNot (F a, F b) noexcept { return _mm_andnot_ps (a, b); }
            static bool any (F mask) noexcept { return _mm_movemask_ps (mask) != 0; }
            // x × 0 is 0 exactly when x is finite.
            static bool allFinite (F x) noexcept
            {
                const auto zero = _mm_setzero_ps();
                // For finite x, x × 0 is ±0 and compares equal to 0. Infinity or NaN gives NaN,
                // and cmpneq is true for unordered operands, so any such lane sets the mask.
                return _mm_movemask_ps (_mm_cmpneq_ps (_mm_mul_ps (x, zero), zero)) == 0;
            }

            // up × largest lies in [1, 4) for normal largest; down = 1 / up.
            static void powerOfTwoScales (F largest, F& up, F& down) noexcept
            {
                // The clamp keeps the biased exponent e in [1, 253], so up = 2^(127 - e) and down
                // = 2^(e - 127) are both normal. A zero largest scales by 2^126 and stays 0. Above
                // 2^127, e stays at 253 and the product reaches up to 4; for example, 2^127.5 ×
                // 2^-126 ≈ 2.83.
                const auto clamped = _mm_min_ps (_mm_max_ps (largest, _mm_set1_ps (0x1p-126f)), _mm_set1_ps (0x1.fffffep126f));
                const auto exponent = _mm_srli_epi32 (_mm_castps_si128 (clamped), 23);
                up = _mm_castsi128_ps (_mm_slli_epi32 (_mm_sub_epi32 (_mm_set1_epi32 (254), exponent), 23));
                down = _mm_castsi128_ps (_mm_slli_epi32 (exponent, 23));
            }

            static void loadBins (const float* bins, F& re, F& im) noexcept
            {
                const auto lo = _mm_loadu_ps (bins);
                const auto hi = _mm_loadu_ps (bins + 4);
                // Elements 0 and 2 of each four-float half are the real parts of two interleaved
                // bins, so re holds bins 0 to 3 in order; the odd elements give im.
                re = _mm_shuffle_ps (lo, hi, _MM_SHUFFLE (2, 0, 2, 0));
                im = _mm_shuffle_ps (lo, hi, _MM_SHUFFLE (3, 1, 3, 1));
            }

            static void storeBins (float* bins, F re, F im) noexcept
            {
                // unpacklo re-interleaves as re0 im0 re1 im1, the inverse of loadBins.
                _mm_storeu_ps (bins, _mm_unpacklo_ps (re, im));
                _mm_storeu_ps (bins + 4, _mm_unpackhi_ps (re, im));
            }

            // Weights hold one float per bin, so four of them match the four lanes.
            static F loadWeights (const float* weights) noexcept { return _mm_loadu_ps (weights); }
        };

        void applyProminenceSse2 (std::complex<float>* left, std::complex<float>* right, int count,
                                  float referencePower, float prominencePower) noexcept
        {
            applyProminenceLanes<Sse2Ops> (left, right, count, referencePower, prominencePower);
        }

        void extractCenterSse2 (std::complex<float>* left, std::complex<float>* right, std::complex<float>* centre,
                                const float* bandWeights, int count, float widthFactor) noexcept
        {
            extractCenterLanes<Sse2Ops> (left, right, centre, bandWeights, count, widthFactor);
        }
    } // namespace

    // Constant-initialised from functions with internal linkage, so nothing of this path runs
    // before it is chosen.
    const CodePath paths::sse2 { "sse2", applyProminenceSse2, extractCenterSse2 };
} // namespace tk::vx::binkernels
