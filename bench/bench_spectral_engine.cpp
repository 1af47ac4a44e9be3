// Cost of one hop of the spectral engine against its floor, the five transforms it must run.
// Each benchmark processes exactly one hop per iteration at 48, 96 and 192 kHz; the summary
// at the end prints the whole hop as a multiple of the floor, and what a change of the band-pass
// costs against it (the curve, beside the plain per-bin formula as a baseline).
#include "engine/RealFft.h"
#include "engine/SpectralEngine.h"
#include "support/TimeRecorder.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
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

// Two band-pass settings that attenuate nearly every bin from both sides, so a change between
// them is the most work a curve can be.
const SpectralEngine::BandpassSettings sweepEnds[] { { 20000.0f, -18.0f, 20.0f, -18.0f }, { 19000.0f, -12.0f, 25.0f, -6.0f } };

// Baseline: the curve as the formula reads, a log2f and two powf per bin.
void bandpassFormula (benchmark::State& state)
{
    const auto rate = int (state.range (0));
    const auto bins = 2 * hopFor (rate) + 1;
    std::vector<float> weights (bins);
    int change = 0;

    for (auto _ : state)
    {
        const auto& s = sweepEnds[change++ % 2];
        const auto logLow = std::log2 (s.lowHz), logHigh = std::log2 (s.highHz);
        const auto nyquist = static_cast<float> (rate * 0.5);
        const auto divisor = static_cast<float> (bins - 1);

        for (size_t k = 0; k < bins; ++k)
        {
            const auto f = static_cast<float> (k) * nyquist / divisor;
            auto low = 1.0f, high = 1.0f;
            if (!(s.lowHz <= 20.0f || f >= s.lowHz))
                low = f == 0.0f ? 0.0f : std::pow (10.0f, (logLow - std::log2 (f)) * s.lowSlope * 0.05f);
            if (!(f == 0.0f || f <= s.highHz || s.highHz >= 20000.0f))
                high = std::pow (10.0f, (std::log2 (f) - logHigh) * s.highSlope * 0.05f);
            weights[k] = low * high;
        }

        benchmark::DoNotOptimize (weights.data());
    }
}

// The engine's curve for the same changes.
void bandpassCurve (benchmark::State& state)
{
    SpectralEngine engine;
    engine.prepare (int (state.range (0)));
    int change = 0;

    for (auto _ : state)
    {
        engine.updateBandpassCurve (sweepEnds[change++ % 2]);
        benchmark::DoNotOptimize (engine.getBandWeights().data());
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
QUORVENDA_HOP_BENCHMARK (bandpassFormula);
QUORVENDA_HOP_BENCHMARK (bandpassCurve);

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

    std::printf ("\nA band-pass change (the whole curve) as a fraction of the floor (target <= 0.25):\n");
    std::printf ("%8s %12s %10s %12s %10s\n", "rate", "formula us", "formula", "curve us", "curve");

    for (const auto* rate : { "48000", "96000", "192000" })
    {
        const auto floor = times.timeOf ("fftFloor", rate), formula = times.timeOf ("bandpassFormula", rate), curve = times.timeOf ("bandpassCurve", rate);

        if (floor > 0.0)
            std::printf ("%8s %12.2f %9.2fx %12.2f %9.2fx\n", rate, formula, formula / floor, curve, curve / floor);
    }
}
} // namespace

int main (int argc, char** argv)
{
    return tk::vx::bench::runWithSummary (argc, argv, printSummary);
}
