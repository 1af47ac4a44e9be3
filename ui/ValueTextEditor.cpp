#include "ui/ValueTextEditor.h"

#include <cmath>

namespace tk::vx
{
ValueTextEditor::ValueTextEditor (const juce::String& name, juce::Slider& s)
    : juce::TextEditor (name, 0), slider (s)
{
}

ValueTextEditor::~ValueTextEditor() = default;

bool ValueTextEditor::keyPressed (const juce::KeyPress& key)
{
    const auto keyCode = key.getKeyCode();

    if (keyCode != juce::KeyPress::upKey && keyCode != juce::KeyPress::downKey)
        return juce::TextEditor::keyPressed (key);

    auto* label = dynamic_cast<juce::Label*> (getParentComponent());

    if (label == nullptr)
        return juce::TextEditor::keyPressed (key);

    // Setting the label's text deletes this editor: everything needed afterwards is taken into
    // locals now, and nothing of this object is touched once the text is set.
    auto& ownerSlider = slider;
    const auto step = keyCode == juce::KeyPress::upKey ? ownerSlider.getInterval() : -ownerSlider.getInterval();
    const auto newValue = ownerSlider.getValueFromText (getText()) + step;

    // A text that reads as no number has nothing to step from; the key is used up.
    if (! std::isfinite (newValue))
        return true;

    const auto newText = ownerSlider.getTextFromValue (newValue);

    juce::Component::SafePointer<juce::Label> safeLabel (label);
    label->setText (newText, juce::sendNotification);

    // The label's listeners apply the value; they may have deleted or hidden the label.
    if (safeLabel == nullptr)
        return true;

    safeLabel->showEditor();

    if (auto* newEditor = safeLabel->getCurrentTextEditor())
    {
        // Centre the text line vertically in the box.
        const auto fontHeight = static_cast<int> (newEditor->getFont().getHeight());
        newEditor->setBounds (newEditor->getX(),
                              newEditor->getY() + (newEditor->getHeight() - fontHeight) / 2,
                              newEditor->getWidth(),
                              fontHeight);
    }

    return true;
}
} // namespace tk::vx
