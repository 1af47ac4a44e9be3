// Cost of the per-bin kernels of one hop against the transform floor of that hop (two forward
// and three inverse real FFTs of 4c points), for 2049, 4097 and 8193 bins. Each kernel runs as
// the scalar formulas ("reference"), the path this machine uses ("fast") and the SSE2 baseline.
// The summary at the end prints every kernel as a multiple of the floor.
#include "engine/BinKernels.h"
#include "support/TimeRecorder.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <xmmintrin.h>

#include <chrono>
#include <complex>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{
    using Bin = std::complex<float>;
    namespace bk = tk::vx::binkernels;

    // These are passed straight to the kernels. The first two are the power arguments of every
    // prominence run, and the third is the width of the active centre runs; the neutral centre run
    // uses width 1 instead.
    constexpr float referencePower = 0.49999997f;
    constexpr float prominencePower = 1.9999999f; // +6 dB
    constexpr float activeWidth = 2.7835f;       // about width +37

    // The audio thread flushes denormals; so do the benchmarks.
    struct FlushDenormals
    {
        // ORing 0x8040 sets the flush-to-zero and denormals-are-zero bits while keeping the
        // rounding mode and exception masks of the saved word. saved is filled by its initializer
        // before this body runs, and the destructor puts it back, so the setting lasts for one
        // benchmark function.
        FlushDenormals() { _mm_setcsr (saved | 0x8040); }
        ~FlushDenormals() { _mm_setcsr (saved); }
        const unsigned saved = _mm_getcsr();
    };

    // left, right and centre hold one complex value per bin; weights has the same length and
    // reaches the kernels as const float*.
    struct Spectra
    {
        std::vector<Bin> left, right, centre;
        std::vector<float> weights;
    };

    // Noise-like spectra with a partly shared centre, and a band-pass-like weight curve.
    Spectra makeSpectra (int bins, bool neutralWeights)
    {
        // A fixed seed gives every kernel and every implementation the same input for a given bin
        // count, so their times compare like for like.
        std::mt19937 rng (7);
        std::normal_distribution<float> normal;
        Spectra s;
        for (int k = 0; k < bins; ++k)
        {
            const Bin shared { normal (rng), normal (rng) };
            s.left.push_back (shared + 0.5f * Bin (normal (rng), normal (rng)));
            // right takes 0.8 of the shared part, so the channels correlate without being equal.
            s.right.push_back (0.8f * shared + 0.5f * Bin (normal (rng), normal (rng)));
            const auto f = static_cast<float> (k) / static_cast<float> (bins);
            // With neutral weights every bin is 1. Otherwise f = k / bins runs over [0, 1): the
            // rising factor is 0 at k = 0 and reaches 1 at f = 0.05, and the falling one stays 1
            // until f is about 0.25. The 1e-6 keeps k = 0 from dividing by zero. For 2049 bins, k
            // = 1024 gives f ≈ 0.4998 and f² ≈ 0.2498, so the weight is about 0.25.
            s.weights.push_back (neutralWeights ? 1.0f : std::min (1.0f, f * f * 400.0f) * std::min (1.0f, 0.0625f / (f * f + 1e-6f)));
        }
        // centre starts as zeros of the kernel's length and is never reset between iterations.
        s.centre.resize (s.left.size());
        return s;
    }

    int binsOf (const benchmark::State& state) { return static_cast<int> (state.range (0)); }

    void fftFloor (benchmark::State& state)
    {
        const FlushDenormals flush;
        // For 2049 bins n is 4096, whose real transform gives n/2 + 1 = 2049 bins, so the floor
        // matches the kernels' bin count.
        const int n = 2 * (binsOf (state) - 1);
        auto* time = fftwf_alloc_real (static_cast<size_t> (n));
        auto* left = fftwf_alloc_complex (static_cast<size_t> (n / 2 + 1));
        auto* right = fftwf_alloc_complex (static_cast<size_t> (n / 2 + 1));
        // The engine plans with FFTW_ESTIMATE, so the floor does too.
        auto forward = fftwf_plan_dft_r2c_1d (n, time, left, FFTW_ESTIMATE);
        auto inverse = fftwf_plan_dft_c2r_1d (n, left, time, FFTW_ESTIMATE);

        std::mt19937 rng (3);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        for (int i = 0; i < n; ++i)
            time[i] = i < n / 2 ? noise (rng) : 0.0f;

        for (auto _ : state)
        {
            // right is allocated like left, so it shares left's alignment and can go through the
            // plan made for left via the new-array execute calls.
            fftwf_execute_dft_r2c (forward, time, left);
            fftwf_execute_dft_r2c (forward, time, right);
            fftwf_execute_dft_c2r (inverse, left, time);
            fftwf_execute_dft_c2r (inverse, right, time);
            fftwf_execute_dft_c2r (inverse, left, time); // reads what the first left behind: same cost
            // The inverse transforms overwrite time, so the padding is zeroed again before the
            // next forward transforms; this zeroing is timed with them.
            for (int i = n / 2; i < n; ++i)
                time[i] = 0.0f;
            benchmark::DoNotOptimize (time);
        }

        fftwf_destroy_plan (forward);
        fftwf_destroy_plan (inverse);
        fftwf_free (time);
        fftwf_free (left);
        fftwf_free (right);
    }

    // Each iteration starts from the same spectra (copied outside the timed part), since the
    // kernels work in place.
    template <typename Kernel>
    void timeKernel (benchmark::State& state, bool neutralWeights, Kernel&& kernel)
    {
        const FlushDenormals flush;
        const auto pristine = makeSpectra (binsOf (state), neutralWeights);
        auto work = pristine;

        for (auto _ : state)
        {
            // Only left and right are restored: the weights go in as const, and centre is not
            // reset.
            work.left = pristine.left;
            work.right = pristine.right;
            // Under UseManualTime only this interval is reported, so the copies above are not
            // charged to the kernel.
            const auto start = std::chrono::steady_clock::now();
            kernel (work);
            const auto end = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize (work.centre.data());
            state.SetIterationTime (std::chrono::duration<double> (end - start).count());
        }
    }

    // One row per code path: the reference formulas, the dispatched fast path, and the SSE2 path
    // from sse2CodePath(). All three are called with the same arguments.
    struct Implementation
    {
        const char* name;
        void (*applyProminence) (Bin*, Bin*, int, float, float) noexcept;
        void (*extractCenter) (Bin*, Bin*, Bin*, const float*, int, float) noexcept;
    };

    const Implementation implementations[] = {
        { "reference", bk::applyProminenceReference, bk::extractCenterReference },
        { "fast", bk::applyProminence, bk::extractCenter },
        { "sse2", bk::sse2CodePath().applyProminence, bk::sse2CodePath().extractCenter },
    };

    void registerKernels()
    {
        for (const auto& impl : implementations)
        {
            const auto add = [&impl] (const char* kernel, bool neutralWeights, auto run)
            {
                // Names take the form kernel/implementation, such as centreActive/sse2. The
                // recorder keys a run as that name plus its argument, such as
                // centreActive/sse2/4097, which is what printSummary looks up.
                const auto name = std::string (kernel) + "/" + impl.name;
                // impl and run are captured by value because the registered lambda outlives both
                // this loop iteration and add.
                benchmark::RegisterBenchmark (name.c_str(), [impl, neutralWeights, run] (benchmark::State& state)
                                              { timeKernel (state, neutralWeights, [&] (Spectra& s) { run (impl, s); }); })
                    ->Arg (2049)
                    ->Arg (4097)
                    ->Arg (8193)
                    ->UseManualTime()
                    ->Unit (benchmark::kMicrosecond);
            };

            const auto prominence = [] (const Implementation& i, Spectra& s)
            { i.applyProminence (s.left.data(), s.right.data(), static_cast<int> (s.left.size()), referencePower, prominencePower); };
            // centre binds a width and returns the kernel call, so the neutral and active runs
            // differ only in width and weights.
            const auto centre = [] (float width)
            {
                return [width] (const Implementation& i, Spectra& s)
                { i.extractCenter (s.left.data(), s.right.data(), s.centre.data(), s.weights.data(), static_cast<int> (s.left.size()), width); };
            };

            add ("prominence", true, prominence);
            add ("centreNeutral", true, centre (1.0f));
            add ("centreActive", false, centre (activeWidth));
            add ("allActive", false, [prominence, centre] (const Implementation& i, Spectra& s)
                 {
                     // The centre pass reads the spectra that prominence has just changed, so the
                     // two are timed chained on the same data.
                     prominence (i, s);
                     centre (activeWidth) (i, s);
                 });
        }
    }

    void printSummary (const tk::vx::bench::TimeRecorder& times)
    {
        std::printf ("\nKernels as a multiple of the transform floor (fast path: %s)\n", bk::activeCodePath().name);
        std::printf ("%-28s %10s %10s %10s\n", "bins", "2049", "4097", "8193");

        // ratio is false only for the floor row, which prints microseconds. A floor that did not
        // run gives 0 instead of a division by zero.
        const auto row = [&times] (const std::string& name, bool ratio)
        {
            std::printf ("%-28s", (name + (ratio ? " (x floor)" : " (us)")).c_str());

            for (const auto* bins : { "2049", "4097", "8193" })
            {
                const auto floor = times.timeOf ("fftFloor", bins), time = times.timeOf (name, bins);
                std::printf (" %10.3f", ratio ? (floor > 0.0 ? time / floor : 0.0) : time);
            }

            std::printf ("\n");
        };

        row ("fftFloor", false);

        for (const auto* kernel : { "prominence", "centreNeutral", "centreActive", "allActive" })
            for (const auto& impl : implementations)
                row (std::string (kernel) + "/" + impl.name, true);
    }
} // namespace

// Registered statically with the same three arguments as the kernels, so every ratio finds its
// floor under fftFloor and that bin count.
BENCHMARK (fftFloor)->Arg (2049)->Arg (4097)->Arg (8193)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    // The kernels must be registered before runWithSummary runs the specified benchmarks, or they
    // would not be run.
    registerKernels();
    return tk::vx::bench::runWithSummary (argc, argv, printSummary);
}
