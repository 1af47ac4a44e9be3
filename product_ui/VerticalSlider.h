#pragma once

#include "core/IPlugin.h"
#include "ui/SliderLinear.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace tk::vx::quorvenda::component
{
/**
    One vertical control strip for a single parameter: the text of the range's top end, a vertical
    slider with its value box, the text of the range's bottom end and the parameter's name (one
    word per line) at the foot, on a translucent rounded panel.

    The slider is bound through JUCE's slider attachment, so the host, the value box and undo all
    go through the parameter tree; the strip only starts a new undo step when a drag begins,
    through the plug-in, under its state lock (the attachment is given no undo manager).
    For an ID that names no parameter the strip stays inert: a disabled slider, empty texts.

    Threading: message thread only.
*/
class VerticalSlider : public juce::Component,
                       public juce::Slider::Listener
{
public:
    VerticalSlider (IPlugin& plugin, const juce::String& parameterID);
    ~VerticalSlider() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void sliderDragStarted (juce::Slider* slider) override;
    void sliderValueChanged (juce::Slider* slider) override;

    /** The parameter's text of a raw value, a space and its unit label. */
    static juce::String valueTextWithLabel (const juce::RangedAudioParameter& parameter,
                                            const juce::NormalisableRange<float>& range,
                                            float value);

    SliderLinear& getSlider() const noexcept { return *slider; }
    juce::Label& getMaxValueLabel() const noexcept { return *maxValueLabel; }
    juce::Label& getMinValueLabel() const noexcept { return *minValueLabel; }
    juce::Label& getNameLabel() const noexcept { return *nameLabel; }

private:
    std::unique_ptr<juce::Label> makeLabel (const juce::String& name);

    IPlugin& plugin;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    std::unique_ptr<SliderLinear> slider;
    std::unique_ptr<juce::Label> maxValueLabel, minValueLabel, nameLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerticalSlider)
};
} // namespace tk::vx::quorvenda::component
