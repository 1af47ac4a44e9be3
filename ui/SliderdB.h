#pragma once

#include "ui/CustomSlider.h"

namespace tk::vx
{
/**
    A slider whose travel follows a dB range of its own (the gain breakpoint range in the
    product), and whose default texts read "-INF dB" at or below -100 and "+0.0 dB" style above.

    The range given here is used only to map between value and position; the slider's value
    range (setRange) is set by whoever sets the slider up, usually ParameterAttachment::initSlider.
    Typed text reads as a number of at least -100 dB; a text that is no number reads as -100.

    Threading: message thread only.
*/
class SliderdB : public CustomSlider
{
public:
    SliderdB (const juce::String& componentName, const juce::NormalisableRange<float>& range);
    ~SliderdB() override;

    void paint (juce::Graphics&) override;
    /** Also passes the change on to the parent, so it travels up the component hierarchy. */
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    void resized() override;

    double proportionOfLengthToValue (double proportion) override;
    /** The value snapped to the range's legal steps, then mapped: always 0..1. */
    double valueToProportionOfLength (double value) override;

    /** The value below which (inclusive) the texts read "-INF dB". */
    static constexpr double minusInfinityDb = -100.0;

protected:
    juce::NormalisableRange<float> range;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderdB)
};
} // namespace tk::vx
