/*
 * Maps a dB slider's travel through a NormalisableRange of its own and supplies default text
 * conversions that floor at minusInfinityDb. The conversions are installed only when no hook is
 * set yet. The range drives only the mapping between position and value.
 */
#include "ui/SliderdB.h"

#include <cmath>

namespace tk::vx
{
SliderdB::SliderdB (const juce::String& componentName, const juce::NormalisableRange<float>& r)
    : CustomSlider (componentName), range (r)
{
    if (valueFromTextFunction == nullptr)
    {
        valueFromTextFunction = [] (const juce::String& text)
        {
            const auto value = text.getDoubleValue();
            // A NaN fails every comparison, so it lands on the floor as well.
            return value > minusInfinityDb ? value : minusInfinityDb;
        };
    }

    if (textFromValueFunction == nullptr)
    {
        textFromValueFunction = [] (double value)
        {
            if (! (value > minusInfinityDb))
                return juce::String ("-INF dB");

            // For example, 0 reads "+0.0 dB" and -6 reads "-6.0 dB".
            return (value >= 0.0 ? "+" : "") + juce::String (value, 1) + " dB";
        };
    }

    setSize (600, 400);
}

SliderdB::~SliderdB() = default;

void SliderdB::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);
}

void SliderdB::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    juce::Slider::modifierKeysChanged (modifiers);

    // Passed up after the slider's own handling, so the parent also reacts to modifier changes
    // this slider receives.
    if (auto* parent = getParentComponent())
        parent->modifierKeysChanged (modifiers);
}

void SliderdB::resized()
{
    juce::Slider::resized();
}

double SliderdB::proportionOfLengthToValue (double proportion)
{
    // The proportion is cast to float to match the range's type.
    return range.convertFrom0to1 (static_cast<float> (proportion));
}

double SliderdB::valueToProportionOfLength (double value)
{
    return range.convertTo0to1 (range.snapToLegalValue (static_cast<float> (value)));
}
} // namespace tk::vx
