// The per-bin kernels on eight AVX2 lanes with FMA; only reached after the CPU check.
#include "engine/BinKernelsLanes.h"
#include "engine/BinKernelsPaths.h"

#include <immintrin.h>

namespace tk::vx::binkernels
{
    namespace
    {
        // Bins are loaded as 0 1 4 5 2 3 6 7 (the in-lane shuffle order); storeBins undoes it and
        // loadWeights follows it.
        struct Avx2Ops
        {
            using F = __m256;
            // Eight float lanes per vector, so each load or store of bins moves eight complex bins
            // (sixteen floats).
            static constexpr int width = 8;

            static F set1 (float x) noexcept { return _mm256_set1_ps (x); }
            static F add (F a, F b) noexcept { return _mm256_add_ps (a, b); }
            static F sub (F a, F b) noexcept { return _mm256_sub_ps (a, b); }
            static F mul (F a, F b) noexcept
            {
                // Opaque to the compiler, so products are never fused with a following add:
                // FMA only where mulAdd asks for it (R = -L must give an exactly zero cross product).
                auto product = _mm256_mul_ps (a, b);
                // The empty asm emits no instruction; the "+x" constraint makes the compiler treat
                // product as read and rewritten in a vector register, so it cannot contract the
                // multiply into a later add.
                __asm__ ("" : "+x" (product));
                return product;
            }
            static F div (F a, F b) noexcept { return _mm256_div_ps (a, b); }
            static F mulAdd (F a, F b, F c) noexcept { return _mm256_fmadd_ps (a, b, c); }
            static F sqrt (F a) noexcept { return _mm256_sqrt_ps (a); }
            static F min (F a, F b) noexcept { return _mm256_min_ps (a, b); }
            static F max (F a, F b) noexcept { return _mm256_max_ps (a, b); }
            // -0.0f has only the sign bit set, so and-not clears each lane's sign bit and leaves
            // the other bits, NaN payloads included.
            static F abs (F a) noexcept { return _mm256_andnot_ps (_mm256_set1_ps (-0.0f), a); }

            // The ordered predicates give false in any lane holding NaN; only lanes with both
            // operands ordered can come out true.
            static F equal (F a, F b) noexcept { return _mm256_cmp_ps (a, b, _CMP_EQ_OQ); }
            static F greaterOrEqual (F a, F b) noexcept { return _mm256_cmp_ps (a, b, _CMP_GE_OQ); }
            static F bitOr (F a, F b) noexcept { return _mm256_or_ps (a, b); }
            // blendv takes its second operand where the mask's sign bit is set, so the operands
            // are swapped to give a where mask is true and b elsewhere.
            static F select (F mask, F a, F b) noexcept { return _mm256_blendv_ps (b, a, mask); }

            static F lessThan (F a, F b) noexcept { return _mm256_cmp_ps (a, b, _CMP_LT_OQ); }
            static F greaterThan (F a, F b) noexcept { return _mm256_cmp_ps (a, b, _CMP_GT_OQ); }

            // Pieces of positive normal floats and back, for log2 and exp2.
            static F exponentOf (F x) noexcept
            {
                // The sign bit must be 0, or it would land in the shifted value; for 8.0f the
                // biased exponent is 130, giving 3.
                const auto biased = _mm256_srli_epi32 (_mm256_castps_si256 (x), 23);
                return _mm256_cvtepi32_ps (_mm256_sub_epi32 (biased, _mm256_set1_epi32 (127)));
            }
            static F mantissaOf (F x) noexcept
            {
                const auto fraction = _mm256_and_si256 (_mm256_castps_si256 (x), _mm256_set1_epi32 (0x007fffff));
                // Keeping the fraction under the exponent bits of 1.0 gives a value in [1, 2): 6.0
                // = 1.5 × 2^2 yields 1.5.
                return _mm256_castsi256_ps (_mm256_or_si256 (fraction, _mm256_set1_epi32 (0x3f800000)));
            }
            // The conversion rounds with the current MXCSR mode, round-to-nearest-even by default,
            // so 2.5 becomes 2 and 3.5 becomes 4.
            static F roundToInteger (F x) noexcept { return _mm256_cvtepi32_ps (_mm256_cvtps_epi32 (x)); }
            static F powerOfTwo (F wholeExponent) noexcept
            {
                const auto biased = _mm256_add_epi32 (_mm256_cvtps_epi32 (wholeExponent), _mm256_set1_epi32 (127));
                // Adding the bias and shifting into the exponent field builds 2^n with a zero
                // fraction: 3 gives field 130, which is 8.0f. Only n in -126..127 gives a normal
                // float.
                return _mm256_castsi256_ps (_mm256_slli_epi32 (biased, 23));
            }

            static F bitAndNot (F a, F b) noexcept { return _mm256_andnot_ps (a, b); }
            // movemask gathers the sign bit of each of the eight lanes, so any lane whose mask is
            // set makes the result non-zero.
            static bool any (F mask) noexcept { return _mm256_movemask_ps (mask) != 0; }
            // x × 0 is 0 exactly when x is finite.
            static bool allFinite (F x) noexcept
            {
                const auto zero = _mm256_setzero_ps();
                // Infinity × 0 and NaN × 0 are NaN, and the unordered not-equal predicate is true
                // for NaN, so any non-finite lane sets a bit.
                return _mm256_movemask_ps (_mm256_cmp_ps (_mm256_mul_ps (x, zero), zero, _CMP_NEQ_UQ)) == 0;
            }

            // up × largest lies in [1, 4) for normal largest; down = 1 / up.
            static void powerOfTwoScales (F largest, F& up, F& down) noexcept
            {
                // Clamping to the normal range keeps the biased exponent in 1..253, so both scales
                // below are normal powers of two. If largest is NaN, max returns its second
                // operand, so the lane takes 2^-126.
                const auto clamped = _mm256_min_ps (_mm256_max_ps (largest, _mm256_set1_ps (0x1p-126f)), _mm256_set1_ps (0x1.fffffep126f));
                const auto exponent = _mm256_srli_epi32 (_mm256_castps_si256 (clamped), 23);
                // The two exponent fields sum to 254, so up × down is exactly 1. For largest = 10
                // the field is 130: up = 2^-3, down = 2^3, and 10 × 0.125 = 1.25.
                up = _mm256_castsi256_ps (_mm256_slli_epi32 (_mm256_sub_epi32 (_mm256_set1_epi32 (254), exponent), 23));
                down = _mm256_castsi256_ps (_mm256_slli_epi32 (exponent, 23));
            }

            static void loadBins (const float* bins, F& re, F& im) noexcept
            {
                const auto lo = _mm256_loadu_ps (bins);
                const auto hi = _mm256_loadu_ps (bins + 8);
                // shuffle_ps works within each 128-bit half. With lo = r0 i0 r1 i1 | r2 i2 r3 i3
                // and hi = r4 i4 r5 i5 | r6 i6 r7 i7, re becomes r0 r1 r4 r5 | r2 r3 r6 r7, and im
                // follows the same order.
                re = _mm256_shuffle_ps (lo, hi, _MM_SHUFFLE (2, 0, 2, 0));
                im = _mm256_shuffle_ps (lo, hi, _MM_SHUFFLE (3, 1, 3, 1));
            }

            static void storeBins (float* bins, F re, F im) noexcept
            {
                // unpacklo also works per half: the low half of re and im gives r0 i0 r1 i1, and
                // the high half gives r2 i2 r3 i3. That restores bins 0..3 in memory order, and
                // unpackhi restores bins 4..7.
                _mm256_storeu_ps (bins, _mm256_unpacklo_ps (re, im));
                _mm256_storeu_ps (bins + 8, _mm256_unpackhi_ps (re, im));
            }

            static F loadWeights (const float* weights) noexcept
            {
                const auto inOrder = _mm256_castps_pd (_mm256_loadu_ps (weights));
                // Reading the weights as four 64-bit pairs lets one cross-half permute move whole
                // pairs. Picking pairs 0, 2, 1, 3 yields w0 w1 w4 w5 w2 w3 w6 w7, matching
                // loadBins.
                return _mm256_castpd_ps (_mm256_permute4x64_pd (inOrder, _MM_SHUFFLE (3, 1, 2, 0)));
            }
        };

        void applyProminenceAvx2 (std::complex<float>* left, std::complex<float>* right, int count,
                                  float referencePower, float prominencePower) noexcept
        {
            // Instantiates the shared lane kernel with the AVX2 operations; the arguments pass
            // through unchanged.
            applyProminenceLanes<Avx2Ops> (left, right, count, referencePower, prominencePower);
        }

        void extractCenterAvx2 (std::complex<float>* left, std::complex<float>* right, std::complex<float>* centre,
                                const float* bandWeights, int count, float widthFactor) noexcept
        {
            extractCenterLanes<Avx2Ops> (left, right, centre, bandWeights, count, widthFactor);
        }
    } // namespace

    // The named table entry through which code outside reaches the two kernels; they stay hidden
    // in the anonymous namespace.
    const CodePath paths::avx2 { "avx2", applyProminenceAvx2, extractCenterAvx2 };
} // namespace tk::vx::binkernels
