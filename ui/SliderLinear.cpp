#include "ui/SliderLinear.h"

namespace tk::vx
{
SliderLinear::SliderLinear (const juce::String& componentName)
    : CustomSlider (componentName)
{
    setSize (600, 400);
}

SliderLinear::~SliderLinear() = default;

void SliderLinear::parentHierarchyChanged()
{
    // Picks up the colours of the look and feel that the new parent hands down.
    lookAndFeelChanged();
}

void SliderLinear::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);
}

void SliderLinear::resized()
{
    juce::Slider::resized();
}

void SliderLinear::valueChanged()
{
    // The look and feel's value box follows the thumb, so the layout depends on the value.
    resized();
}
} // namespace tk::vx
