// The band-pass weights: a powf per bin made a change of the band-pass cost more than the hop's
// transforms. The AVX2 path is chosen once, when the library is loaded, from the CPU it runs on.
#include "engine/BandpassCurve.h"
#include "engine/BandpassCurveLanes.h"

namespace tk::vx::quorvenda::bandpasscurve
{
void computeWeightsAvx2 (const Corners&, const float*, const float*, float*, size_t) noexcept;

namespace
{
    void computeWeightsSse2 (const Corners& corners, const float* binHz, const float* binLog2Hz, float* weights, size_t count) noexcept
    {
        computeWeightsWithLanes (corners, binHz, binLog2Hz, weights, count);
    }

    // Constant-initialised, so nothing of the AVX2 source runs before the CPU check.
    constexpr CodePath sse2{"sse2", computeWeightsSse2};
    constexpr CodePath avx2{"avx2", computeWeightsAvx2};

    const CodePath& chooseCodePath() noexcept
    {
        if (const auto* path = avx2CodePath())
            return *path;
        return sse2CodePath();
    }

    // Chosen once during static initialisation; the curve is never computed before main().
    const CodePath& chosenPath = chooseCodePath();
} // namespace

const CodePath& activeCodePath() noexcept
{
    return chosenPath;
}

const CodePath& sse2CodePath() noexcept
{
    return sse2;
}

const CodePath* avx2CodePath() noexcept
{
    // May run during static initialisation, before the CPU model is otherwise set up.
    __builtin_cpu_init();
    if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"))
        return &avx2;
    return nullptr;
}

void computeWeights (const Corners& corners, const float* binHz, const float* binLog2Hz, float* weights, size_t count) noexcept
{
    chosenPath.computeWeights (corners, binHz, binLog2Hz, weights, count);
}
} // namespace tk::vx::quorvenda::bandpasscurve
