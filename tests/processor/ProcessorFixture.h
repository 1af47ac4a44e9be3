#pragma once

#include "engine/QuorvendaAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace tk::vx::quorvenda::test
{
constexpr int numHostChannels = 5;
constexpr float foldBackGain = 0.70710677f;

// Parameter indices of the parameter table.
enum ParameterIndex
{
    centerProminence,
    levelTrim,
    centerWidth,
    bandpassLow,
    bandpassLowSlope,
    bandpassHigh,
    bandpassHighSlope,
    muteLeft,
    muteCenter,
    muteRight,
    linkLRMutes,
    leftGain,
    centerGain,
    rightGain
};

inline float raw (QuorvendaAudioProcessor& p, int index)
{
    return p.parameters.getRawParameterValue (QuorvendaParameters::parameterIDs[index])->load();
}

/** Sets a raw value as a host's automation would. */
inline void setRaw (QuorvendaAudioProcessor& p, int index, float value)
{
    auto* parameter = p.parameters.getParameter (QuorvendaParameters::parameterIDs[index]);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** Switches "Link LR Mutes" and lets the parameter tree copy it into the state, where linking reads it. */
inline void setLinking (QuorvendaAudioProcessor& p, bool on)
{
    setRaw (p, linkLRMutes, on ? 1.0f : 0.0f);
    p.parameters.copyState();
}

/** A stereo test signal: a centred tone plus a different tone on each side, deterministic. */
inline juce::AudioBuffer<float> stereoSignal (int numSamples, double sampleRate = 48000.0)
{
    juce::AudioBuffer<float> signal (2, numSamples);
    juce::Random random (1234);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = (float) (i / sampleRate);
        const auto centre = 0.3f * std::sin (juce::MathConstants<float>::twoPi * 440.0f * t);
        signal.setSample (0, i, centre + 0.2f * std::sin (juce::MathConstants<float>::twoPi * 1250.0f * t) + 0.02f * (random.nextFloat() - 0.5f));
        signal.setSample (1, i, centre + 0.2f * std::sin (juce::MathConstants<float>::twoPi * 3100.0f * t) + 0.02f * (random.nextFloat() - 0.5f));
    }

    return signal;
}

/** The same signal in both channels. */
inline juce::AudioBuffer<float> monoSignal (int numSamples)
{
    auto signal = stereoSignal (numSamples);
    signal.copyFrom (1, 0, signal, 0, 0, numSamples);
    return signal;
}

/**
    Plays the host's part: the input in blocks of blockSize through a five-channel host buffer,
    returning the five host channels. beforeBlock runs before each block (its start sample given).
*/
inline juce::AudioBuffer<float> render (QuorvendaAudioProcessor& processor,
                                        const juce::AudioBuffer<float>& input,
                                        int blockSize,
                                        bool hostBypass = false,
                                        const std::function<void (int)>& beforeBlock = {})
{
    const auto length = input.getNumSamples();
    juce::AudioBuffer<float> output (numHostChannels, length);
    juce::AudioBuffer<float> block (numHostChannels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < length; start += blockSize)
    {
        const auto n = juce::jmin (blockSize, length - start);
        juce::AudioBuffer<float> hostBlock (block.getArrayOfWritePointers(), numHostChannels, n);
        hostBlock.clear();
        hostBlock.copyFrom (0, 0, input, 0, start, n);
        hostBlock.copyFrom (1, 0, input, 1, start, n);

        if (beforeBlock != nullptr)
            beforeBlock (start);

        if (hostBypass)
            processor.processBlockBypassed (hostBlock, midi);
        else
            processor.processBlock (hostBlock, midi);

        for (int c = 0; c < numHostChannels; ++c)
            output.copyFrom (c, start, hostBlock, c, 0, n);
    }

    return output;
}

/** A processor prepared as a host would, at 48 kHz unless told otherwise. */
inline std::unique_ptr<QuorvendaAudioProcessor> preparedProcessor (int blockSize, double sampleRate = 48000.0)
{
    auto processor = std::make_unique<QuorvendaAudioProcessor>();
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

/** Largest difference of channel a of x from channel b of y times gain, over [start, start + length). */
inline float largestDifference (const juce::AudioBuffer<float>& x, int a, const juce::AudioBuffer<float>& y, int b,
                                int start, int length, float gain = 1.0f, int yOffset = 0)
{
    float largest = 0.0f;
    for (int i = start; i < start + length; ++i)
    {
        const auto difference = std::abs (x.getSample (a, i) - gain * y.getSample (b, i + yOffset));
        if (! (difference <= largest)) // a NaN counts as the largest difference of all
            largest = std::isnan (difference) ? std::numeric_limits<float>::infinity() : difference;
    }
    return largest;
}

inline float peak (const juce::AudioBuffer<float>& x, int channel, int start, int length)
{
    juce::AudioBuffer<float> silence (1, x.getNumSamples());
    silence.clear();
    return largestDifference (x, channel, silence, 0, start, length);
}
} // namespace tk::vx::quorvenda::test
