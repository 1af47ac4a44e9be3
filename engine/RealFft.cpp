/*
 * Wraps FFTW's single-precision real-to-complex and complex-to-real transforms for one even size.
 * FftBuffer holds zeroed arrays from FFTW's allocator. Plans makes both plans on its own two
 * buffers under a process-wide lock, and prepare swaps them in only when both exist. Each
 * transform runs straight on the caller's arrays when their alignment matches the plan arrays, and
 * otherwise copies through those arrays. forward and inverse each scale by 1/sqrt(n), so their
 * round trip returns the input, where the unnormalised pair returns it times n.
 */
#include "engine/RealFft.h"

#include <fftw3.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

namespace tk::vx
{
namespace
{
    // FFTW's planner keeps global state: only one thread may plan or destroy a plan at a time.
    std::mutex& plannerMutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    // FFTW_ESTIMATE plans in milliseconds and always picks the same algorithm, so every instance
    // computes bit-identical results; measured plans are only 1.2-1.4x faster here and take
    // about 0.6 s per size to make.
    constexpr unsigned plannerFlags = FFTW_ESTIMATE;

    bool hasPlanAlignment (const void* p) noexcept
    {
        // FFTW may run a plan on new arrays only when they share the alignment of the arrays it
        // was made for, which fftwf_malloc gives; a result of 0 means that alignment.
        return fftwf_alignment_of (static_cast<float*> (const_cast<void*> (p))) == 0;
    }
} // namespace

template <typename Element>
FftBuffer<Element>::FftBuffer (size_t count)
{
    // Zero elements leave the buffer null and empty without allocating.
    if (count == 0)
        return;

    elements = static_cast<Element*> (fftwf_malloc (count * sizeof (Element)));

    if (elements == nullptr)
        throw std::bad_alloc();

    std::memset (static_cast<void*> (elements), 0, count * sizeof (Element));
    numElements = count;
}

template <typename Element>
FftBuffer<Element>::~FftBuffer()
{
    fftwf_free (elements);
}

template <typename Element>
FftBuffer<Element>::FftBuffer (FftBuffer&& other) noexcept
    : elements (std::exchange (other.elements, nullptr))
    , numElements (std::exchange (other.numElements, 0))
{
}

template <typename Element>
FftBuffer<Element>& FftBuffer<Element>::operator= (FftBuffer&& other) noexcept
{
    if (this != &other)
    {
        fftwf_free (elements);
        elements = std::exchange (other.elements, nullptr);
        numElements = std::exchange (other.numElements, 0);
    }

    return *this;
}

// The template is defined only here, so these two element types are the only ones that link.
template class FftBuffer<float>;
template class FftBuffer<std::complex<float>>;

struct RealFft::Plans
{
    explicit Plans (int n)
        : time (static_cast<size_t> (n))
        , spectrum (static_cast<size_t> (n / 2 + 1))
    {
        // For size n the spectrum holds n/2 + 1 bins, for example 513 for 1024.
        auto* bins = reinterpret_cast<fftwf_complex*> (spectrum.data());

        const std::lock_guard<std::mutex> lock (plannerMutex());
        forwardPlan = fftwf_plan_dft_r2c_1d (n, time.data(), bins, plannerFlags);
        // Destroy-input lets the inverse overwrite the spectrum it reads, so a caller's spectrum
        // holds no useful data after an inverse.
        inversePlan = fftwf_plan_dft_c2r_1d (n, bins, time.data(), plannerFlags | FFTW_DESTROY_INPUT);
    }

    ~Plans()
    {
        const std::lock_guard<std::mutex> lock (plannerMutex());

        if (forwardPlan != nullptr)
            fftwf_destroy_plan (forwardPlan);

        if (inversePlan != nullptr)
            fftwf_destroy_plan (inversePlan);
    }

    bool isComplete() const noexcept { return forwardPlan != nullptr && inversePlan != nullptr; }

    // The arrays the plans were made for; they also carry transforms of misaligned arrays.
    FftBuffer<float> time;
    FftBuffer<std::complex<float>> spectrum;
    fftwf_plan forwardPlan = nullptr;
    fftwf_plan inversePlan = nullptr;
};

RealFft::RealFft() = default;
RealFft::~RealFft() = default;
RealFft::RealFft (RealFft&&) noexcept = default;
RealFft& RealFft::operator= (RealFft&&) noexcept = default;

bool RealFft::prepare (int newSize)
{
    // Example: 6 is accepted while 5 or 0 is refused; a refusal, like a failed plan, keeps the
    // previous plans and size.
    if (newSize < 2 || newSize % 2 != 0)
        return false;

    auto newPlans = std::make_unique<Plans> (newSize);

    if (!newPlans->isComplete())
        return false;

    plans = std::move (newPlans);
    size = newSize;
    // For n = 1024 the factor is 1/32, applied once each way.
    normalisation = static_cast<float> (1.0 / std::sqrt (static_cast<double> (newSize)));
    return true;
}

bool RealFft::isPrepared() const noexcept
{
    return plans != nullptr;
}

void RealFft::forwardUnnormalised (const float* time, std::complex<float>* spectrum) noexcept
{
    if (plans == nullptr)
        return;

    if (hasPlanAlignment (time) && hasPlanAlignment (spectrum))
    {
        // r2c out of place leaves its input untouched, so the cast only satisfies the C API.
        fftwf_execute_dft_r2c (plans->forwardPlan, const_cast<float*> (time), reinterpret_cast<fftwf_complex*> (spectrum));
        return;
    }

    // The fallback goes through this instance's own arrays, so calls on one instance must not
    // overlap; the caller's arrays must hold size samples and getNumBins() bins.
    std::memcpy (plans->time.data(), time, static_cast<size_t> (size) * sizeof (float));
    fftwf_execute (plans->forwardPlan);
    std::memcpy (spectrum, plans->spectrum.data(), static_cast<size_t> (getNumBins()) * sizeof (std::complex<float>));
}

void RealFft::inverseUnnormalised (std::complex<float>* spectrum, float* time) noexcept
{
    if (plans == nullptr)
        return;

    if (hasPlanAlignment (time) && hasPlanAlignment (spectrum))
    {
        fftwf_execute_dft_c2r (plans->inversePlan, reinterpret_cast<fftwf_complex*> (spectrum), time);
        return;
    }

    std::memcpy (plans->spectrum.data(), spectrum, static_cast<size_t> (getNumBins()) * sizeof (std::complex<float>));
    fftwf_execute (plans->inversePlan);
    std::memcpy (time, plans->time.data(), static_cast<size_t> (size) * sizeof (float));
}

void RealFft::forward (const float* time, std::complex<float>* spectrum) noexcept
{
    if (plans == nullptr)
        return;

    forwardUnnormalised (time, spectrum);

    // std::complex<float> is laid out as two floats, real then imaginary, so both parts scale in
    // one flat pass.
    auto* values = reinterpret_cast<float*> (spectrum);
    for (int i = 0; i < 2 * getNumBins(); ++i)
        values[i] *= normalisation;
}

void RealFft::inverse (std::complex<float>* spectrum, float* time) noexcept
{
    if (plans == nullptr)
        return;

    inverseUnnormalised (spectrum, time);

    for (int i = 0; i < size; ++i)
        time[i] *= normalisation;
}
} // namespace tk::vx
