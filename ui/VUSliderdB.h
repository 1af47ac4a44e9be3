#pragma once

#include "ui/SliderdB.h"

namespace tk::vx
{
/**
    The vertical gain fader of a channel strip that is also its level meter: a dB scale, a meter
    bar filled to the loudness level, a marker at the held peak, and the fader's own thumb marker;
    the gain text is the slider's value box below it.

    A component name with a ";"-separated token "mute" draws the meter in greys.
    A level that is zero, negative or not finite draws as -100 dB: no fill, no marker.

    Threading: message thread only; the writer of the levels repaints the slider.
*/
class VUSliderdB : public SliderdB
{
public:
    VUSliderdB (const juce::String& componentName, const juce::NormalisableRange<float>& range);
    ~VUSliderdB() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The channel's loudness, linear amplitude. */
    float loudnessLevel = 0.0f;
    /** The channel's held peak, linear amplitude. */
    float peakLevel = 0.0f;

    /** dB of a linear level, floored at -100; -100 for zero, negative and non-finite levels. */
    static float levelToDecibels (float level) noexcept;

private:
    juce::ColourGradient meterGradient;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUSliderdB)
};
} // namespace tk::vx
