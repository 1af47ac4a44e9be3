#pragma once

#include "ui/SliderLinear.h"

#include <memory>

namespace tk::vx
{
/**
    A two-value horizontal slider with an editable value label ("bubble") beside each thumb.

    - A double click, or an Alt-click, restores the defaults set by setDefaultMinMax (only once
      they are set); the next press-and-drag after such a reset moves both thumbs together.
    - A value typed into a label moves that label's own thumb, bracketed by a drag start and a
      drag end for the slider's listeners, even when both thumbs sit at the same value.

    The labels are made by the look and feel's createSliderTextBox (ValueBoxLabel with the shared
    look and feel) and placed on every paint with LookAndFeel_Global::getThumbValueBoxBounds.

    Threading: message thread only.
*/
class SliderMinMax : public SliderLinear,
                     public juce::Label::Listener
{
public:
    explicit SliderMinMax (const juce::String& componentName);
    ~SliderMinMax() override;

    /** Enables the return to default and stores the pair it restores, the minimum clipped to
        the range's start and the maximum to its end. Set the range first. */
    void setDefaultMinMax (double min, double max);

    double getDefaultMin() const noexcept { return defaultMin; }
    double getDefaultMax() const noexcept { return defaultMax; }
    /** True from a reset until the next mouse release. */
    bool isDragAfterReset() const noexcept { return dragAfterReset; }

    juce::Label* getMinLabel() const noexcept { return minLabel.get(); }
    juce::Label* getMaxLabel() const noexcept { return maxLabel.get(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void valueChanged() override;

    void labelTextChanged (juce::Label* label) override;

private:
    void placeLabels();

    std::unique_ptr<juce::Label> minLabel, maxLabel;
    double defaultMin = 0.0, defaultMax = 0.0;
    bool dragAfterReset = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderMinMax)
};
} // namespace tk::vx
