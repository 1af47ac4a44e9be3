/*
 * Checks the two-thumb SliderMinMax by calling its mouse handlers and setting its two value labels
 * directly, then reading back the minimum, the maximum, the label texts and the listener calls
 * that SliderEvents records. The base fixture sets a linear 0–100 track 600 px wide, with the
 * thumbs at 20 and 60. The skewed fixture replaces this with a 20–20000 track, 1-unit steps and
 * skew 0.4, and sets defaults of 5000/15000. Gestures are built with makeMouseEvent. Most of them
 * are followed by test::deliverPendingMessages before the outcome is checked.
 */
#include <gtest/gtest.h>

#include "sliders/SliderTestHelpers.h"
#include "ui/SliderMinMax.h"

namespace tk::vx
{
namespace
{
using test::makeMouseEvent;

const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };

struct SliderMinMaxTest : ::testing::Test
{
    SliderMinMaxTest()
    {
        // An interval of 0 leaves values unsnapped, so a drag lands within a fraction of a pixel
        // of its target rather than on a step.
        slider.setRange (0.0, 100.0, 0.0);
        // Gives the track a width, so getPositionOfValue spreads the values over real pixels.
        slider.setSize (600, 60);
        slider.setMinAndMaxValues (20.0, 60.0, juce::dontSendNotification);
        slider.addListener (&events);
    }

    juce::Point<float> at (double value) const
    {
        // y = 30 is the vertical middle of the 60 px height, so the point lies on the track at the
        // value's x.
        return { slider.getPositionOfValue (value), 30.0f };
    }

    // Presses on the thumb at fromValue, sends one drag dx pixels along x, and releases at the
    // same spot. Passing `from` as the down position makes the later events count as a drag.
    void drag (double fromValue, float dx)
    {
        const auto from = at (fromValue);
        slider.mouseDown (makeMouseEvent (slider, from, leftButton));
        slider.mouseDrag (makeMouseEvent (slider, from + juce::Point<float> (dx, 0.0f), leftButton, 1, from));
        // The release carries no button modifiers, as after a real button-up.
        slider.mouseUp (makeMouseEvent (slider, from + juce::Point<float> (dx, 0.0f), {}, 1, from));
        test::deliverPendingMessages();
    }

    SliderMinMax slider { "bandpass slider" };
    test::SliderEvents events;
};

TEST_F (SliderMinMaxTest, DefaultsAreClippedOneSideEach)
{
    struct Case
    {
        double start, end, min, max, expectedMin, expectedMax;
    };

    // Each case is start, end, requested min/max and expected min/max. On 0–10, (-5, 5) clips only
    // the low default, giving 0 and 5. On 0–3 both ends clip, giving 0 and 3. (2, 8) lies inside
    // the range and is kept.
    const Case cases[] = { { 0, 10, -5, 5, 0, 5 }, { 0, 3, -5, 5, 0, 3 }, { 0, 10, 2, 8, 2, 8 } };

    for (const auto& c : cases)
    {
        slider.setRange (c.start, c.end, 0.0);
        slider.setDefaultMinMax (c.min, c.max);
        EXPECT_EQ (slider.getDefaultMin(), c.expectedMin);
        EXPECT_EQ (slider.getDefaultMax(), c.expectedMax);
        // Setting defaults also turns on double-click return, and this is checked in every case.
        EXPECT_TRUE (slider.isDoubleClickReturnEnabled());
    }
}

TEST_F (SliderMinMaxTest, AltClickRestoresBothDefaultsWithoutADragOfTheThumbUnderTheMouse)
{
    slider.setDefaultMinMax (10.0, 90.0);
    const juce::ModifierKeys altClick (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);

    // The press hits the maximum thumb at 60. With defaults set and Alt held, it resets both
    // values instead of starting a drag.
    slider.mouseDown (makeMouseEvent (slider, at (60.0), altClick));
    slider.mouseUp (makeMouseEvent (slider, at (60.0), juce::ModifierKeys::altModifier));
    test::deliverPendingMessages();

    EXPECT_DOUBLE_EQ (slider.getMinValue(), 10.0);
    EXPECT_DOUBLE_EQ (slider.getMaxValue(), 90.0);
    // Listeners see only the value change, no drag.
    EXPECT_EQ (events.kinds(), "v");
    // The label text follows the reset at once, formatted by the slider's own text conversion.
    EXPECT_EQ (slider.getMinLabel()->getText(), slider.getTextFromValue (10.0));
}

TEST_F (SliderMinMaxTest, AltClickWithoutDefaultsIsAnOrdinaryPress)
{
    const juce::ModifierKeys altClick (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
    // With no defaults set, Alt changes nothing about the press.
    slider.mouseDown (makeMouseEvent (slider, at (70.0), altClick));
    slider.mouseUp (makeMouseEvent (slider, at (70.0), {}));
    test::deliverPendingMessages();

    // A press that starts a drag; nothing is reset.
    EXPECT_TRUE (events.kinds().startsWith ("s"));
    EXPECT_DOUBLE_EQ (slider.getMinValue(), 20.0);
    EXPECT_DOUBLE_EQ (slider.getMaxValue(), 60.0);

    // A double-click with no defaults neither resets the values nor arms the linked drag.
    slider.mouseDoubleClick (makeMouseEvent (slider, at (70.0), {}, 2));
    test::deliverPendingMessages();
    EXPECT_DOUBLE_EQ (slider.getMinValue(), 20.0);
    EXPECT_DOUBLE_EQ (slider.getMaxValue(), 60.0);
    EXPECT_FALSE (slider.isDragAfterReset());
}

TEST_F (SliderMinMaxTest, AfterADoubleClickResetTheNextDragMovesBothThumbs)
{
    slider.setDefaultMinMax (30.0, 50.0);
    // Double-click return with defaults 30/50 moves both thumbs and arms the linked drag for the
    // next gesture.
    slider.mouseDoubleClick (makeMouseEvent (slider, at (60.0), {}, 2));
    test::deliverPendingMessages();
    ASSERT_DOUBLE_EQ (slider.getMinValue(), 30.0);
    ASSERT_DOUBLE_EQ (slider.getMaxValue(), 50.0);
    ASSERT_TRUE (slider.isDragAfterReset());

    // Pixels per value unit on the linear 0–100 track, so moving 10 units is 10 * pixelsPerUnit
    // pixels.
    const auto pixelsPerUnit = (slider.getPositionOfValue (100.0) - slider.getPositionOfValue (0.0)) / 100.0f;
    // Dragging the minimum up 10 units while armed carries the maximum along: 30/50 becomes about
    // 40/60.
    drag (30.0, 10.0f * pixelsPerUnit);
    // The 0.3 tolerance absorbs the sub-pixel rounding between the value and its pixel position.
    EXPECT_NEAR (slider.getMinValue(), 40.0, 0.3);
    // The gap stays at exactly 20 because both thumbs move by the same delta.
    EXPECT_NEAR (slider.getMaxValue() - slider.getMinValue(), 20.0, 1.0e-9);
    EXPECT_FALSE (slider.isDragAfterReset());
    EXPECT_EQ (slider.getMaxLabel()->getText(), slider.getTextFromValue (slider.getMaxValue()));

    // The release ended the linked drag: the next one moves one thumb.
    const auto maxBefore = slider.getMaxValue();
    // Dragging the minimum 10 units back down now moves it alone, to about 30.
    drag (slider.getMinValue(), -10.0f * pixelsPerUnit);
    EXPECT_NEAR (slider.getMinValue(), 30.0, 0.3);
    EXPECT_DOUBLE_EQ (slider.getMaxValue(), maxBefore);
}

TEST_F (SliderMinMaxTest, TypingIntoALabelMovesItsOwnThumbInsideOneDrag)
{
    struct Case
    {
        double min, max;
        bool minLabel;
        const char* text;
        int thumb;
        double expectedMin, expectedMax;
    };

    // Coinciding thumbs are where JUCE alone would press the maximum thumb.
    const Case cases[] = {
        { 20, 60, true, "35", 1, 35, 60 },
        { 20, 60, false, "75", 2, 20, 75 },
        { 50, 50, true, "30", 1, 30, 50 },
        { 50, 50, false, "70", 2, 50, 70 },
        { 0, 0, true, "0", 1, 0, 0 },
        { 100, 100, false, "100", 2, 100, 100 },
    };

    for (const auto& c : cases)
    {
        // Resets the thumbs silently and clears the record, so only what the label's edit causes
        // is checked.
        slider.setMinAndMaxValues (c.min, c.max, juce::dontSendNotification);
        test::deliverPendingMessages();
        events.events.clear();

        auto* label = c.minLabel ? slider.getMinLabel() : slider.getMaxLabel();
        // Synchronous notification runs the label's change handling before the checks below.
        label->setText (c.text, juce::sendNotificationSync);

        EXPECT_DOUBLE_EQ (slider.getMinValue(), c.expectedMin) << c.text;
        EXPECT_DOUBLE_EQ (slider.getMaxValue(), c.expectedMax) << c.text;
        ASSERT_FALSE (events.events.empty());
        EXPECT_EQ (events.events.front().kind, 's');
        // The drag start names the label's own thumb: 1 for the minimum and 2 for the maximum,
        // even when the thumbs coincide.
        EXPECT_EQ (events.events.front().thumb, c.thumb) << c.text;
        EXPECT_EQ (events.events.back().kind, 'e');
        // The value change arrives synchronously, inside the drag, already at the typed value.
        const auto inside = std::find_if (events.events.begin(), events.events.end(),
                                          [] (const auto& e) { return e.kind == 'v'; });
        // Cases that type the current value, such as "0" at 0/0 and "100" at 100/100, need not
        // produce a value change, so 'v' is required only when a value moves.
        if (c.expectedMin != c.min || c.expectedMax != c.max)
        {
            ASSERT_NE (inside, events.events.end()) << c.text;
            EXPECT_EQ (c.minLabel ? inside->min : inside->max, c.minLabel ? c.expectedMin : c.expectedMax);
        }
        // After the synthesised drag has ended, no thumb is left marked as being dragged.
        EXPECT_EQ (slider.getThumbBeingDragged(), -1);
        test::deliverPendingMessages();
    }
}

TEST_F (SliderMinMaxTest, ADraggedThumbStopsAtTheOtherInsteadOfPushingIt)
{
    const auto pixelsPerUnit = (slider.getPositionOfValue (100.0) - slider.getPositionOfValue (0.0)) / 100.0f;

    // The maximum is dragged 60 units down from 60, which would reach 0, but it stops at the
    // minimum of 20 and leaves the minimum there.
    drag (60.0, -60.0f * pixelsPerUnit);
    EXPECT_DOUBLE_EQ (slider.getMinValue(), 20.0);
    EXPECT_DOUBLE_EQ (slider.getMaxValue(), 20.0);

    slider.setMinAndMaxValues (20.0, 60.0, juce::dontSendNotification);
    // The minimum is dragged 70 units up from 20, which would reach 90, but it stops at the
    // maximum of 60.
    drag (20.0, 70.0f * pixelsPerUnit);
    EXPECT_DOUBLE_EQ (slider.getMinValue(), 60.0);
    EXPECT_DOUBLE_EQ (slider.getMaxValue(), 60.0);
    EXPECT_EQ (slider.getMaxLabel()->getText(), slider.getTextFromValue (60.0));
}

/** The band-pass panel's frequency track: 20 Hz to 20 kHz, 1 Hz steps, skewed towards the low end. */
struct SkewedSliderMinMaxTest : SliderMinMaxTest
{
    SkewedSliderMinMaxTest()
    {
        slider.setRange (20.0, 20000.0, 1.0);
        // A skew below 1 gives the low frequencies more of the track, so equal pixel moves are
        // unequal in Hz. Gaps are therefore compared in pixels.
        slider.setSkewFactor (0.4);
        slider.setSize (300, 60);
        slider.setDefaultMinMax (5000.0, 15000.0);
        slider.setMinAndMaxValues (140.0, 700.0, juce::dontSendNotification);
    }

    // Pixel distance between the two thumbs on the skewed track.
    float gapOnTrack() const { return slider.getPositionOfValue (slider.getMaxValue()) - slider.getPositionOfValue (slider.getMinValue()); }
};

TEST_F (SkewedSliderMinMaxTest, ShiftDragKeepsTheThumbsDistanceOnTheTrackClampedAtTheEnds)
{
    const auto gap = gapOnTrack();
    const juce::ModifierKeys held (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    const auto from = at (700.0);
    auto dragTo = [&] (float x)
    { slider.mouseDrag (makeMouseEvent (slider, {x, 30.0f}, held, 1, from)); };

    // With Shift held, the press on the maximum thumb at 700 starts a drag that moves both thumbs.
    slider.mouseDown (makeMouseEvent (slider, from, held));
    dragTo (from.x + 50.0f);
    EXPECT_NEAR (gapOnTrack(), gap, 0.3f);
    // The minimum lands 50 px right of where 140 sat, so the gap is kept in pixels, not in Hz.
    EXPECT_NEAR (slider.getPositionOfValue (slider.getMinValue()), at (140.0).x + 50.0f, 0.3f);
    EXPECT_EQ (slider.getMinLabel()->getText(), slider.getTextFromValue (slider.getMinValue()));

    // Past the start the minimum stops there; turning back brings the distance back.
    dragTo (at (20.0).x + gap * 0.5f);
    EXPECT_DOUBLE_EQ (slider.getMinValue(), 20.0);
    dragTo (from.x);
    // Returning to the starting x restores the minimum to about 140, so the clamp did not lose the
    // original gap. The 1.0 tolerance covers the 1 Hz steps.
    EXPECT_NEAR (slider.getMinValue(), 140.0, 1.0);
    slider.mouseUp (makeMouseEvent (slider, from, juce::ModifierKeys::shiftModifier, 1, from));
    test::deliverPendingMessages();

    // Without Shift one thumb moves.
    drag (slider.getMaxValue(), 30.0f);
    EXPECT_NEAR (slider.getMinValue(), 140.0, 1.0);
}

TEST_F (SkewedSliderMinMaxTest, TypingAfterAResetMovesOnlyThatLabelsThumb)
{
    slider.mouseDoubleClick (makeMouseEvent (slider, at (700.0), {}, 2));
    test::deliverPendingMessages();
    ASSERT_TRUE (slider.isDragAfterReset());
    ASSERT_DOUBLE_EQ (slider.getMinValue(), 5000.0);
    ASSERT_DOUBLE_EQ (slider.getMaxValue(), 15000.0);

    // Typing into the minimum's label after a reset moves only the minimum, and the armed linked
    // drag is dropped.
    slider.getMinLabel()->setText ("3000", juce::sendNotificationSync);

    EXPECT_DOUBLE_EQ (slider.getMinValue(), 3000.0);
    EXPECT_DOUBLE_EQ (slider.getMaxValue(), 15000.0);
    EXPECT_FALSE (slider.isDragAfterReset());
}

TEST_F (SkewedSliderMinMaxTest, ShownValuesReachNoListenerAndAMinimumAboveTheMaximumKeepsItsText)
{
    // The minimum asked for is above the maximum. The thumb is held at 3000, but the label keeps
    // the text of the 8000 that was asked for.
    slider.showMinAndMax (8000.0, 3000.0);
    EXPECT_DOUBLE_EQ (slider.getMinValue(), 3000.0);
    EXPECT_DOUBLE_EQ (slider.getMaxValue(), 3000.0);
    EXPECT_EQ (slider.getMinLabel()->getText(), slider.getTextFromValue (8000.0));
    EXPECT_EQ (slider.getMaxLabel()->getText(), slider.getTextFromValue (3000.0));

    // Moved from the old places in either direction, the thumbs land where they are sent.
    slider.showMinAndMax (6000.0, 9000.0);
    EXPECT_DOUBLE_EQ (slider.getMinValue(), 6000.0);
    EXPECT_DOUBLE_EQ (slider.getMaxValue(), 9000.0);
    EXPECT_EQ (slider.getMinLabel()->getText(), slider.getTextFromValue (6000.0));
    slider.showMinAndMax (100.0, 200.0);
    EXPECT_DOUBLE_EQ (slider.getMinValue(), 100.0);
    EXPECT_DOUBLE_EQ (slider.getMaxValue(), 200.0);

    test::deliverPendingMessages();
    // No listener callbacks at all, even after queued messages are delivered.
    EXPECT_EQ (events.kinds(), "");
}

TEST_F (SliderMinMaxTest, LabelBeingEditedKeepsItsTextWhileTheThumbsMove)
{
    auto* minLabel = slider.getMinLabel();
    minLabel->showEditor();
    const auto before = minLabel->getText();

    // A synchronous update while the minimum's editor is open.
    slider.setMinAndMaxValues (25.0, 65.0, juce::sendNotificationSync);

    EXPECT_EQ (minLabel->getText(), before);
    EXPECT_EQ (slider.getMaxLabel()->getText(), slider.getTextFromValue (65.0));
    // Closes the editor and discards its contents, so nothing typed is committed back to the
    // slider.
    minLabel->hideEditor (true);
}

TEST_F (SliderMinMaxTest, LabelsAreBubblesPlacedAtTheirThumbs)
{
    slider.createComponentSnapshot (slider.getLocalBounds()); // placed when painted
    EXPECT_EQ (slider.getMinLabel()->getName(), "bubble");
    EXPECT_EQ (slider.getMaxLabel()->getName(), "bubble");
    EXPECT_TRUE (slider.getMinLabel()->isEditableOnSingleClick());
    // The minimum's label sits below the slider's middle, the maximum's above it.
    EXPECT_GT (slider.getMinLabel()->getY(), slider.getHeight() / 2);
    EXPECT_LT (slider.getMaxLabel()->getBottom(), slider.getHeight() / 2);
    // The minimum's label lies left of the maximum's, following the thumbs at 20 and 60.
    EXPECT_LT (slider.getMinLabel()->getX(), slider.getMaxLabel()->getX());
}
} // namespace
} // namespace tk::vx
