#pragma once

#include "ui/CustomSlider.h"

namespace tk::vx
{
/**
    A slider with JUCE's linear mapping that lays itself out again on every value change (the
    shared look and feel places a floating value box next to the thumb), and picks up its look
    and feel's colours again when it is placed into a parent.

    Threading: message thread only.
*/
class SliderLinear : public CustomSlider
{
public:
    explicit SliderLinear (const juce::String& componentName);
    ~SliderLinear() override;

    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void valueChanged() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLinear)
};
} // namespace tk::vx
