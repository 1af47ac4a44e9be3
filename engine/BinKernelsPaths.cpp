// Temporary: both code paths run the scalar formulas until the vector kernels land.
#include "engine/BinKernels.h"

namespace tk::vx::binkernels
{
    namespace
    {
        constexpr CodePath scalarPath { "scalar", applyProminenceReference, extractCenterReference };
    }

    const CodePath& sse2CodePath() noexcept { return scalarPath; }
    const CodePath* avx2CodePath() noexcept { return nullptr; }
} // namespace tk::vx::binkernels
