/*
 * Turns JUCE's two-value slider into a min/max control with a typed-value label at each thumb. The
 * mouse handlers strip Shift before JUCE sees the event, and moveDraggedThumb then corrects the
 * other thumb. A linked drag keeps a distance measured as a proportion of the track, and an
 * unlinked drag stops the dragged thumb at the other. A reset sets dragAfterReset, which links
 * drags until the next release; a typed value clears it. A typed value is replayed as a synthetic
 * press, direct set and release, and valueChanged refreshes both label texts and the layout.
 */
#include "ui/SliderMinMax.h"

#include "ui/LookAndFeel_Global.h"

#include <cmath>

namespace tk::vx
{
namespace
{
// Rebuilds the event through its full constructor with only the modifiers replaced, keeping the
// click count and drag state so JUCE's handlers see the same gesture.
juce::MouseEvent withModifiers (const juce::MouseEvent& e, juce::ModifierKeys modifiers)
{
    return { e.source, e.position, modifiers, e.pressure, e.orientation, e.rotation, e.tiltX, e.tiltY,
             e.eventComponent, e.originalComponent, e.eventTime, e.mouseDownPosition, e.mouseDownTime,
             e.getNumberOfClicks(), e.mouseWasDraggedSinceMouseDown() };
}

// JUCE would keep a linked thumb's distance in values, which on a skewed track throws it far
// along the screen: the link is done here instead.
juce::MouseEvent withoutShift (const juce::MouseEvent& e)
{
    // Only Shift is cleared: mouse buttons and the other keys pass through unchanged.
    return withModifiers (e, e.mods.withoutFlags (juce::ModifierKeys::shiftModifier));
}
} // namespace

SliderMinMax::SliderMinMax (const juce::String& componentName)
    : SliderLinear (componentName)
{
    // There is no text box because the two labels replace JUCE's value box, and there is no
    // snapping, so a press grabs a thumb instead of making it jump.
    setSliderStyle (juce::Slider::TwoValueHorizontal);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setSliderSnapsToMousePosition (false);
    setSize (600, 400);

    // Each label comes from the look and feel, so it matches the slider's value box; this slider
    // listens for typed values, a single click starts editing, and losing focus keeps the typed
    // text.
    auto makeLabel = [this] (double value)
    {
        // The look and feel hands over a new label, which from here is owned by the unique_ptr and
        // then by the member.
        std::unique_ptr<juce::Label> label (getLookAndFeel().createSliderTextBox (*this));
        addAndMakeVisible (*label);
        label->setName ("bubble");
        label->addListener (this);
        label->setText (getTextFromValue (value), juce::dontSendNotification);
        label->setEditable (true, false, false);
        return label;
    };

    minLabel = makeLabel (getMinValue());
    maxLabel = makeLabel (getMaxValue());
    // Run again now that both labels exist, so they get the look and feel's text-box colours.
    lookAndFeelChanged();
}

// The labels go first, while the slider they report to is still whole.
SliderMinMax::~SliderMinMax()
{
    minLabel.reset();
    maxLabel.reset();
}

void SliderMinMax::setDefaultMinMax (double min, double max)
{
    // The value is never used: a reset restores the pair below instead.
    setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);

    // The minimum is raised to the range's start and the maximum lowered to its end, and the inner
    // jmax keeps an inverted range from pulling the maximum below the start. For example, range
    // 0..10 with defaults (-5, 20) stores (0, 10).
    const auto start = getMinimum();
    const auto end = getMaximum();
    defaultMin = juce::jmax (min, start);
    defaultMax = juce::jmin (max, juce::jmax (end, start));
}

void SliderMinMax::showMinAndMax (double min, double max)
{
    // For example, min 8 and max 5 set the thumbs to (5, 5), and minBeyondMax stores {8, 5}, so
    // the minimum's label reads 8 until that thumb moves.
    const auto shownMin = juce::jmin (min, max);
    // Ordered values reach JUCE unswapped and unclamped by the thumbs' previous places.
    setMinAndMaxValues (shownMin, max, juce::dontSendNotification);

    // The thumb value is read back after JUCE has placed it, so valueChanged can tell when
    // something has moved it since.
    if (min > max)
        minBeyondMax = MinBeyondMax{min, getMinValue()};
    else
        minBeyondMax.reset();

    // Called directly because a change made with dontSendNotification does not reach valueChanged
    // through JUCE.
    valueChanged();
}

template <typename Handler>
void SliderMinMax::moveDraggedThumb (bool linked, Handler&& handler)
{
    // These values are taken before the handler runs, to tell whether JUCE pushed the thumb that
    // is not being dragged.
    const auto minBefore = getMinValue(), maxBefore = getMaxValue();
    handler();

    // Thumb 1 is the minimum and 2 the maximum; any other result (no thumb grabbed) leaves the
    // values as JUCE set them.
    const auto thumb = getThumbBeingDragged();

    if (thumb != 1 && thumb != 2)
        return;

    // Recorded on every step, so isLinkedDrag follows Shift being pressed or released during a
    // drag.
    linkedDrag = linked;

    // For example, thumbs at proportions 0.2 and 0.5 keep a distance of 0.3. Dragging the minimum
    // to 0.8 clamps the maximum at 1.0, and going back to 0.6 returns it to 0.9, because
    // linkedDistance is not updated while the thumbs are linked.
    if (linked)
    {
        // The other thumb follows at the same distance on the track, stopping at the range's end.
        if (thumb == 1)
            setMaxValue (proportionOfLengthToValue (juce::jlimit (0.0, 1.0, proportionOf (getMinValue()) + linkedDistance)),
                         juce::sendNotificationAsync, false);
        else
            setMinValue (proportionOfLengthToValue (juce::jlimit (0.0, 1.0, proportionOf (getMaxValue()) - linkedDistance)),
                         juce::sendNotificationAsync, false);
    }
    else
    {
        // JUCE pushes the other thumb along; the dragged one stops at it instead.
        if (thumb == 1 && getMaxValue() != maxBefore)
            setMinAndMaxValues (juce::jmin (getMinValue(), maxBefore), maxBefore, juce::sendNotificationAsync);
        else if (thumb == 2 && getMinValue() != minBefore)
            setMinAndMaxValues (minBefore, juce::jmax (getMaxValue(), minBefore), juce::sendNotificationAsync);

        // Refreshed only while unlinked, so a link that starts during a drag keeps the distance
        // the thumbs had just before it.
        linkedDistance = proportionOf (getMaxValue()) - proportionOf (getMinValue());
    }

    // Runs on every handled step, so the labels and the layout follow the thumbs after any
    // correction above.
    valueChanged();
}

void SliderMinMax::mouseDown (const juce::MouseEvent& e)
{
    // Only Alt with no other key counts as a reset; Alt together with Shift or Ctrl falls through
    // to a normal press, and JUCE never sees the reset press.
    if (isDoubleClickReturnEnabled()
        && e.mods.withoutMouseButtons() == juce::ModifierKeys (juce::ModifierKeys::altModifier))
    {
        mouseDoubleClick (e);
        return;
    }

    // Measured before JUCE moves anything, so a linked press keeps the distance the thumbs had.
    linkedDistance = proportionOf (getMaxValue()) - proportionOf (getMinValue());
    // While dragAfterReset is set, a press links the thumbs even without Shift.
    moveDraggedThumb (dragAfterReset || e.mods.isShiftDown(), [&]
                      { juce::Slider::mouseDown (withoutShift (e)); });
}

void SliderMinMax::mouseDrag (const juce::MouseEvent& e)
{
    moveDraggedThumb (dragAfterReset || e.mods.isShiftDown(), [&]
                      { juce::Slider::mouseDrag (withoutShift (e)); });
}

void SliderMinMax::mouseUp (const juce::MouseEvent& e)
{
    // Cleared before JUCE's drag end, so listeners there already read isDragAfterReset as false.
    dragAfterReset = false;
    // The listeners' drag end still sees whether the drag was linked.
    juce::Slider::mouseUp (e);
    linkedDrag = false;
}

void SliderMinMax::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! isDoubleClickReturnEnabled())
        return;

    // The reset is bracketed as a drag so listeners treat it as one gesture; dragAfterReset stays
    // set until the next release, and until then the mouse handlers treat drags as linked.
    startedDragging();
    dragAfterReset = true;
    // Restores the pair stored by setDefaultMinMax, not JUCE's double-click value.
    setMinAndMaxValues (defaultMin, defaultMax, juce::sendNotificationAsync);
    stoppedDragging();

    // onReset runs after the drag end, with both thumbs already at the defaults.
    if (onReset != nullptr)
        onReset();
}

void SliderMinMax::lookAndFeelChanged()
{
    // Only the shared look and feel is consulted; under any other one the labels keep the colours
    // they have.
    if (auto* lf = dynamic_cast<LookAndFeel_Global*> (&getLookAndFeel()))
    {
        // Each pair maps an id looked up in the look and feel to the id set on each label, so the
        // slider's text-box colours become those of the label and of its editor.
        static constexpr std::pair<int, int> colourMap[] = {
            { juce::Slider::textBoxTextColourId, juce::Label::textColourId },
            { juce::Slider::textBoxBackgroundColourId, juce::Label::backgroundColourId },
            { juce::Slider::textBoxOutlineColourId, juce::Label::outlineColourId },
            { juce::Label::textWhenEditingColourId, juce::Label::textWhenEditingColourId },
            { juce::Slider::textBoxHighlightColourId, juce::TextEditor::highlightColourId },
            { juce::Slider::textBoxBackgroundColourId, juce::TextEditor::backgroundColourId },
            { juce::Slider::textBoxOutlineColourId, juce::TextEditor::outlineColourId },
            { juce::CaretComponent::caretColourId, juce::CaretComponent::caretColourId },
        };

        for (auto* label : { minLabel.get(), maxLabel.get() })
        {
            if (label == nullptr)
                continue;

            // An id the look and feel does not specify gives black rather than leaving the label's
            // old colour.
            for (const auto& [from, to] : colourMap)
                label->setColour (to, lf->isColourSpecified (from) ? lf->findColour (from) : juce::Colours::black);
        }
    }

    // The base call comes last in every case, whatever the look and feel.
    juce::Slider::lookAndFeelChanged();
}

void SliderMinMax::placeLabels()
{
    // Skips calls made while either label is missing.
    if (minLabel == nullptr || maxLabel == nullptr)
        return;

    auto& lf = getLookAndFeel();
    // The box is the one the look and feel places at the minimum's thumb; the maximum's label
    // takes its own box unchanged.
    const auto box = LookAndFeel_Global::getThumbValueBoxBounds (lf, *this, getMinValue());
    const auto radius = lf.getSliderThumbRadius (*this);

    // The minimum's label sits below the slider: one box height, the thumb and a pixel lower.
    const auto offset = static_cast<int> (static_cast<float> (box.getHeight() + 2 * radius + 3 - 2));
    // For example, a 20-pixel box and an 8-pixel thumb radius give an offset of 20 + 16 + 1 = 37.
    minLabel->setBounds (box.getX(), box.getY() + offset, box.getWidth(), box.getHeight());
    maxLabel->setBounds (LookAndFeel_Global::getThumbValueBoxBounds (lf, *this, getMaxValue()));
}

void SliderMinMax::paint (juce::Graphics& g)
{
    // Placed on each paint, so the labels follow the thumbs even when only a repaint happens.
    placeLabels();
    SliderLinear::paint (g);
}

void SliderMinMax::resized()
{
    juce::Slider::resized();
    placeLabels();
}

void SliderMinMax::valueChanged()
{
    // The stored minimum is shown only while its thumb is where showMinAndMax left it; any move of
    // that thumb drops it.
    if (minBeyondMax.has_value() && minBeyondMax->thumb != getMinValue())
        minBeyondMax.reset();

    // A label that is being typed into keeps its text, so a value change does not overwrite the
    // input.
    if (minLabel != nullptr && ! minLabel->isBeingEdited())
        minLabel->setText (getTextFromValue (minBeyondMax.has_value() ? minBeyondMax->value : getMinValue()),
                           juce::dontSendNotification);

    if (maxLabel != nullptr && ! maxLabel->isBeingEdited())
        maxLabel->setText (getTextFromValue (getMaxValue()), juce::dontSendNotification);

    resized();
}

void SliderMinMax::labelTextChanged (juce::Label* label)
{
    const auto isMin = label == minLabel.get();

    // Labels other than the two owned here are ignored.
    if (! isMin && label != maxLabel.get())
        return;

    const auto newValue = getValueFromText (label->getText());
    const auto oldValue = isMin ? getMinValue() : getMaxValue();

    // Text that gives no finite value restores the old value's text and leaves both thumbs where
    // they are.
    if (! std::isfinite (newValue))
    {
        label->setText (getTextFromValue (oldValue), juce::dontSendNotification);
        return;
    }

    // JUCE picks the thumb nearest to the press, and the maximum one when both coincide: the
    // press lands a quarter pixel outside this label's own thumb so that thumb is the nearest.
    const auto nudge = isMin ? -0.25f : 0.25f;
    // The vertical middle of the slider is used for both synthetic mouse positions.
    const auto y = static_cast<float> (getHeight() / 2);
    const juce::Point<float> oldPosition { getPositionOfValue (oldValue) + nudge, y };
    const juce::Point<float> newPosition { getPositionOfValue (newValue), y };

    label->setText (getTextFromValue (newValue), juce::dontSendNotification);

    // A typed value moves its own thumb only, also right after a reset.
    dragAfterReset = false;

    // The press and the release come from the main mouse source and name this slider as both
    // components, so JUCE's handlers treat them as a click on this slider.
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent press (source, oldPosition, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                  juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                  juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                  juce::MouseInputSource::defaultTiltY, this, this, now, oldPosition, now, 1, false);
    // Going through mouseDown selects the thumb and starts a drag for the listeners; the press
    // carries no Shift and dragAfterReset was cleared above, so the move is unlinked.
    mouseDown (press);

    // The value is set directly rather than dragged, without nudging the other thumb, and notified
    // synchronously so listeners see it before the drag ends.
    if (isMin)
        setMinValue (newValue, juce::sendNotificationSync, false);
    else
        setMaxValue (newValue, juce::sendNotificationSync, false);

    const juce::MouseEvent release (source, newPosition, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                                    juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, this,
                                    this, now, oldPosition, now, 1, false);
    // The release ends the drag and clears dragAfterReset and linkedDrag again.
    mouseUp (release);
}
} // namespace tk::vx
