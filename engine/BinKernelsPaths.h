#pragma once

// The vector code paths, each defined in the source compiled for its instruction set.
// Constant-initialised, so nothing of the AVX2 source runs before the CPU check.

#include "engine/BinKernels.h"

namespace tk::vx::binkernels::paths
{
    extern const CodePath sse2;
    extern const CodePath avx2;
} // namespace tk::vx::binkernels::paths
