/*
 * Tests RealFft against a direct O(N²) DFT computed in doubles, for several sizes and for buffers
 * shifted off their alignment. It then checks the unnormalised round trip, refusal of bad sizes,
 * unprepared calls and preparation on many threads. The normalised transforms are expected to
 * scale by 1/sqrt(N) each way. The unnormalised pair scales a round trip by N.
 */
#include "engine/RealFft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <thread>
#include <vector>

namespace
{
using tk::vx::FftBuffer;
using tk::vx::RealFft;

std::vector<double> randomSignal (size_t n, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<double> distribution (-1.0, 1.0);
    std::vector<double> signal (n);
    for (auto& x : signal)
        x = static_cast<float> (distribution (generator));
    return signal;
}

// e^(-2 pi i m / n) for m in [0, n)
std::vector<std::complex<double>> twiddles (size_t n)
{
    std::vector<std::complex<double>> table (n);
    for (size_t m = 0; m < n; ++m)
        table[m] = std::polar (1.0, -2.0 * M_PI * double (m) / double (n));
    return table;
}

// Bins 0 .. N/2 of the DFT, scaled by 1/sqrt(N).
std::vector<std::complex<double>> naiveForward (const std::vector<double>& x)
{
    const auto n = x.size();
    const auto w = twiddles (n);
    std::vector<std::complex<double>> bins (n / 2 + 1);
    for (size_t k = 0; k < bins.size(); ++k)
    {
        std::complex<double> sum;
        for (size_t i = 0; i < n; ++i)
            sum += x[i] * w[(k * i) % n];
        bins[k] = sum / std::sqrt (double (n));
    }
    return bins;
}

// The real signal whose bins 0 .. N/2 are given (Hermitian extension), scaled by 1/sqrt(N).
std::vector<double> naiveInverse (const std::vector<std::complex<double>>& bins, size_t n)
{
    const auto w = twiddles (n);
    std::vector<double> x (n);
    for (size_t i = 0; i < n; ++i)
    {
        // The DC and Nyquist bins occur once in a Hermitian spectrum. The Nyquist twiddle
        // alternates between +1 and -1 with i.
        double sum = bins[0].real() + bins[n / 2].real() * ((i % 2 == 0) ? 1.0 : -1.0);
        for (size_t k = 1; k < n / 2; ++k)
            sum += 2.0 * (bins[k] * std::conj (w[(k * i) % n])).real();
        x[i] = sum / std::sqrt (double (n));
    }
    return x;
}

struct TransformCase
{
    int size;
    size_t misalignment; // floats the arrays are shifted off the allocator's alignment
};

class RealFftAgainstNaiveDft : public ::testing::TestWithParam<TransformCase>
{
};

TEST_P (RealFftAgainstNaiveDft, ForwardAndInverseMatchTheScaledDft)
{
    const auto [n, offset] = GetParam();
    const auto bins = size_t (n / 2 + 1);
    const auto input = randomSignal (size_t (n), unsigned (n));
    const auto expected = naiveForward (input);
    // The tolerance grows with log2 N: n = 16 allows 8e-6 and n = 4096 allows 2.4e-5.
    const auto tolerance = 2e-6 * std::log2 (double (n));

    RealFft fft;
    ASSERT_TRUE (fft.prepare (n));
    EXPECT_EQ (fft.getNumBins(), int (bins));

    // Four spare elements let the arrays start one float late and still hold N samples and N/2 + 1
    // bins.
    FftBuffer<float> time (size_t (n) + 4);
    FftBuffer<std::complex<float>> spectrum (bins + 4);
    auto* x = time.data() + offset;
    // The offset counts floats, so an offset of 1 puts the complex array half an element past the
    // buffer's start.
    auto* y = reinterpret_cast<std::complex<float>*> (reinterpret_cast<float*> (spectrum.data()) + offset);

    for (size_t i = 0; i < size_t (n); ++i)
        x[i] = float (input[i]);

    fft.forward (x, y);

    for (size_t k = 0; k < bins; ++k)
    {
        EXPECT_NEAR (y[k].real(), expected[k].real(), tolerance) << "bin " << k;
        EXPECT_NEAR (y[k].imag(), expected[k].imag(), tolerance) << "bin " << k;
    }
    // The DC and Nyquist outputs of a real signal must have imaginary parts of exactly zero.
    EXPECT_EQ (y[0].imag(), 0.0f);
    EXPECT_EQ (y[bins - 1].imag(), 0.0f);

    // Inverse of an arbitrary half spectrum (with real DC and Nyquist bins).
    auto halfSpectrum = naiveForward (randomSignal (size_t (n), unsigned (n) + 1));
    // Copying the bins through y and back gives the reference the same float-rounded bins that
    // RealFft reads.
    for (size_t k = 0; k < bins; ++k)
        y[k] = std::complex<float> (halfSpectrum[k]);
    for (size_t k = 0; k < bins; ++k)
        halfSpectrum[k] = std::complex<double> (y[k]);

    const auto expectedTime = naiveInverse (halfSpectrum, size_t (n));
    fft.inverse (y, x);

    for (size_t i = 0; i < size_t (n); ++i)
        EXPECT_NEAR (x[i], expectedTime[i], tolerance) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P (SizesAndAlignments, RealFftAgainstNaiveDft,
                          ::testing::Values (TransformCase{16, 0}, TransformCase{4096, 0}, TransformCase{4096, 1}, TransformCase{8192, 0}));

TEST (RealFft, UnnormalisedRoundTripScalesByN)
{
    constexpr int n = 64;
    RealFft fft;
    ASSERT_TRUE (fft.prepare (n));
    // 0.125 is 1/sqrt(64), the per-direction factor that the unnormalised calls leave out.
    EXPECT_FLOAT_EQ (fft.getNormalisation(), 0.125f);

    FftBuffer<float> time (n), result (n);
    FftBuffer<std::complex<float>> spectrum (n / 2 + 1);
    const auto input = randomSignal (n, 7);
    for (int i = 0; i < n; ++i)
        time[size_t (i)] = float (input[size_t (i)]);

    fft.forwardUnnormalised (time.data(), spectrum.data());
    fft.inverseUnnormalised (spectrum.data(), result.data());

    // Without either 1/sqrt(N) factor, the round trip comes back 64 times larger.
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR (result[size_t (i)], float (n) * time[size_t (i)], 1e-4f);
}

TEST (RealFft, RefusedSizeKeepsThePreviousSetUp)
{
    RealFft fft;
    EXPECT_FALSE (fft.isPrepared());

    // Sizes 0, -8 and 7 are all refused, and none of them marks the instance prepared.
    for (const int size : {0, -8, 7})
        EXPECT_FALSE (fft.prepare (size)) << size;
    EXPECT_FALSE (fft.isPrepared());

    ASSERT_TRUE (fft.prepare (32));
    // A refused prepare keeps the earlier size of 32 and does not leave the instance unprepared.
    EXPECT_FALSE (fft.prepare (33));
    EXPECT_TRUE (fft.isPrepared());
    EXPECT_EQ (fft.getSize(), 32);
}

TEST (RealFft, UnpreparedTransformsLeaveTheOutputAlone)
{
    RealFft fft;
    std::vector<float> time (8, 0.5f);
    std::vector<std::complex<float>> spectrum (5, {2.0f, 3.0f});

    fft.forward (time.data(), spectrum.data());
    fft.inverse (spectrum.data(), time.data());

    // The untouched values 2 + 3i and 0.5 show that neither call wrote anything.
    EXPECT_EQ (spectrum[0], std::complex<float> (2.0f, 3.0f));
    EXPECT_EQ (time[0], 0.5f);
}
} // namespace

namespace
{
// Hosts may prepare several instances at once; each must still get working transforms.
TEST (RealFft, InstancesPreparedOnManyThreadsAtOnceAllWork)
{
    constexpr int numThreads = 8;
    std::vector<std::thread> threads;
    // Each thread writes only its own failures slot, so the threads never write the same element.
    std::vector<int> failures (numThreads, 0);

    for (int t = 0; t < numThreads; ++t)
        threads.emplace_back ([t, &failures]
                              {
                                  for (int round = 0; round < 30; ++round)
                                  {
                                      // Sizes cycle through 64, 128, 256 and 512, so threads
                                      // prepare different sizes at the same time.
                                      const int n = 64 << ((t + round) % 4);
                                      RealFft fft;
                                      RealFft moved;
                                      if (! fft.prepare (n))
                                      {
                                          ++failures[size_t (t)];
                                          continue;
                                      }
                                      // Working through the moved-to instance checks that move
                                      // assignment carries the prepared set-up with it.
                                      moved = std::move (fft);

                                      FftBuffer<float> time { size_t (n) }, back { size_t (n) };
                                      FftBuffer<std::complex<float>> spectrum { size_t (n / 2 + 1) };
                                      // A unit impulse at sample 1. The normalised round trip must
                                      // return it within 1e-5 at every sample.
                                      time[1] = 1.0f;
                                      moved.forward (time.data(), spectrum.data());
                                      moved.inverse (spectrum.data(), back.data());
                                      for (int i = 0; i < n; ++i)
                                          if (std::abs (back[size_t (i)] - time[size_t (i)]) > 1e-5f)
                                              ++failures[size_t (t)];
                                  } });

    for (auto& thread : threads)
        thread.join();

    for (int t = 0; t < numThreads; ++t)
        EXPECT_EQ (failures[size_t (t)], 0) << "thread " << t;
}
} // namespace
