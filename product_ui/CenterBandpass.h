#pragma once

#include "core/IPlugin.h"
#include "engine/QuorvendaParameters.h"
#include "ui/ParameterAttachment.h"
#include "ui/SliderMinMax.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace tk::vx::quorvenda::component
{
/**
    The "CENTER BANDPASS EQ" panel: a two-thumb slider for the low and high band-pass
    frequencies and two rows of slope buttons (-18, -12, -6 dB/oct) for the low and high slopes.

    The slider shows what the two frequency parameters hold, whatever order their changes arrive
    in; showing them writes nothing. The panel writes only what the user does: a drag (or a typed
    value) writes the dragged thumb's parameter, and the other one's only while the drag links the
    thumbs; a reset writes both, in one undo step. Every gesture begun is ended, at the latest when
    the panel goes away. A frequency that is no number shows as its default, as it plays.

    Threading: message thread only; parameter changes from other threads arrive through
    ParameterAttachment.
*/
class CenterBandpass : public juce::Component,
                       public juce::Slider::Listener,
                       public juce::Button::Listener,
                       public QuorvendaParameters,
                       public ParameterAttachment
{
public:
    explicit CenterBandpass (IPlugin& plugin);
    ~CenterBandpass() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void valueChanged (int parameterIndex, float value) override;

    SliderMinMax& getSlider() const noexcept { return *bandpassSlider; }
    juce::Label& getTitleLabel() const noexcept { return *titleLabel; }

    /** The slope buttons of a row (parameter 4 or 6), in the order -18, -12, -6 dB/oct. */
    std::array<juce::ImageButton*, 3> getSlopeButtons (int slopeParameterIndex) const;

    /** 1 (low) or 2 (high) while that thumb is dragged, -1 otherwise. */
    int getDraggedThumb() const noexcept { return draggedThumb; }

private:
    static constexpr int lowIndex = 3, lowSlopeIndex = 4, highIndex = 5, highSlopeIndex = 6;

    std::unique_ptr<juce::ImageButton> makeSlopeButton (const juce::String& name, int radioGroup,
                                                        const void* normal, int normalSize,
                                                        const void* down, int downSize);
    juce::RangedAudioParameter* parameterAt (int index) const;
    /** The slider's value for a frequency parameter (3 or 5). */
    float thumbValue (int index) const;
    bool differsFromParameter (int index, float value) const;
    /** Moves both thumbs to what the frequency parameters hold, telling nobody. */
    void showFrequencies();
    void writeDraggedThumbs();
    void writeReset();
    void endOpenGestures();

    int draggedThumb = -1;
    /** Change gestures open on the low and high frequency, during a drag. */
    bool lowGestureOpen = false, highGestureOpen = false;

    std::unique_ptr<SliderMinMax> bandpassSlider;
    std::unique_ptr<juce::ImageButton> lowSlope18Button, lowSlope12Button, lowSlope6Button;
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::ImageButton> highSlope12Button, highSlope18Button, highSlope6Button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CenterBandpass)
};
} // namespace tk::vx::quorvenda::component
