// Run-time choice of the vector code path for the per-bin kernels.
#include "engine/BinKernels.h"
#include "engine/BinKernelsPaths.h"

namespace tk::vx::binkernels
{
    namespace
    {
        const CodePath& chooseCodePath() noexcept
        {
            if (const auto* avx2 = avx2CodePath())
                return *avx2;
            return sse2CodePath();
        }

        // Chosen once during static initialisation; the kernels are never called before main().
        const CodePath& chosenPath = chooseCodePath();
    } // namespace

    const CodePath& activeCodePath() noexcept { return chosenPath; }

    const CodePath& sse2CodePath() noexcept { return paths::sse2; }

    const CodePath* avx2CodePath() noexcept
    {
        // May run during static initialisation, before the CPU model is otherwise set up.
        __builtin_cpu_init();
        if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"))
            return &paths::avx2;
        return nullptr;
    }

    void applyProminence (std::complex<float>* left, std::complex<float>* right, int count,
                          float referencePower, float prominencePower) noexcept
    {
        // Equal powers make every gain exactly 1.
        if (referencePower == prominencePower)
            return;

        chosenPath.applyProminence (left, right, count, referencePower, prominencePower);
    }

    void extractCenter (std::complex<float>* left, std::complex<float>* right, std::complex<float>* centre,
                        const float* bandWeights, int count, float widthFactor) noexcept
    {
        chosenPath.extractCenter (left, right, centre, bandWeights, count, widthFactor);
    }
} // namespace tk::vx::binkernels
