// One host block of the product processor with every feature on, against the block's real-time
// period. Blocks that complete a hop carry its cost, so besides the mean the worst block counts:
// that is what must fit in the period (at 192 kHz with blocks of 64, 333 us; at 96 kHz with
// blocks of 32, 333 us too). The per-block
// figures are the thread's own CPU time, so a busy machine preempting the thread does not count
// as the processor's cost; the benchmark's own Time column is wall-clock. On a shared machine a
// rare block can still be slowed from outside, so the 99.9th percentile is given beside the worst,
// and steady_worst: the blocks repeat the same pattern of hops and meter refreshes every 4800
// blocks, so each position of that pattern is taken at its quickest over the passes, and the
// worst position is what the processor itself costs at its worst.
// The third argument, when 1, sweeps the band-pass: every parameter that changes its curve takes a
// new value before every block, as fast automation does.
#include "engine/QuorvendaAudioProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>
#include <time.h>

namespace
{
using tk::vx::quorvenda::QuorvendaAudioProcessor;

void setRaw (QuorvendaAudioProcessor& p, const char* id, float value)
{
    auto* parameter = p.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void everyFeatureOn (QuorvendaAudioProcessor& p)
{
    setRaw (p, "Center Prominence", 6.0f);
    setRaw (p, "Level Trim", 3.0f);
    setRaw (p, "Center Width", 40.0f);
    setRaw (p, "Center Bandpass Low", 120.0f);
    setRaw (p, "Center Bandpass Low Slope", -18.0f);
    setRaw (p, "Center Bandpass High", 9000.0f);
    setRaw (p, "Center Bandpass High Slope", -6.0f);
    setRaw (p, "Mute Left", 1.0f);
    setRaw (p, "Center Gain", 2.0f);
    setRaw (p, "Right Gain", -4.0f);
}

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
}

// A multiple of the blocks between two hops and between two loudness refreshes at every setting
// below (at 192 kHz / 64: 64 and 300; at 48 kHz / 512: 2 and 10).
constexpr size_t patternBlocks = 4800;

/** The worst position of the block pattern, each position at its quickest over the passes. */
double steadyWorst (const std::vector<double>& blockSeconds)
{
    const auto passes = blockSeconds.size() / patternBlocks;

    if (passes == 0)
        return 0.0;

    double worst = 0.0;

    for (size_t position = 0; position < patternBlocks; ++position)
    {
        auto quickest = blockSeconds[position];
        for (size_t pass = 1; pass < passes; ++pass)
            quickest = std::min (quickest, blockSeconds[pass * patternBlocks + position]);
        worst = std::max (worst, quickest);
    }

    return worst;
}

void processBlock (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    const auto rate = (double) state.range (0);
    const auto blockSize = (int) state.range (1);
    const auto sweep = state.range (2) != 0;

    QuorvendaAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
    everyFeatureOn (processor);

    // A second of stereo noise, fed round and round.
    const auto inputLength = (int) rate;
    juce::AudioBuffer<float> input (2, inputLength);
    std::mt19937 generator (7);
    std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < inputLength; ++i)
            input.setSample (c, i, distribution (generator));

    juce::AudioBuffer<float> host (5, blockSize);
    juce::MidiBuffer midi;
    auto* leftGain = processor.parameters.getParameter ("Left Gain");
    int position = 0, block = 0;
    double worstSeconds = 0.0, totalSeconds = 0.0;
    std::vector<double> blockSeconds;
    blockSeconds.reserve ((size_t) state.max_iterations);

    // A second of audio first: every buffer touched, the meters' rings full, as in a running host.
    for (int i = 0; i < inputLength / blockSize; ++i)
    {
        for (int c = 0; c < 2; ++c)
            host.copyFrom (c, 0, input, c, i * blockSize, blockSize);
        processor.processBlock (host, midi);
    }

    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            host.copyFrom (c, 0, input, c, position, blockSize);
        position = (position + blockSize) % (inputLength - blockSize);

        // A gain that moves every block keeps the ramps running.
        leftGain->setValueNotifyingHost (leftGain->convertTo0to1 ((block % 2) == 0 ? -6.0f : -5.0f));

        if (sweep)
        {
            const auto step = (float) (block % 200);
            setRaw (processor, "Center Bandpass Low", 100.0f + 20.0f * step);
            setRaw (processor, "Center Bandpass Low Slope", (block % 3) == 0 ? -18.0f : -6.0f);
            setRaw (processor, "Center Bandpass High", 18000.0f - 40.0f * step);
            setRaw (processor, "Center Bandpass High Slope", (block % 2) == 0 ? -12.0f : -6.0f);
        }

        ++block;

        const auto start = std::chrono::steady_clock::now();
        const auto cpuStart = threadCpuSeconds();
        processor.processBlock (host, midi);
        const auto cpu = threadCpuSeconds() - cpuStart;
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

        state.SetIterationTime (elapsed.count());
        worstSeconds = std::max (worstSeconds, cpu);
        totalSeconds += cpu;
        blockSeconds.push_back (cpu);
        benchmark::DoNotOptimize (host.getReadPointer (0));
    }

    const auto periodMicroseconds = 1.0e6 * blockSize / rate;
    state.counters["steady_worst_us"] = 1.0e6 * steadyWorst (blockSeconds);
    state.counters["mean_us"] = 1.0e6 * totalSeconds / (double) state.iterations();
    state.counters["worst_us"] = 1.0e6 * worstSeconds;
    for (const auto& [name, fraction] : { std::pair { "p99_us", 0.99 }, { "p99.9_us", 0.999 } })
    {
        const auto at = blockSeconds.begin() + (std::ptrdiff_t) ((double) blockSeconds.size() * fraction);
        std::nth_element (blockSeconds.begin(), at, blockSeconds.end());
        state.counters[name] = blockSeconds.empty() ? 0.0 : 1.0e6 * *at;
    }
    state.counters["period_us"] = periodMicroseconds;
    state.counters["worst_of_period"] = 1.0e6 * worstSeconds / periodMicroseconds;
    state.counters["hops"] = (double) state.iterations() * blockSize / (double) processor.engine->getHopSize();
}
} // namespace

// Enough blocks for a few hundred hops each; the hop sets the worst block.
// Arguments: rate, block size, band-pass sweep.
BENCHMARK (processBlock)->Args ({ 48000, 512, 0 })->Iterations (20000)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (processBlock)->Args ({192000, 64, 0})->Iterations (48000)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (processBlock)->Args ({96000, 32, 0})->Iterations (48000)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (processBlock)->Args ({ 48000, 512, 1 })->Iterations (20000)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (processBlock)->Args ({192000, 64, 1})->Iterations (48000)->UseManualTime()->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
