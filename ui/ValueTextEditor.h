#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tk::vx
{
/**
    The editor of a ValueBoxLabel. The up and down arrow keys (whatever the modifiers) step the
    typed value by the slider's interval and apply it at once: the label gets the new text, which
    closes this editor, and opens a fresh one showing that text.

    Threading: message thread only.
*/
class ValueTextEditor : public juce::TextEditor
{
public:
    /** The slider is not owned; it outlives the editor. */
    ValueTextEditor (const juce::String& name, juce::Slider& slider);
    ~ValueTextEditor() override;

    /** Arrow keys step the value (this editor is deleted on the way); others go to TextEditor. */
    bool keyPressed (const juce::KeyPress& key) override;

private:
    juce::Slider& slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueTextEditor)
};
} // namespace tk::vx
