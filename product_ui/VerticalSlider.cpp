#include "product_ui/VerticalSlider.h"

#include "ui/Palette.h"

namespace tk::vx::quorvenda::component
{
VerticalSlider::VerticalSlider (IPlugin& pluginToUse, const juce::String& parameterID)
    : plugin (pluginToUse)
{
    auto* parameter = plugin.parameters.getParameter (parameterID);
    const auto range = plugin.parameters.getParameterRange (parameterID);

    slider = std::make_unique<SliderLinear> ("vertical slider");
    addAndMakeVisible (*slider);
    slider->setSliderStyle (juce::Slider::LinearVertical);
    // The look and feel's slider layout places and sizes the box.
    slider->setTextBoxStyle (juce::Slider::TextBoxAbove, false, 0, 0);
    slider->addListener (this);
    slider->setSliderSnapsToMousePosition (true);

    // No undo manager for JUCE, which would begin the drag's step on it without the state lock;
    // sliderDragStarted begins it through the plug-in.
    if (parameter != nullptr)
        attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, *slider, nullptr);
    else
        slider->setEnabled (false);

    maxValueLabel = makeLabel ("max value label");
    minValueLabel = makeLabel ("min value label");
    nameLabel = makeLabel ("name label");

    if (parameter != nullptr)
    {
        maxValueLabel->setText (valueTextWithLabel (*parameter, range, range.end), juce::dontSendNotification);
        minValueLabel->setText (valueTextWithLabel (*parameter, range, range.start), juce::dontSendNotification);
        nameLabel->setText (parameter->getName (1024).replace (" ", "\n").toUpperCase(), juce::dontSendNotification);
    }

    // The slider is stretched over the top label, which stays visible behind it.
    maxValueLabel->toBehind (slider.get());
    minValueLabel->toBehind (slider.get());

    setSize (600, 400);
}

VerticalSlider::~VerticalSlider()
{
    // The attachment unregisters itself from the slider, so it goes first.
    attachment.reset();
    slider.reset();
    maxValueLabel.reset();
    minValueLabel.reset();
    nameLabel.reset();
}

std::unique_ptr<juce::Label> VerticalSlider::makeLabel (const juce::String& name)
{
    auto label = std::make_unique<juce::Label> (name);
    addAndMakeVisible (*label);
    label->setFont (juce::Font (15.0f).withTypefaceStyle ("Regular"));
    label->setJustificationType (juce::Justification::centred);
    label->setEditable (false, false, false);
    label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    return label;
}

juce::String VerticalSlider::valueTextWithLabel (const juce::RangedAudioParameter& parameter,
                                                 const juce::NormalisableRange<float>& range,
                                                 float value)
{
    const auto proportion = juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (value));
    return parameter.getText (proportion, -1) + " " + parameter.label;
}

void VerticalSlider::paint (juce::Graphics& g)
{
    g.setColour (Palette::panel.withAlpha ((juce::uint8) 0x4C));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}

void VerticalSlider::resized()
{
    juce::FlexBox box;
    box.flexDirection = juce::FlexBox::Direction::column;
    box.flexWrap = juce::FlexBox::Wrap::noWrap;
    box.alignContent = juce::FlexBox::AlignContent::stretch;
    box.alignItems = juce::FlexBox::AlignItems::stretch;
    box.justifyContent = juce::FlexBox::JustifyContent::spaceBetween;

    // The bases add up to more than the height, and only the slider may shrink.
    const auto h = (float) getHeight();
    box.items.add (juce::FlexItem (*maxValueLabel).withFlex (1.0f, 0.0f, 32.0f));
    box.items.add (juce::FlexItem (*slider).withFlex (1.0f, 1.0f, h));
    box.items.add (juce::FlexItem (*minValueLabel).withFlex (1.0f, 0.0f, 32.0f));
    box.items.add (juce::FlexItem (*nameLabel).withFlex (1.0f, 0.0f, 64.0f));
    box.performLayout (getLocalBounds());

    const auto top = maxValueLabel->getY();
    slider->setBounds (slider->getX(), top, slider->getWidth(), juce::jmax (0, slider->getBottom() - top));
}

void VerticalSlider::sliderDragStarted (juce::Slider*)
{
    plugin.beginUndoTransaction();
}

void VerticalSlider::sliderValueChanged (juce::Slider*)
{
    // Values travel through the attachment.
}
} // namespace tk::vx::quorvenda::component
