#pragma once

#include "ui/SliderLinear.h"

#include <functional>
#include <memory>
#include <optional>

namespace tk::vx
{
/**
    A two-value horizontal slider with an editable value label ("bubble") beside each thumb.

    - A drag moves one thumb, which stops at the other instead of pushing it along.
    - With Shift held, or on the next press-and-drag after a reset, the other thumb moves along at
      the distance on the track (the skewed scale) that the thumbs had when the link began; at an
      end of the range it stops there, and comes back to that distance when the drag turns back.
    - A double click, or an Alt-click, restores the defaults set by setDefaultMinMax (only once
      they are set) and then calls onReset.
    - A value typed into a label moves that label's own thumb only, bracketed by a drag start and
      a drag end for the slider's listeners, even when both thumbs sit at the same value or a reset
      has just happened.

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
    /** True while the current drag moves the other thumb along (until its release has been
        handled by the listeners). */
    bool isLinkedDrag() const noexcept { return linkedDrag; }

    /** Shows a pair of values that come from elsewhere, telling no listener. The thumbs cannot
        cross: a minimum above the maximum puts the minimum's thumb on the maximum's, while its
        label still reads the minimum given. */
    void showMinAndMax (double min, double max);

    /** Called on the message thread right after a reset has moved both thumbs; the listeners
        hear of it only later, as an asynchronous value change. */
    std::function<void()> onReset;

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
    /** Runs one of juce::Slider's mouse handlers without Shift, then puts the other thumb where
        the link (or its absence) wants it. */
    template <typename Handler>
    void moveDraggedThumb (bool linked, Handler&& handler);
    double proportionOf (double value) { return valueToProportionOfLength (value); }

    std::unique_ptr<juce::Label> minLabel, maxLabel;
    double defaultMin = 0.0, defaultMax = 0.0;
    bool dragAfterReset = false, linkedDrag = false;
    /** The thumbs' distance as a proportion of the track, kept while they are linked. */
    double linkedDistance = 0.0;

    /** A minimum shown above the maximum: the value its label reads while its thumb stays where
        showMinAndMax put it. */
    struct MinBeyondMax
    {
        double value, thumb;
    };
    std::optional<MinBeyondMax> minBeyondMax;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderMinMax)
};
} // namespace tk::vx
