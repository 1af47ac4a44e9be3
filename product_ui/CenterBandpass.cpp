/*
 * Builds the band-pass panel and keeps it in step with parameters 3 to 6 in both directions.
 * Parameter changes arrive in valueChanged, which moves both thumbs through showFrequencies or
 * turns on the matching slope button. User actions come back through the slider and button
 * listeners, which take the shared lock, do nothing while updating is set, and write only values
 * that differ from the stored ones. A drag opens a gesture and an undo transaction in
 * sliderDragStarted, writes in sliderValueChanged and closes in sliderDragEnded. lowGestureOpen
 * and highGestureOpen record what endOpenGestures must still end.
 */
#include "product_ui/CenterBandpass.h"

#include "ui/Palette.h"

#include <BinaryData.h>

#include <algorithm>
#include <utility>

namespace tk::vx::quorvenda::component
{
namespace
{
    // One slope button's meaning: the slope parameter index it writes and the dB/oct value it
    // stands for.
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
    // The slider's reset goes straight to writeReset rather than through the drag path.
    bandpassSlider->onReset = [this]
    { writeReset(); };
    // Each delivery shows both thumbs, so opening the panel shows them and writes nothing.
    attachParameter (parameterIDs[lowIndex]);
    attachParameter (parameterIDs[highIndex]);

    // Radio group 1 is the low row and group 2 the high row, so turning one button on turns its
    // two partners off.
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

    // The slope parameters are attached only once both rows exist, so a delivery of their values
    // finds the buttons to turn on.
    attachParameter (parameterIDs[lowSlopeIndex]);
    attachParameter (parameterIDs[highSlopeIndex]);

    setSize (600, 400);
}

CenterBandpass::~CenterBandpass()
{
    // Detaching comes before the children are reset, because valueChanged and showFrequencies
    // reach into the slider and buttons; open gestures are then ended so that each one begun is
    // closed.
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

// Each button toggles on click and is one of a radio group; no image is given for the mouse-over
// state, and the 32 by 28 size matches the item size resized gives it.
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

// Any index other than lowSlopeIndex returns the high row.
std::array<juce::ImageButton*, 3> CenterBandpass::getSlopeButtons (int slopeParameterIndex) const
{
    if (slopeParameterIndex == lowSlopeIndex)
        return {lowSlope18Button.get(), lowSlope12Button.get(), lowSlope6Button.get()};
    return {highSlope18Button.get(), highSlope12Button.get(), highSlope6Button.get()};
}

// Null when the ID names no parameter; every caller checks for that.
juce::RangedAudioParameter* CenterBandpass::parameterAt (int index) const
{
    return plugin.parameters.getParameter (parameterIDs[index]);
}

//==============================================================================
void CenterBandpass::paint (juce::Graphics& g)
{
    // Alpha 0x4C is 76 of 255, about 30 percent of the panel colour.
    g.setColour (Palette::panel.withAlpha ((juce::uint8) 0x4C));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}

void CenterBandpass::resized()
{
    const auto w = getWidth(), h = getHeight();
    // The button row starts 72 pixels down with an 8-pixel inset at each side, clamped at zero; a
    // 600 by 400 panel gives the row (8, 72, 584, 328).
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
    // The title may grow and shrink while the buttons may not, so it takes what six 40-pixel
    // buttons (32 plus two 4-pixel margins) leave: 584 minus 240, or 344 pixels in the 600-wide
    // example.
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
    // Any index other than lowIndex reads the max thumb.
    return (float) (index == lowIndex ? bandpassSlider->getMinValue() : bandpassSlider->getMaxValue());
}

bool CenterBandpass::differsFromParameter (int index, float value) const
{
    const auto& id = parameterIDs[index];
    const auto range = plugin.parameters.getParameterRange (id);
    // The value is snapped to the parameter's legal range first, so a thumb that snaps onto the
    // stored value counts as equal and writes nothing; the comparison is exact.
    return range.snapToLegalValue (value) != plugin.parameters.getRawParameterValue (id)->load();
}

void CenterBandpass::showFrequencies()
{
    auto shown = [this] (int index)
    {
        auto* raw = plugin.parameters.getRawParameterValue (parameterIDs[index]);
        // A missing raw value shows the default for that index.
        return raw != nullptr ? playableValue (index, raw->load()) : defaultValues[index];
    };

    bandpassSlider->showMinAndMax (shown (lowIndex), shown (highIndex));
}

void CenterBandpass::writeDraggedThumbs()
{
    // draggedThumb 1 means the low thumb; any other value means the high one.
    const auto dragged = draggedThumb == 1 ? lowIndex : highIndex;
    const auto other = dragged == lowIndex ? highIndex : lowIndex;
    // Both are read first: writing one shows both parameters again, the other one's still old.
    const auto draggedValue = thumbValue (dragged), otherValue = thumbValue (other);
    const auto linked = bandpassSlider->isLinkedDrag();

    auto write = [this] (int index, float value)
    {
        auto* parameter = parameterAt (index);

        if (parameter == nullptr || !differsFromParameter (index, value))
            return;

        // A linked thumb's gesture joins the drag's.
        auto& open = index == lowIndex ? lowGestureOpen : highGestureOpen;
        // The dragged thumb's gesture was opened in sliderDragStarted; a linked thumb's opens at
        // its first differing write and stays open until endOpenGestures.
        if (!open)
        {
            parameter->beginChangeGesture();
            open = true;
        }

        // setValueNotifyingHost takes a normalised value, hence convertTo0to1 on the plain one.
        parameter->setValueNotifyingHost (plugin.parameters.getParameterRange (parameterIDs[index]).convertTo0to1 (value));
    };

    write (dragged, draggedValue);

    if (linked)
        write (other, otherValue);
}

void CenterBandpass::writeReset()
{
    const juce::ScopedLock scope (lock);

    // A reset met while updating is set writes nothing, as the drag and button paths also do.
    if (updating)
        return;

    // Both values are read before the loop writes anything, for the same reason as in
    // writeDraggedThumbs.
    const std::pair<int, float> thumbs[] = {{lowIndex, thumbValue (lowIndex)}, {highIndex, thumbValue (highIndex)}};
    bool transactionBegun = false;

    for (const auto& [index, value] : thumbs)
    {
        auto* parameter = parameterAt (index);

        if (parameter == nullptr || !differsFromParameter (index, value))
            continue;

        // Both thumbs in one undo step.
        if (!transactionBegun)
        {
            // Begun at the first thumb that actually changes, so a reset that changes nothing
            // makes no undo step.
            plugin.beginUndoTransaction();
            transactionBegun = true;
        }

        // Each thumb gets a complete gesture of its own, unlike a drag's, which stays open.
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (plugin.parameters.getParameterRange (parameterIDs[index]).convertTo0to1 (value));
        parameter->endChangeGesture();
    }

    // Afterwards the thumbs are moved to what the parameters hold, which may be snapped values.
    showFrequencies();
}

void CenterBandpass::endOpenGestures()
{
    if (lowGestureOpen)
        if (auto* parameter = parameterAt (lowIndex))
            parameter->endChangeGesture();

    if (highGestureOpen)
        if (auto* parameter = parameterAt (highIndex))
            parameter->endChangeGesture();

    // Both flags are cleared even when a parameter can no longer be found, so a later drag starts
    // clean.
    lowGestureOpen = highGestureOpen = false;
}

void CenterBandpass::sliderDragStarted (juce::Slider* slider)
{
    if (slider != bandpassSlider.get())
        return;

    const juce::ScopedLock scope (lock);
    // Anything still open is ended first, so a parameter never has two gestures begun.
    endOpenGestures();

    // JUCE reports 1 for the min thumb and 2 for the max; any other answer is taken as the max.
    const auto thumb = slider->getThumbBeingDragged() == 1 ? 1 : 2;
    plugin.beginUndoTransaction();

    if (auto* parameter = parameterAt (thumb == 1 ? lowIndex : highIndex))
    {
        parameter->beginChangeGesture();
        (thumb == 1 ? lowGestureOpen : highGestureOpen) = true;
    }

    // Set last: only from here on does sliderValueChanged write.
    draggedThumb = thumb;
}

void CenterBandpass::sliderDragEnded (juce::Slider* slider)
{
    if (slider != bandpassSlider.get())
        return;

    const juce::ScopedLock scope (lock);

    // The slider already holds the drag's last values, whose notification may still be on its way.
    if (draggedThumb > 0 && !updating)
        writeDraggedThumbs();

    endOpenGestures();
    // With draggedThumb at -1, later value changes are no longer written; showFrequencies then
    // settles both thumbs on the stored values.
    draggedThumb = -1;
    showFrequencies();
}

void CenterBandpass::sliderValueChanged (juce::Slider* slider)
{
    const juce::ScopedLock scope (lock);

    // Only a drag writes here; a reset has written already, and everything else came from the
    // parameters.
    if (slider != bandpassSlider.get() || updating || draggedThumb <= 0)
        return;

    writeDraggedThumbs();
}

void CenterBandpass::buttonClicked (juce::Button* button)
{
    const juce::ScopedLock scope (lock);

    // Maps each button to its parameter and slope; a click from any other button finds no match.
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
    // The slope is snapped and normalised as the parameter stores it, so clicking the button that
    // is already on writes nothing and opens no undo step.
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
        case highIndex:
            // Both thumbs at once: one at a time, JUCE would stop the moving one at the other's
            // old place.
            showFrequencies();
            break;
        case lowSlopeIndex:
        case highSlopeIndex:
        {
            const auto buttons = getSlopeButtons (parameterIndex);
            // The playable value is rounded to choose the button: -17.6 rounds to -18 and turns on
            // buttons[0], and the radio group switches its partners off.
            const auto slope = juce::roundToInt (playableValue (parameterIndex, value));
            auto* button = slope == -18 ? buttons[0] : slope == -12 ? buttons[1]
                                                   : slope == -6    ? buttons[2]
                                                                    : nullptr;

            // Any other slope leaves the row as it is.
            if (button != nullptr)
                button->setToggleState (true, juce::sendNotificationSync);
            break;
        }
        // Any other parameter index is not shown by this panel.
        default:
            break;
    }
}
} // namespace tk::vx::quorvenda::component
