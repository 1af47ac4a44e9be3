/*
 * Shared helpers for the spectral engine tests. They make seeded test signals and a neutral
 * settings hand-over, and run() drives an engine through a signal block by block. Error measures
 * compare outputs against delayed, scaled inputs. An engine keeps its state between run() calls,
 * so consecutive calls continue one stream.
 */
#pragma once

#include "engine/SpectralEngine.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace spectraltest
{
using tk::vx::quorvenda::SpectralEngine;

using Outputs = std::array<std::vector<float>, SpectralEngine::numOutputChannels>;

constexpr std::array<int, 6> supportedRates{44100, 48000, 88200, 96000, 176400, 192000};

inline std::vector<float> noise (size_t n, unsigned seed, float amplitude = 0.5f)
{
    // A fixed seed gives the same signal on every call, so outputs of separate engines can be
    // compared bit for bit.
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-amplitude, amplitude);
    std::vector<float> signal (n);
    for (auto& x : signal)
        x = distribution (generator);
    return signal;
}

inline std::vector<float> sine (size_t n, double cyclesPerSample, float amplitude = 0.5f)
{
    std::vector<float> signal (n);
    for (size_t i = 0; i < n; ++i)
        signal[i] = amplitude * float (std::sin (2.0 * M_PI * cyclesPerSample * double (i)));
    return signal;
}

inline std::vector<float> scaled (const std::vector<float>& signal, float gain)
{
    auto result = signal;
    for (auto& x : result)
        x *= gain;
    return result;
}

/** The neutral hand-over of a block: prominence 0 dB, width 0, band-pass 20 Hz to 20 kHz. */
inline SpectralEngine::BlockSettings neutralSettings()
{
    SpectralEngine::BlockSettings settings;
    settings.bandpass = {20.0f, -12.0f, 20000.0f, -12.0f};
    settings.prominence = SpectralEngine::prominenceSettingsFor (0.0f);
    settings.widthFactor = SpectralEngine::widthFactorFor (0.0f);
    return settings;
}

/** Feeds the whole signal in blocks of blockSize, handing over settings before each block
    as the processor does; returns the six output streams. */
inline Outputs run (SpectralEngine& engine, const std::vector<float>& left, const std::vector<float>& right,
                    size_t blockSize, const SpectralEngine::BlockSettings& settings)
{
    const auto total = left.size();
    Outputs outputs;
    for (auto& channel : outputs)
        channel.assign (total, -1.0f);

    for (size_t start = 0; start < total; start += blockSize)
    {
        // The last block is shorter when total is not a multiple of blockSize. For example, 5000
        // samples in blocks of 700 give seven full blocks and one block of 100.
        const auto n = std::min (blockSize, total - start);
        const float* inputs[]{left.data() + start, right.data() + start};
        float* outs[SpectralEngine::numOutputChannels];
        for (size_t k = 0; k < outputs.size(); ++k)
            outs[k] = outputs[k].data() + start;

        // Settings are handed over before every block, even when unchanged, so each block gets the
        // same hand-over.
        engine.setBlockSettings (settings);
        engine.process (inputs, outs, int (n));
    }
    return outputs;
}

/** Largest |a[i + delay] - b[i] * gain| over the samples both cover. */
inline float maxDelayedError (const std::vector<float>& output, const std::vector<float>& input, size_t delay, float gain = 1.0f)
{
    float worst = 0.0f;
    // Samples are compared only while i + delay stays inside output, so a delay at or beyond its
    // size gives 0.
    for (size_t i = 0; i + delay < output.size(); ++i)
        worst = std::max (worst, std::abs (output[i + delay] - gain * input[i]));
    return worst;
}

// Starting at from lets leading samples, such as the latency, be skipped.
inline float maxAbs (const std::vector<float>& signal, size_t from = 0)
{
    float worst = 0.0f;
    for (size_t i = from; i < signal.size(); ++i)
        worst = std::max (worst, std::abs (signal[i]));
    return worst;
}
} // namespace spectraltest
