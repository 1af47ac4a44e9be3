#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace tk::vx::quorvenda::render
{
/** A short generated stereo mix to show the split: a sung vowel in the centre, a plucked string
    only on the left and bell-like mallet notes only on the right. Always the same samples. */
juce::AudioBuffer<float> makeDemoMix (double sampleRate, double seconds = 8.0);
} // namespace tk::vx::quorvenda::render
