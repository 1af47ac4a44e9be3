#include "product_ui/CenterBandpass.h"

#include "ui/Palette.h"

#include <BinaryData.h>

#include <algorithm>
#include <utility>

namespace tk::vx::quorvenda::component
{
namespace
{
    struct SlopeChoice
    {
        int parameterIndex;
        float slope;
    };
} // namespace

CenterBandpass::CenterBandpass (IPlugin& pluginToUse)
    : ParameterAttachment (pluginToUse)
{
    bandpassSlider = std::make_unique<SliderMinMax> ("bandpass slider");
    addAndMakeVisible (*bandpassSlider);
    bandpassSlider->setSliderStyle (juce::Slider::TwoValueHorizontal);
    bandpassSlider->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    bandpassSlider->addListener (this);

    initSliderMinMax (bandpassSlider.get(), parameterIDs[lowIndex], parameterIDs[highIndex]);
    attachParameter (parameterIDs[lowIndex]);
    attachParameter (parameterIDs[highIndex]);

    if (parameterAt (lowIndex) != nullptr && parameterAt (highIndex) != nullptr)
    {
        bandpassSlider->setMinAndMaxValues (plugin.parameters.getRawParameterValue (parameterIDs[lowIndex])->load(),
                                            plugin.parameters.getRawParameterValue (parameterIDs[highIndex])->load(),
                                            juce::sendNotificationSync);
        bandpassSlider->valueChanged();
    }

    lowSlope18Button = makeSlopeButton ("18dB lowpass button", 1, BinaryData::slope_low18_png, BinaryData::slope_low18_pngSize,
                                        BinaryData::slope_low18_down_png, BinaryData::slope_low18_down_pngSize);
    lowSlope12Button = makeSlopeButton ("12dB lowpass button", 1, BinaryData::slope_low12_png, BinaryData::slope_low12_pngSize,
                                        BinaryData::slope_low12_down_png, BinaryData::slope_low12_down_pngSize);
    lowSlope6Button = makeSlopeButton ("6dB lowpass button", 1, BinaryData::slope_low6_png, BinaryData::slope_low6_pngSize,
                                       BinaryData::slope_low6_down_png, BinaryData::slope_low6_down_pngSize);

    titleLabel = std::make_unique<juce::Label> ("name label", juce::translate ("CENTER BANDPASS EQ"));
    addAndMakeVisible (*titleLabel);
    titleLabel->setFont (juce::Font (15.0f).withTypefaceStyle ("Regular"));
    titleLabel->setJustificationType (juce::Justification::centred);
    titleLabel->setEditable (false, false, false);
    titleLabel->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    titleLabel->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);

    highSlope12Button = makeSlopeButton ("12dB hipass button", 2, BinaryData::slope_high12_png, BinaryData::slope_high12_pngSize,
                                         BinaryData::slope_high12_down_png, BinaryData::slope_high12_down_pngSize);
    highSlope18Button = makeSlopeButton ("18dB hipass button", 2, BinaryData::slope_high18_png, BinaryData::slope_high18_pngSize,
                                         BinaryData::slope_high18_down_png, BinaryData::slope_high18_down_pngSize);
    highSlope6Button = makeSlopeButton ("6dB hipass button", 2, BinaryData::slope_high6_png, BinaryData::slope_high6_pngSize,
                                        BinaryData::slope_high6_down_png, BinaryData::slope_high6_down_pngSize);

    attachParameter (parameterIDs[lowSlopeIndex]);
    attachParameter (parameterIDs[highSlopeIndex]);

    setSize (600, 400);
}

CenterBandpass::~CenterBandpass()
{
    detachParameters();
    endOpenGestures();

    bandpassSlider.reset();
    lowSlope18Button.reset();
    lowSlope12Button.reset();
    lowSlope6Button.reset();
    titleLabel.reset();
    highSlope12Button.reset();
    highSlope18Button.reset();
    highSlope6Button.reset();
}

std::unique_ptr<juce::ImageButton> CenterBandpass::makeSlopeButton (const juce::String& name, int radioGroup,
                                                                    const void* normal, int normalSize,
                                                                    const void* down, int downSize)
{
    auto button = std::make_unique<juce::ImageButton> (name);
    addAndMakeVisible (*button);
    button->setButtonText (juce::translate ("new button"));
    button->addListener (this);
    // JUCE also shows the down image while the button is toggled on.
    button->setImages (false, true, true,
                       juce::ImageCache::getFromMemory (normal, normalSize), 1.0f, juce::Colours::transparentBlack,
                       juce::Image(), 1.0f, juce::Colours::transparentBlack,
                       juce::ImageCache::getFromMemory (down, downSize), 1.0f, juce::Colours::transparentBlack);
    button->setSize (32, 28);
    button->setClickingTogglesState (true);
    button->setRadioGroupId (radioGroup);
    return button;
}

std::array<juce::ImageButton*, 3> CenterBandpass::getSlopeButtons (int slopeParameterIndex) const
{
    if (slopeParameterIndex == lowSlopeIndex)
        return {lowSlope18Button.get(), lowSlope12Button.get(), lowSlope6Button.get()};
    return {highSlope18Button.get(), highSlope12Button.get(), highSlope6Button.get()};
}

juce::RangedAudioParameter* CenterBandpass::parameterAt (int index) const
{
    return plugin.parameters.getParameter (parameterIDs[index]);
}

//==============================================================================
void CenterBandpass::paint (juce::Graphics& g)
{
    g.setColour (Palette::panel.withAlpha ((juce::uint8) 0x4C));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}

void CenterBandpass::resized()
{
    const auto w = getWidth(), h = getHeight();
    const juce::Rectangle<int> row (8, 72, juce::jmax (w - 16, 0), juce::jmax (h - 72, 0));

    juce::FlexBox box;
    box.flexDirection = juce::FlexBox::Direction::row;
    box.alignItems = juce::FlexBox::AlignItems::center;
    box.justifyContent = juce::FlexBox::JustifyContent::spaceBetween;

    // JUCE gives an item without a height none at all in a centred row: every item gets its size.
    auto addButton = [&box] (juce::Component& button)
    {
        box.items.add (juce::FlexItem (button).withFlex (0.0f, 0.0f, 32.0f).withWidth (32.0f).withHeight (28.0f).withMargin (4.0f));
    };

    addButton (*lowSlope18Button);
    addButton (*lowSlope12Button);
    addButton (*lowSlope6Button);
    box.items.add (juce::FlexItem (*titleLabel).withFlex (1.0f, 1.0f, (float) w).withHeight ((float) row.getHeight()));
    addButton (*highSlope6Button);
    addButton (*highSlope12Button);
    addButton (*highSlope18Button);
    box.performLayout (row);

    // The slider's bottom overlaps the button row a little.
    bandpassSlider->setBounds (12, 0, w - 16, 80);
}

//==============================================================================
float CenterBandpass::thumbValue (int index) const
{
    return (float) (index == lowIndex ? bandpassSlider->getMinValue() : bandpassSlider->getMaxValue());
}

bool CenterBandpass::thumbDiffersFromParameter (int index) const
{
    const auto& id = parameterIDs[index];
    const auto range = plugin.parameters.getParameterRange (id);
    return range.snapToLegalValue (thumbValue (index)) != plugin.parameters.getRawParameterValue (id)->load();
}

void CenterBandpass::writeThumbs()
{
    const bool inDrag = draggedThumb > 0;
    bool transactionBegun = false;

    for (const auto index : {lowIndex, highIndex})
    {
        auto* parameter = parameterAt (index);

        if (parameter == nullptr || !thumbDiffersFromParameter (index))
            continue;

        const auto normalised = juce::jlimit (0.0f, 1.0f, plugin.parameters.getParameterRange (parameterIDs[index]).convertTo0to1 (thumbValue (index)));

        if (inDrag)
        {
            // A Shift-linked drag also moves the other thumb: its gesture joins the drag's.
            auto& open = index == lowIndex ? lowGestureOpen : highGestureOpen;
            if (!open)
            {
                parameter->beginChangeGesture();
                open = true;
            }
            parameter->setValueNotifyingHost (normalised);
        }
        else
        {
            // A reset, or a drag's value that arrived after the mouse was released: one edit of
            // its own, both thumbs in one undo step.
            if (!transactionBegun)
            {
                plugin.beginUndoTransaction();
                transactionBegun = true;
            }
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (normalised);
            parameter->endChangeGesture();
        }
    }
}

void CenterBandpass::endOpenGestures()
{
    if (lowGestureOpen)
        if (auto* parameter = parameterAt (lowIndex))
            parameter->endChangeGesture();

    if (highGestureOpen)
        if (auto* parameter = parameterAt (highIndex))
            parameter->endChangeGesture();

    lowGestureOpen = highGestureOpen = false;
}

void CenterBandpass::sliderDragStarted (juce::Slider* slider)
{
    if (slider != bandpassSlider.get())
        return;

    const juce::ScopedLock scope (lock);
    endOpenGestures();

    const auto thumb = slider->getThumbBeingDragged() == 1 ? 1 : 2;
    plugin.beginUndoTransaction();

    if (auto* parameter = parameterAt (thumb == 1 ? lowIndex : highIndex))
    {
        parameter->beginChangeGesture();
        (thumb == 1 ? lowGestureOpen : highGestureOpen) = true;
    }

    draggedThumb = thumb;
}

void CenterBandpass::sliderDragEnded (juce::Slider* slider)
{
    if (slider != bandpassSlider.get())
        return;

    const juce::ScopedLock scope (lock);

    // The slider already holds the drag's last values, whose notification may still be on its way.
    if (draggedThumb > 0 && !updating)
        writeThumbs();

    endOpenGestures();
    draggedThumb = -1;
}

void CenterBandpass::sliderValueChanged (juce::Slider* slider)
{
    const juce::ScopedLock scope (lock);

    if (slider != bandpassSlider.get() || updating)
        return;

    writeThumbs();
}

void CenterBandpass::buttonClicked (juce::Button* button)
{
    const juce::ScopedLock scope (lock);

    const std::pair<juce::Button*, SlopeChoice> choices[] = {
        {lowSlope18Button.get(), {lowSlopeIndex, -18.0f}},
        {lowSlope12Button.get(), {lowSlopeIndex, -12.0f}},
        {lowSlope6Button.get(), {lowSlopeIndex, -6.0f}},
        {highSlope6Button.get(), {highSlopeIndex, -6.0f}},
        {highSlope12Button.get(), {highSlopeIndex, -12.0f}},
        {highSlope18Button.get(), {highSlopeIndex, -18.0f}},
    };

    const auto* match = std::find_if (std::begin (choices), std::end (choices), [button] (const auto& c)
                                      { return c.first == button; });

    // A radio partner switched off also reports a click; only the button turned on counts.
    if (match == std::end (choices) || !button->getToggleState() || updating)
        return;

    const auto [index, slope] = match->second;
    auto* parameter = parameterAt (index);

    if (parameter == nullptr)
        return;

    const auto range = plugin.parameters.getParameterRange (parameterIDs[index]);
    const auto normalised = range.convertTo0to1 (range.snapToLegalValue (slope));

    if (parameter->getValue() == normalised)
        return;

    plugin.beginUndoTransaction();
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}

void CenterBandpass::valueChanged (int parameterIndex, float value)
{
    switch (parameterIndex)
    {
        case lowIndex:
            bandpassSlider->setMinValue (value, juce::sendNotificationSync, false);
            break;
        case highIndex:
            bandpassSlider->setMaxValue (value, juce::sendNotificationSync, false);
            break;
        case lowSlopeIndex:
        case highSlopeIndex:
        {
            const auto buttons = getSlopeButtons (parameterIndex);
            const auto slope = juce::roundToInt (value);
            auto* button = slope == -18 ? buttons[0] : slope == -12 ? buttons[1]
                                                   : slope == -6    ? buttons[2]
                                                                    : nullptr;

            // Any other slope leaves the row as it is.
            if (button != nullptr)
                button->setToggleState (true, juce::sendNotificationSync);
            break;
        }
        default:
            break;
    }
}
} // namespace tk::vx::quorvenda::component
