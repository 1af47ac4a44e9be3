#pragma once

#include <cstddef>

namespace tk::vx::quorvenda::bandpasscurve
{
/** The corners and slopes of the centre band-pass, with log2 of each corner. */
struct Corners
{
    float lowHz, lowSlope, highHz, highSlope;
    float logLowHz, logHighHz;
};

/**
    Weight of each bin k from 1 to count - 1 (bin 0, at 0 Hz, is the caller's): below an active
    low corner 10^((log2 lowHz - log2 f) x lowSlope x 0.05), above an active high corner
    10^((log2 f - log2 highHz) x highSlope x 0.05), their product where both apply, and exactly 1
    elsewhere. binHz and binLog2Hz give each bin's frequency and its log2.

    The exponents are formed in float exactly as written. The powers of ten are taken four or
    eight bins at a time (SSE2 or AVX2, chosen when the library is loaded), with each exponent
    times log2(10) carried in two parts so that no more than float rounding is lost; each weight
    lies within 3 ulp of powf's (with both corners applying, of the product of two powf
    results), and weights of 0 and 1 are exact. The low corner is active above 20 Hz, the high
    corner below 20000 Hz.

    Threading: pure; allocates nothing, so it may run on the audio thread.
*/
void computeWeights (const Corners& corners, const float* binHz, const float* binLog2Hz, float* weights, size_t count) noexcept;

/** One compiled version of computeWeights, for tests and benchmarks that want a particular one. */
struct CodePath
{
    const char* name;
    void (*computeWeights) (const Corners&, const float*, const float*, float*, size_t) noexcept;
};

/** The path computeWeights uses on this machine. */
const CodePath& activeCodePath() noexcept;

/** The SSE2 path, available on every x86-64 machine. */
const CodePath& sse2CodePath() noexcept;

/** The AVX2+FMA path, or nullptr when this CPU lacks AVX2 or FMA. */
const CodePath* avx2CodePath() noexcept;
} // namespace tk::vx::quorvenda::bandpasscurve
