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

    using Path = void (*) (const Corners&, const float*, const float*, float*, size_t) noexcept;

    Path choosePath() noexcept
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma") ? computeWeightsAvx2 : computeWeightsSse2;
    }

    const Path chosenPath = choosePath();
} // namespace

void computeWeights (const Corners& corners, const float* binHz, const float* binLog2Hz, float* weights, size_t count) noexcept
{
    chosenPath (corners, binHz, binLog2Hz, weights, count);
}
} // namespace tk::vx::quorvenda::bandpasscurve
