/*
 * A test signal generator: fill writes one sine value per sample index to every channel of a
 * buffer and keeps the phase, so consecutive calls join without a jump.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace tk::vx::testing
{
/** A sine that continues its phase from one block to the next. */
struct Sine
{
    double frequency, sampleRate;
    float amplitude = 1.0f;
    double phase = 0.0;

    void fill (juce::AudioBuffer<float>& buffer)
    {
        const auto increment = juce::MathConstants<double>::twoPi * frequency / sampleRate;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto sample = amplitude * (float) std::sin (phase);
            // Wrapping the phase into 0..2π keeps the argument of std::sin small over long runs;
            // at 1 kHz and 44.1 kHz each sample adds about 0.1425 rad.
            phase = std::fmod (phase + increment, juce::MathConstants<double>::twoPi);

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                buffer.setSample (channel, i, sample);
        }
    }
};
} // namespace tk::vx::testing
