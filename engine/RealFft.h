#pragma once

#include <complex>
#include <cstddef>
#include <memory>

namespace tk::vx
{
/** A heap array aligned for the FFT's vector code (fftwf_malloc), zero-filled on creation.
    Buffers handed to RealFft should be of this kind so the transforms take their fast path.
*/
template <typename Element>
class FftBuffer
{
public:
    FftBuffer() = default;
    explicit FftBuffer (size_t numElements);
    ~FftBuffer();

    FftBuffer (FftBuffer&& other) noexcept;
    FftBuffer& operator= (FftBuffer&& other) noexcept;
    FftBuffer (const FftBuffer&) = delete;
    FftBuffer& operator= (const FftBuffer&) = delete;

    Element* data() noexcept { return elements; }
    const Element* data() const noexcept { return elements; }
    size_t size() const noexcept { return numElements; }
    bool empty() const noexcept { return numElements == 0; }
    Element& operator[] (size_t i) noexcept { return elements[i]; }
    const Element& operator[] (size_t i) const noexcept { return elements[i]; }

private:
    Element* elements = nullptr;
    size_t numElements = 0;
};

extern template class FftBuffer<float>;
extern template class FftBuffer<std::complex<float>>;

/** Real FFT of N points (single precision): N real samples <-> bins 0 .. N/2 as complex numbers
    (the imaginary parts of bins 0 and N/2 are 0).

    forward and inverse are scaled by 1/sqrt(N), so a round trip gives the input back. The
    ...Unnormalised variants leave the scaling out for callers that fold it into a window.

    Threading: prepare and destruction may run on any thread (planning is serialised across all
    instances); the transforms are real-time safe (no allocation, no lock) and may run on
    another thread, but never at the same time as prepare on the same object.
*/
class RealFft
{
public:
    RealFft();
    ~RealFft();

    RealFft (RealFft&&) noexcept;
    RealFft& operator= (RealFft&&) noexcept;
    RealFft (const RealFft&) = delete;
    RealFft& operator= (const RealFft&) = delete;

    /** Builds the transforms for size points (an even number >= 2). On failure returns false
        and keeps the previous set-up. */
    bool prepare (int size);

    bool isPrepared() const noexcept;
    int getSize() const noexcept { return size; }
    int getNumBins() const noexcept { return size / 2 + 1; }
    /** 1/sqrt(N): what each direction is scaled by. */
    float getNormalisation() const noexcept { return normalisation; }

    /** size samples -> getNumBins() bins, scaled by 1/sqrt(N). */
    void forward (const float* time, std::complex<float>* spectrum) noexcept;
    /** getNumBins() bins -> size samples, scaled by 1/sqrt(N). The spectrum is overwritten. */
    void inverse (std::complex<float>* spectrum, float* time) noexcept;

    void forwardUnnormalised (const float* time, std::complex<float>* spectrum) noexcept;
    void inverseUnnormalised (std::complex<float>* spectrum, float* time) noexcept;

private:
    struct Plans;

    std::unique_ptr<Plans> plans;
    int size = 0;
    float normalisation = 1.0f;
};
} // namespace tk::vx
