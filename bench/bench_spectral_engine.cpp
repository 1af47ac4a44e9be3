// Cost of one hop of the spectral engine against its floor, the five transforms it must run.
// Each benchmark processes exactly one hop per iteration at 48, 96 and 192 kHz; the summary
// at the end prints the whole hop as a multiple of the floor.
#include "engine/RealFft.h"
#include "engine/SpectralEngine.h"
#include "support/TimeRecorder.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <complex>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{
using tk::vx::FftBuffer;
using tk::vx::RealFft;
using tk::vx::quorvenda::SpectralEngine;

size_t hopFor (int rate)
{
    SpectralEngine engine;
    engine.prepare (rate);
    return engine.getHopSize();
}

std::vector<float> noise (size_t n, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);
    std::vector<float> signal (n);
    for (auto& x : signal)
        x = distribution (generator);
    return signal;
}

// (a) Two forward and three inverse transforms of 4c points, nothing else.
void fftFloor (benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto c = hopFor (int (state.range (0)));
    const auto n = 4 * c;
    RealFft fft;
    fft.prepare (int (n));

    std::vector<FftBuffer<float>> frames;
    for (unsigned seed = 0; seed < 2; ++seed)
    {
        frames.emplace_back (n);
        const auto signal = noise (2 * c, seed);
        std::copy (signal.begin(), signal.end(), frames.back().data());
    }
    FftBuffer<float> time (n);
    FftBuffer<std::complex<float>> left (2 * c + 1), right (2 * c + 1);

    for (auto _ : state)
    {
        fft.forwardUnnormalised (frames[0].data(), left.data());
        fft.forwardUnnormalised (frames[1].data(), right.data());
        fft.inverseUnnormalised (left.data(), time.data());
        fft.inverseUnnormalised (right.data(), time.data());
        // The third inverse reads what the first left behind: bounded values, same cost.
        fft.inverseUnnormalised (left.data(), time.data());
        benchmark::DoNotOptimize (time.data());
    }
}

SpectralEngine::BlockSettings neutralSettings()
{
    SpectralEngine::BlockSettings settings;
    settings.bandpass = {20.0f, -12.0f, 20000.0f, -12.0f};
    settings.prominence = SpectralEngine::prominenceSettingsFor (0.0f);
    settings.widthFactor = SpectralEngine::widthFactorFor (0.0f);
    return settings;
}

SpectralEngine::BlockSettings activeSettings()
{
    auto settings = neutralSettings();
    settings.prominence = SpectralEngine::prominenceSettingsFor (4.5f);
    settings.widthFactor = SpectralEngine::widthFactorFor (37.0f);
    settings.bandpass = {300.0f, -12.0f, 8000.0f, -18.0f};
    return settings;
}

// (b) and (c): one block of exactly one hop through the engine, settings handed over first.
void wholeHop (benchmark::State& state, const SpectralEngine::BlockSettings& settings)
{
    const juce::ScopedNoDenormals noDenormals;
    SpectralEngine engine;
    engine.prepare (int (state.range (0)));
    const auto c = engine.getHopSize();

    const auto left = noise (c, 1), right = noise (c, 2);
    std::vector<std::vector<float>> outputs (6, std::vector<float> (c));
    const float* inputs[]{left.data(), right.data()};
    float* outs[]{outputs[0].data(), outputs[1].data(), outputs[2].data(), outputs[3].data(), outputs[4].data(), outputs[5].data()};

    for (auto _ : state)
    {
        engine.setBlockSettings (settings);
        engine.process (inputs, outs, int (c));
        benchmark::DoNotOptimize (outs[0]);
    }
}

void hopNeutral (benchmark::State& state)
{
    wholeHop (state, neutralSettings());
}
void hopActive (benchmark::State& state)
{
    wholeHop (state, activeSettings());
}

// The machine may be busy: the summary uses the median of several repetitions.
#define QUORVENDA_HOP_BENCHMARK(function) \
    BENCHMARK (function)->Arg (48000)->Arg (96000)->Arg (192000)->Unit (benchmark::kMicrosecond)->Repetitions (7)->ReportAggregatesOnly (true)

QUORVENDA_HOP_BENCHMARK (fftFloor);
QUORVENDA_HOP_BENCHMARK (hopNeutral);
QUORVENDA_HOP_BENCHMARK (hopActive);

void printSummary (const tk::vx::bench::TimeRecorder& times)
{
    std::printf ("\nWhole hop as a multiple of the transform floor (targets: neutral <= 1.5, active <= 3):\n");
    std::printf ("%8s %10s %12s %12s %9s %9s\n", "rate", "floor us", "neutral us", "active us", "neutral", "active");

    for (const auto* rate : { "48000", "96000", "192000" })
    {
        const auto floor = times.timeOf ("fftFloor", rate), neutral = times.timeOf ("hopNeutral", rate), active = times.timeOf ("hopActive", rate);

        if (floor > 0.0)
            std::printf ("%8s %10.2f %12.2f %12.2f %8.2fx %8.2fx\n", rate, floor, neutral, active, neutral / floor, active / floor);
    }
}
} // namespace

int main (int argc, char** argv)
{
    return tk::vx::bench::runWithSummary (argc, argv, printSummary);
}
