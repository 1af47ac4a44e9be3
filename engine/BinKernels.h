#pragma once

#include <complex>

/** Per-bin work of the centre extraction on interleaved complex spectra.

    The fast entry points (applyProminence, extractCenter) use an AVX2+FMA or an SSE2 code path,
    chosen once, when the library is loaded, from the CPU it runs on. The ...Reference functions are the plain scalar
    formulas with the C library's hypotf, atan2f, fmodf and powf; tests and benchmarks compare the
    fast paths against them.

    Accuracy of the fast paths against the reference, for finite input:
    - applyProminence: every output bin differs by at most 2^-20 of its magnitude (16 ulp).
    - extractCenter: every output bin differs by at most 2^-19 × max(|L|, |R|) × max(w, 1/w):
      32 ulp of the larger input bin, times what the width term makes of rounding in both (the
      centre is up to w times a point computed with cancellation near opposite phase, and the
      exponent 1/w magnifies the rounding of the phase and level terms).
    These hold for bins up to the largest float. Below 2^-60 the reference's |.|² underflows
    (or is flushed) where the fast paths' does not; they differ there by no more than that.
    Exactly: opposite phase (R = -L) and bins present in one channel only keep a gain of 1, and
    equal powers leave both spectra untouched.

    Where |.|² or R - L would overflow, the reference works on a copy of the bin scaled by 2^-66
    and the fast paths scale by powers of two too; the formulas do not notice (the gain is
    scale-invariant, the centre homogeneous), so finite input never yields NaN.

    Threading: all functions are pure or work only on the arrays given; they allocate nothing,
    take no lock and may run on the audio thread. The one-time path choice is thread-safe.
*/
namespace tk::vx::binkernels
{
    /** Prominence gain G of one bin pair: 1 when either bin is empty.
        referencePower and prominencePower must be finite and greater than 0. */
    float prominenceGain (std::complex<float> left, std::complex<float> right,
                          float referencePower, float prominencePower) noexcept;

    /** Scales bins [0, count) of both spectra by their prominence gain. */
    void applyProminence (std::complex<float>* left, std::complex<float>* right, int count,
                          float referencePower, float prominencePower) noexcept;

    /** Moves the centre estimate of bins [0, count) from left and right into centre
        (which is overwritten, scaled by 1.4142135). widthFactor must be 0 or more. */
    void extractCenter (std::complex<float>* left, std::complex<float>* right, std::complex<float>* centre,
                        const float* bandWeights, int count, float widthFactor) noexcept;

    void applyProminenceReference (std::complex<float>* left, std::complex<float>* right, int count,
                                   float referencePower, float prominencePower) noexcept;

    void extractCenterReference (std::complex<float>* left, std::complex<float>* right, std::complex<float>* centre,
                                 const float* bandWeights, int count, float widthFactor) noexcept;

    /** The vector code paths, for tests and benchmarks that want a particular one. */
    struct CodePath
    {
        const char* name;
        void (*applyProminence) (std::complex<float>*, std::complex<float>*, int, float, float) noexcept;
        void (*extractCenter) (std::complex<float>*, std::complex<float>*, std::complex<float>*,
                               const float*, int, float) noexcept;
    };

    /** The path the fast entry points use on this machine. */
    const CodePath& activeCodePath() noexcept;

    /** The SSE2 path, available on every x86-64 machine. */
    const CodePath& sse2CodePath() noexcept;

    /** The AVX2+FMA path, or nullptr when this CPU lacks AVX2 or FMA. */
    const CodePath* avx2CodePath() noexcept;
} // namespace tk::vx::binkernels
