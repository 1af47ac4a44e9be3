#include "ui/ValueBoxLabel.h"

#include "ui/ValueTextEditor.h"

namespace tk::vx
{
ValueBoxLabel::ValueBoxLabel (juce::Slider& s)
    : juce::Label ({}, {}), slider (s)
{
}

ValueBoxLabel::~ValueBoxLabel() = default;

void ValueBoxLabel::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    // Swallowed: the wheel over a value box must not move the slider behind it.
}

namespace
{
void copyColourIfSpecified (juce::Label& label, juce::TextEditor& editor, int labelColourId, int editorColourId)
{
    if (label.isColourSpecified (labelColourId) || label.getLookAndFeel().isColourSpecified (labelColourId))
        editor.setColour (editorColourId, label.findColour (labelColourId));
}
} // namespace

juce::TextEditor* ValueBoxLabel::createEditorComponent()
{
    // The same set-up as juce::Label's own editor, with the stepping editor in its place.
    auto* editor = new ValueTextEditor (getName(), slider);
    editor->applyFontToAllText (getLookAndFeel().getLabelFont (*this));
    copyAllExplicitColoursTo (*editor);

    copyColourIfSpecified (*this, *editor, textWhenEditingColourId, juce::TextEditor::textColourId);
    copyColourIfSpecified (*this, *editor, backgroundWhenEditingColourId, juce::TextEditor::backgroundColourId);
    copyColourIfSpecified (*this, *editor, outlineWhenEditingColourId, juce::TextEditor::focusedOutlineColourId);

    editor->setJustification (getJustificationType());
    return editor;
}
} // namespace tk::vx
