#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tk::vx
{
/**
    The text box of the maker's sliders. Unlike a plain juce::Label it ignores the mouse wheel (so
    scrolling over the box never moves the slider), and while it is edited its editor is a
    ValueTextEditor, in which the up and down arrow keys step the value by the slider's interval.

    Its justification, keyboard type, colours and font are set by whoever creates it (the shared
    look and feel's createSliderTextBox, or SliderMinMax for its thumb labels).

    Threading: message thread only.
*/
class ValueBoxLabel : public juce::Label
{
public:
    /** An unnamed, empty label bound to the slider it belongs to (not owned). */
    explicit ValueBoxLabel (juce::Slider& slider);
    ~ValueBoxLabel() override;

    /** Does nothing, and does not pass the event on to the slider. */
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

protected:
    /** A ValueTextEditor set up as juce::Label sets up its own editor. */
    juce::TextEditor* createEditorComponent() override;

private:
    juce::Slider& slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueBoxLabel)
};
} // namespace tk::vx
