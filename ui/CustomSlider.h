#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tk::vx
{
/**
    Common base of the maker's sliders. It adds nothing to juce::Slider; the drawing of tracks,
    thumbs and value boxes belongs to the shared look and feel.
*/
class CustomSlider : public juce::Slider
{
public:
    explicit CustomSlider (const juce::String& componentName) : juce::Slider (componentName) {}
    ~CustomSlider() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSlider)
};
} // namespace tk::vx
