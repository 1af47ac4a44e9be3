/*
 * Builds one channel strip and routes its edits through the processor. Fader drags and mute clicks
 * go out as linked edits: a drag opens an undo transaction and a linked gesture, and the strip
 * ends that gesture when the drag ends or when the strip is destroyed; a mute click begins, sets
 * and ends its gesture at once. Parameter changes come back through valueChanged. While the
 * attachment's updating flag is set, the listeners do not write those changes back.
 */
#include "product_ui/VUFader.h"

namespace tk::vx::quorvenda::component
{
namespace
{
    // Channels 0, 1 and 2 give L, C and R; any other number gives an empty string, so the label
    // stays blank.
    juce::String channelLetter (int channel)
    {
        switch (channel)
        {
            case 0:
                return "L";
            case 1:
                return "C";
            case 2:
                return "R";
            default:
                return {};
        }
    }
} // namespace

VUFader::VUFader (QuorvendaAudioProcessor& processorToUse, int channelToUse)
    : ParameterAttachment (processorToUse)
    , processor (processorToUse)
    , channel (channelToUse)
{
    const auto& gainID = parameterIDs[gainIndex()];
    const auto& muteID = parameterIDs[muteIndex()];

    // The fader takes the gain parameter's own range, so its values are the parameter's raw
    // values.
    fader = std::make_unique<VUSliderdB> ("VU fader " + juce::String (channel), processor.parameters.getParameterRange (gainID));
    addAndMakeVisible (*fader);
    fader->addListener (this);
    // A click on the track does not jump the thumb; a drag moves it from where it is.
    fader->setSliderSnapsToMousePosition (false);

    channelLabel = std::make_unique<juce::Label> ("channel label");
    addAndMakeVisible (*channelLabel);
    channelLabel->setJustificationType (juce::Justification::centred);
    channelLabel->setEditable (false, false, false);
    channelLabel->setText (channelLetter (channel), juce::dontSendNotification);

    muteButton = std::make_unique<juce::TextButton> ("mute button");
    addAndMakeVisible (*muteButton);
    muteButton->setTooltip (juce::translate ("Mute channel"));
    muteButton->setButtonText (juce::translate ("M"));
    muteButton->setClickingTogglesState (true);
    // The toggle flips on mouse down, so buttonClicked already reads the new state.
    muteButton->setTriggeredOnMouseDown (true);
    muteButton->setSize (40, 24);
    muteButton->addListener (this);

    attachParameter (muteID);
    initSlider (fader.get(), gainID);
    attachParameter (gainID);

    // Without a gain parameter the fader keeps its initial value; a value that is not a number is
    // shown as the default it plays as.
    if (auto* gain = processor.parameters.getRawParameterValue (gainID))
        fader->setValue (playableValue (gainIndex(), gain->load()), juce::sendNotificationSync);

    setSize (100, 500);
}

VUFader::~VUFader()
{
    // A drag still open when the strip goes away has its linked gesture ended here, so the
    // processor is not left inside a gesture.
    detachParameters();

    if (dragInProgress)
        processor.endLinkedGesture (gainIndex());

    fader.reset();
    channelLabel.reset();
    muteButton.reset();
}

void VUFader::paint (juce::Graphics&) {}

void VUFader::resized()
{
    juce::FlexBox box;
    box.flexDirection = juce::FlexBox::Direction::column;
    box.justifyContent = juce::FlexBox::JustifyContent::spaceBetween;

    box.items.add (juce::FlexItem (*channelLabel).withFlex (1.0f, 0.0f, 32.0f));
    // The fader's basis is the whole height and only it may shrink, so it takes what the label and
    // button leave: at 500 high, 500 - 32 - 24 = 444.
    box.items.add (juce::FlexItem (*fader).withFlex (1.0f, 1.0f, (float) getHeight()));
    box.items.add (juce::FlexItem (*muteButton)
                       .withFlex (0.0f, 0.0f, (float) muteButton->getHeight())
                       .withWidth ((float) muteButton->getWidth())
                       .withAlignSelf (juce::FlexItem::AlignSelf::center));
    box.performLayout (getLocalBounds());
}

void VUFader::sliderDragStarted (juce::Slider*)
{
    // A start without a matching end closes the open gesture first, so the processor's begins and
    // ends stay paired.
    if (dragInProgress)
        processor.endLinkedGesture (gainIndex());

    processor.beginUndoTransaction();
    processor.beginLinkedGesture (gainIndex());
    dragInProgress = true;
}

void VUFader::sliderDragEnded (juce::Slider*)
{
    // The processor knows which gestures the drag began, whatever the linking is by now.
    processor.endLinkedGesture (gainIndex());
    dragInProgress = false;
}

void VUFader::sliderValueChanged (juce::Slider*)
{
    const juce::ScopedLock scope (lock);

    // A value being shown from the parameter is not sent back as an edit.
    if (!updating)
        processor.setLinkedParameterValue (gainIndex(), (float) fader->getValue());
}

void VUFader::buttonClicked (juce::Button* button)
{
    const auto value = button->getToggleState() ? 1.0f : 0.0f;
    const juce::ScopedLock scope (lock);

    auto* mute = processor.parameters.getParameter (parameterIDs[muteIndex()]);

    // Skipped when the parameter is missing, while a parameter value is being shown, or when the
    // value already matches, so that re-showing a value does not create an undo step.
    if (mute == nullptr || updating || mute->getValue() == value)
        return;

    // The click is one undo step: a transaction, then a gesture that is opened and closed around
    // the single set.
    processor.beginUndoTransaction();
    processor.beginLinkedGesture (muteIndex());
    processor.setLinkedParameterValue (muteIndex(), value);
    processor.endLinkedGesture (muteIndex());
}

void VUFader::valueChanged (int parameterIndex, float value)
{
    // A value that is no number (a host may send one) shows as the default it plays as.
    value = playableValue (parameterIndex, value);

    // A mute value that is not zero shows as on; indices other than this channel's mute and gain
    // are ignored.
    if (parameterIndex == muteIndex())
        muteButton->setToggleState (value != 0.0f, juce::sendNotificationSync);
    else if (parameterIndex == gainIndex())
        fader->setValue (value, juce::sendNotificationSync);
}
} // namespace tk::vx::quorvenda::component
