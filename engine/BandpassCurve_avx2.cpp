// The band-pass weights compiled for AVX2 and FMA: eight floats a register.
#include "engine/BandpassCurveLanes.h"

namespace tk::vx::quorvenda::bandpasscurve
{
void computeWeightsAvx2 (const Corners& corners, const float* binHz, const float* binLog2Hz, float* weights, size_t count) noexcept
{
    computeWeightsWithLanes (corners, binHz, binLog2Hz, weights, count);
}
} // namespace tk::vx::quorvenda::bandpasscurve
