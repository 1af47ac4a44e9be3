// The band-pass panel writes what its controls show, once per edit, inside gestures that all end,
// and follows changes made elsewhere without writing them back.
#include "ProductEditorFixture.h"

#include <limits>

using namespace tk::vx;
using namespace tk::vx::quorvenda;
using tk::vx::quorvenda::test::GestureRecorder;
using tk::vx::quorvenda::test::Mouse;
using tk::vx::quorvenda::test::ProductEditorTest;

namespace
{
// Each test starts from 100 Hz and 5000 Hz with no undo history and a new transaction, so a single
// undo step covers exactly what the test did.
class BandpassTest : public ProductEditorTest
{
protected:
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        startFrom (100.0f, 5000.0f);
    }

    /** Both frequencies set, in the state, with no undo history. */
    void startFrom (float low, float high)
    {
        // In ParameterIndex order, index 3 is the low frequency and index 5 the high one; 4 and 6
        // are their slopes.
        setOnMessageThread (3, low);
        setOnMessageThread (5, high);
        // The set-up writes go into the history before it is cleared, so they cannot join the
        // test's first undo step.
        flushIntoUndoHistory();
        processor.undoManager.clearUndoHistory();
        processor.undoManager.beginNewTransaction();
    }

    SliderMinMax& slider() { return main().getBandpassPanel().getSlider(); }
    // The pixel x of a frequency on the track, used as the mouse position of drags.
    float positionOf (double value) { return slider().getPositionOfValue (value); }
};
} // namespace

TEST_F (BandpassTest, SlopeButtonWritesItsRowsParameterOnceInOneGestureAndOneUndoStep)
{
    auto& panel = main().getBandpassPanel();

    struct Case
    {
        int index;
        size_t button;
        float slope;
    };
    // Each case gives a slope parameter (4 low, 6 high), the index of the button clicked among its
    // three, and the raw value it must write.
    const Case cases[] = {{4, 0, -18.0f}, {4, 2, -6.0f}, {6, 0, -18.0f}, {6, 2, -6.0f}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("parameter " + std::to_string (c.index) + ", slope " + std::to_string (c.slope));
        const auto buttons = panel.getSlopeButtons (c.index);
        const auto before = raw (c.index);
        // Cleared for each case, so the undo check afterwards sees only this click's step.
        processor.undoManager.clearUndoHistory();
        GestureRecorder recorder (processor);

        click (*buttons[c.button]);

        EXPECT_EQ (raw (c.index), c.slope);
        // One write and one begun gesture on this parameter; balanced means every begun gesture
        // also ended.
        EXPECT_EQ (recorder.writes[(size_t) c.index], 1);
        EXPECT_EQ (recorder.begun[(size_t) c.index], 1);
        EXPECT_TRUE (recorder.balanced());
        // The three buttons act as a group: only the clicked one stays on.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ (buttons[i]->getToggleState(), i == c.button);

        // The button already on writes nothing and begins nothing.
        recorder.clear();
        click (*buttons[c.button]);
        EXPECT_EQ (recorder.writes, decltype (recorder.writes){});
        EXPECT_EQ (recorder.begun, decltype (recorder.begun){});

        EXPECT_TRUE (oneUndoStepRestores ({{c.index, before}}, 0.5f));
    }
}

TEST_F (BandpassTest, ChangesMadeElsewhereMoveTheControlsWithoutWritingBack)
{
    auto& panel = main().getBandpassPanel();
    GestureRecorder recorder (processor);

    // setFromHost writes as automation would. The panel must follow without a gesture and without
    // writing back.
    setFromHost (4, -6.0f);
    setFromHost (6, -18.0f);
    setFromHost (3, 250.0f);

    EXPECT_TRUE (panel.getSlopeButtons (4)[2]->getToggleState());
    EXPECT_FALSE (panel.getSlopeButtons (4)[1]->getToggleState());
    EXPECT_TRUE (panel.getSlopeButtons (6)[0]->getToggleState());
    EXPECT_FALSE (panel.getSlopeButtons (6)[1]->getToggleState());
    EXPECT_EQ (slider().getMinValue(), 250.0);

    // A low frequency above the high one moves only the low thumb, which stops at the high one.
    setFromHost (3, 8000.0f);
    EXPECT_EQ (slider().getMinValue(), 5000.0);
    EXPECT_EQ (slider().getMaxValue(), 5000.0);

    // Only the host's own writes reached the parameters.
    EXPECT_EQ (recorder.writes[3], 2);
    EXPECT_EQ (recorder.writes[4], 1);
    EXPECT_EQ (recorder.writes[5], 0);
    EXPECT_EQ (recorder.writes[6], 1);
    EXPECT_EQ (recorder.begun, decltype (recorder.begun){});
    EXPECT_EQ (raw (3), 8000.0f);
}

TEST_F (BandpassTest, DraggingAThumbWritesOnlyItsParameterInOneUndoStep)
{
    struct Case
    {
        double from, to;
        int written, untouched;
    };
    // The low thumb is dragged from 100 to 400 Hz, and the high thumb from 5000 to 1500 Hz; each
    // must leave the other parameter alone.
    const Case cases[] = {{100.0, 400.0, 3, 5}, {5000.0, 1500.0, 5, 3}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("parameter " + std::to_string (c.written));
        processor.undoManager.clearUndoHistory();
        const auto before = raw (c.written), other = raw (c.untouched);
        GestureRecorder recorder (processor);

        Mouse::drag (slider(), {positionOf (c.from), 20.0f}, {positionOf (c.to), 20.0f});

        // The drag's last value is written by the time the mouse is up, although JUCE tells the
        // listeners about it only later.
        EXPECT_NEAR (raw (c.written), c.to, c.to * 0.02);
        EXPECT_EQ (raw (c.untouched), other);
        EXPECT_EQ (recorder.begun[(size_t) c.written], 1);
        EXPECT_TRUE (recorder.balanced());
        // -1 means no thumb is held once the mouse is up.
        EXPECT_EQ (main().getBandpassPanel().getDraggedThumb(), -1);

        deliverPendingMessages();
        // After the late notification the stored value matches the slider exactly, so that
        // notification wrote nothing different.
        EXPECT_EQ (raw (c.written), (float) (c.written == 3 ? slider().getMinValue() : slider().getMaxValue()));
        EXPECT_TRUE (recorder.balanced());
        // The untouched parameter is listed too, so undo is checked to leave it at its value.
        EXPECT_TRUE (oneUndoStepRestores ({{c.written, before}, {c.untouched, other}}, 0.5f));
    }
}

TEST_F (BandpassTest, ADragEndingWhereItStartedWritesNothing)
{
    GestureRecorder recorder (processor);
    const juce::Point<float> thumb (positionOf (100.0), 20.0f);

    // Mouse down and up on the same point of the low thumb.
    Mouse::drag (slider(), thumb, thumb);
    deliverPendingMessages();

    EXPECT_EQ (recorder.writes, decltype (recorder.writes){});
    // Mouse down begins a gesture even though no value changes; it must still end, and the empty
    // gesture must leave no undo step.
    EXPECT_EQ (recorder.begun[3], 1);
    EXPECT_TRUE (recorder.balanced());
    flushIntoUndoHistory();
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (BandpassTest, ShiftDragMovesBothThumbsAndWritesBoth)
{
    GestureRecorder recorder (processor);

    // Shift links the thumbs: moving the low one from 100 to 200 Hz also carries the high one
    // above 5000 Hz.
    Mouse::drag (slider(), {positionOf (100.0), 20.0f}, {positionOf (200.0), 20.0f}, juce::ModifierKeys::shiftModifier);
    deliverPendingMessages();

    // 6 Hz allows for pixel rounding at 200 Hz.
    EXPECT_NEAR (raw (3), 200.0f, 6.0f);
    EXPECT_GT (raw (5), 5000.0f);
    EXPECT_EQ (raw (3), (float) slider().getMinValue());
    EXPECT_EQ (raw (5), (float) slider().getMaxValue());
    EXPECT_TRUE (recorder.balanced());
    EXPECT_TRUE (oneUndoStepRestores ({{3, 100.0f}, {5, 5000.0f}}, 0.5f));
}

TEST_F (BandpassTest, ResetWritesBothDefaultsInOneUndoStep)
{
    // Two ways of resetting, both at the 2000 Hz position: an alt-click and a double-click. Each
    // must write both defaults, 20 and 20000 Hz.
    auto altClick = [this]
    {
        const juce::Point<float> at (positionOf (2000.0), 20.0f);
        const auto mods = juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
        slider().mouseDown (Mouse::event (slider(), at, mods, at));
        slider().mouseUp (Mouse::event (slider(), at, juce::ModifierKeys::altModifier, at));
    };
    auto doubleClick = [this]
    {
        const juce::Point<float> at (positionOf (2000.0), 20.0f);
        slider().mouseDoubleClick (Mouse::event (slider(), at, juce::ModifierKeys::leftButtonModifier, at, 2));
        slider().mouseUp (Mouse::event (slider(), at, {}, at, 2));
    };

    for (const auto& reset : {std::function<void()> (altClick), std::function<void()> (doubleClick)})
    {
        // Back to 100/5000 Hz with empty history, so each reset is checked on its own.
        startFrom (100.0f, 5000.0f);
        GestureRecorder recorder (processor);

        reset();
        deliverPendingMessages();

        EXPECT_EQ (raw (3), 20.0f);
        EXPECT_EQ (raw (5), 20000.0f);
        EXPECT_EQ (recorder.begun[3], 1);
        EXPECT_EQ (recorder.begun[5], 1);
        EXPECT_TRUE (recorder.balanced());
        EXPECT_TRUE (oneUndoStepRestores ({{3, 100.0f}, {5, 5000.0f}}, 0.5f));
    }
}

TEST_F (BandpassTest, ATypedValueWritesItsLabelsOwnParameterAlsoWhenTheThumbsCoincide)
{
    setOnMessageThread (3, 1000.0f);
    setOnMessageThread (5, 1000.0f);
    ASSERT_EQ (slider().getMinValue(), slider().getMaxValue());

    struct Case
    {
        bool minLabel;
        const char* text;
        float low, high;
    };
    // The cases run in turn on one state. The first starts with both thumbs at 1000 Hz, where the
    // label typed into, not the value, must decide which parameter is written.
    const Case cases[] = {{true, "500", 500.0f, 1000.0f}, {false, "8000", 500.0f, 8000.0f}, {true, "700", 700.0f, 8000.0f}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        GestureRecorder recorder (processor);
        auto* label = c.minLabel ? slider().getMinLabel() : slider().getMaxLabel();

        // Synchronous notification delivers the text at once, as if typed and confirmed.
        label->setText (c.text, juce::sendNotificationSync);
        deliverPendingMessages();

        EXPECT_EQ (raw (3), c.low);
        EXPECT_EQ (raw (5), c.high);
        // The parameter of the other label gets no write.
        EXPECT_EQ (recorder.writes[c.minLabel ? 5 : 3], 0);
        EXPECT_TRUE (recorder.balanced());
    }
}

TEST_F (BandpassTest, ClosingTheEditorMidDragEndsTheGesture)
{
    GestureRecorder recorder (processor);
    const juce::Point<float> thumb (positionOf (100.0), 20.0f);
    const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    // A drag has begun but the mouse is never released, so the gesture is still open.
    slider().mouseDown (Mouse::event (slider(), thumb, held, thumb));
    slider().mouseDrag (Mouse::event (slider(), thumb + juce::Point<float> (40.0f, 0.0f), held, thumb, 1, true));
    ASSERT_GT (recorder.begun[3], 0);

    // Destroying the editor must end the open gesture; otherwise the recorder would stay
    // unbalanced.
    editor.reset();
    EXPECT_TRUE (recorder.balanced());
}

TEST_F (BandpassTest, OpeningTheEditorWithLowAboveHighWritesNothing)
{
    // The editor is closed first, so the inverted pair is stored with no panel there to react.
    editor.reset();
    startFrom (8000.0f, 3000.0f);
    GestureRecorder recorder (processor);

    // A new editor opening on low above high must not correct the parameters by writing them.
    editor.reset (dynamic_cast<PluginEditor*> (processor.createEditor()));
    ASSERT_NE (editor, nullptr);
    deliverPendingMessages();

    EXPECT_EQ (recorder.writes, decltype (recorder.writes){});
    EXPECT_EQ (recorder.begun, decltype (recorder.begun){});
    EXPECT_EQ (raw (3), 8000.0f);
    EXPECT_EQ (raw (5), 3000.0f);
    flushIntoUndoHistory();
    EXPECT_FALSE (processor.undoManager.canUndo());

    // The thumbs cannot cross: the low one waits on the high one, its label reads what it holds.
    EXPECT_EQ (slider().getMaxValue(), 3000.0);
    EXPECT_EQ (slider().getMinValue(), 3000.0);
    // The low label shows the stored 8000 Hz although its thumb is held at 3000 Hz.
    EXPECT_EQ (slider().getMinLabel()->getText(), slider().getTextFromValue (8000.0));
    EXPECT_EQ (slider().getMaxLabel()->getText(), slider().getTextFromValue (3000.0));
}

TEST_F (BandpassTest, TheThumbsShowWhatTheParametersHoldAfterAnyOrderOfDeliveries)
{
    struct Case
    {
        const char* name;
        float low, high;
        bool fromHostThread;
    };
    // One at a time on the message thread, the low frequency arrives above the old high one.
    const Case cases[] = {
        {"host thread, both raised", 6000.0f, 9000.0f, true},
        {"message thread, both raised", 6000.0f, 9000.0f, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // From 100/5000 Hz, the new low of 6000 Hz is above the old high, which tests a panel that
        // applies each delivery on its own.
        setOnMessageThread (3, 100.0f);
        setOnMessageThread (5, 5000.0f);
        GestureRecorder recorder (processor);

        if (c.fromHostThread)
        {
            // From another thread both writes happen before the panel hears of either; it learns
            // of them only when pending messages are delivered.
            std::thread host ([this, &c]
                              {
                                  parameter (3).setValueNotifyingHost (parameter (3).convertTo0to1 (c.low));
                                  parameter (5).setValueNotifyingHost (parameter (5).convertTo0to1 (c.high)); });
            host.join();
            deliverPendingMessages();
        }
        else
        {
            setOnMessageThread (3, c.low);
            setOnMessageThread (5, c.high);
        }

        EXPECT_EQ (slider().getMinValue(), c.low);
        EXPECT_EQ (slider().getMaxValue(), c.high);
        EXPECT_EQ (slider().getMinLabel()->getText(), slider().getTextFromValue (c.low));
        // Exactly the two writes made here; the panel adds none.
        EXPECT_EQ (recorder.writes[3] + recorder.writes[5], 2);

        // A drag of the high thumb alone leaves the low frequency as it was.
        Mouse::drag (slider(), {positionOf (c.high), 20.0f}, {positionOf (c.high) + 10.0f, 20.0f});
        deliverPendingMessages();
        EXPECT_EQ (raw (3), c.low);
        // Ten pixels to the right raises the high frequency above where it was.
        EXPECT_GT (raw (5), c.high);
        EXPECT_EQ (slider().getMinValue(), c.low);
        EXPECT_EQ (slider().getMaxValue(), raw (5));
    }
}

TEST_F (BandpassTest, ADraggedThumbStopsAtTheOtherOneAndWritesOnlyItsOwnParameter)
{
    setOnMessageThread (3, 1000.0f);
    setOnMessageThread (5, 2000.0f);
    GestureRecorder recorder (processor);

    // The high thumb is dragged from 2000 Hz towards 300 Hz, past the low thumb at 1000 Hz.
    Mouse::drag (slider(), {positionOf (2000.0), 20.0f}, {positionOf (300.0), 20.0f});
    deliverPendingMessages();

    // The high thumb stops at the low one, at 1000 Hz, and the low parameter gets neither a
    // gesture nor a write.
    EXPECT_EQ (raw (3), 1000.0f);
    EXPECT_EQ (raw (5), 1000.0f);
    EXPECT_EQ (recorder.writes[3], 0);
    EXPECT_EQ (recorder.begun[3], 0);
    EXPECT_EQ (slider().getMinValue(), 1000.0);
    EXPECT_EQ (slider().getMaxValue(), 1000.0);
}

TEST_F (BandpassTest, ShiftDragKeepsTheDistanceOnTheTrackAndShowsWhatIsStoredThroughUndoAndRedo)
{
    startFrom (140.0f, 700.0f);
    // The pixel distance between the thumbs, which a linked drag must keep.
    const auto gap = positionOf (700.0) - positionOf (140.0);
    GestureRecorder recorder (processor);

    // A shift-drag of the high thumb 70 pixels to the right; the low thumb must move by the same
    // 70 pixels.
    Mouse::drag (slider(), {positionOf (700.0), 20.0f}, {positionOf (700.0) + 70.0f, 20.0f}, juce::ModifierKeys::shiftModifier);
    deliverPendingMessages();

    const auto low = raw (3), high = raw (5);
    EXPECT_NEAR (positionOf (high) - positionOf (low), gap, 0.5f);
    EXPECT_NEAR (positionOf (low) - positionOf (140.0), 70.0f, 0.5f);
    EXPECT_GT (low, 700.0f); // what the redo below has to bring back past the old high
    EXPECT_EQ (slider().getMinValue(), low);
    EXPECT_EQ (slider().getMaxValue(), high);
    EXPECT_EQ (recorder.begun[3], 1);
    EXPECT_EQ (recorder.begun[5], 1);
    EXPECT_TRUE (recorder.balanced());

    // The drag's writes are pushed into the history so undo takes them back as one step.
    flushIntoUndoHistory();
    ASSERT_TRUE (processor.undoManager.undo());
    deliverPendingMessages();
    EXPECT_EQ (raw (3), 140.0f);
    EXPECT_EQ (raw (5), 700.0f);
    EXPECT_EQ (slider().getMinValue(), 140.0);
    EXPECT_EQ (slider().getMaxValue(), 700.0);

    // Redo brings a low value above the 700 Hz high back onto the panel, which must still show it.
    ASSERT_TRUE (processor.undoManager.redo());
    deliverPendingMessages();
    EXPECT_EQ (raw (3), low);
    EXPECT_EQ (raw (5), high);
    EXPECT_EQ (slider().getMinValue(), low);
    EXPECT_EQ (slider().getMaxValue(), high);
    EXPECT_EQ (slider().getMinLabel()->getText(), slider().getTextFromValue (low));

    // At the top of the range the linked thumb stops, and keeps the pair's distance when the
    // drag turns back before the release.
    const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    const juce::Point<float> from (positionOf (low), 20.0f);
    // 100 pixels past the right end of the track, beyond the highest frequency.
    const auto end = slider().getWidth() + 100.0f;
    slider().mouseDown (Mouse::event (slider(), from, held, from));
    slider().mouseDrag (Mouse::event (slider(), {end, 20.0f}, held, from, 1, true));
    // The high thumb is pinned at the 20000 Hz top of the range while the drag goes on.
    EXPECT_EQ (slider().getMaxValue(), 20000.0);
    // Dragging back to the starting point before release must restore the original pair, within 1
    // Hz, because the distance was kept.
    slider().mouseDrag (Mouse::event (slider(), from, held, from, 1, true));
    slider().mouseUp (Mouse::event (slider(), from, juce::ModifierKeys::shiftModifier, from, 1, true));
    deliverPendingMessages();
    EXPECT_NEAR (raw (3), low, 1.0f);
    EXPECT_NEAR (raw (5), high, 1.0f);
    EXPECT_EQ (slider().getMaxValue(), raw (5));
    EXPECT_TRUE (recorder.balanced());
}

TEST_F (BandpassTest, AFrequencyThatIsNoNumberShowsAsItsDefault)
{
    GestureRecorder recorder (processor);
    auto& low = parameter (3);
    // NaN is written from another thread, as a host might. The parameter keeps it, but the panel
    // shows the low default of 20 Hz.
    std::thread host ([&low]
                      { low.setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN()); });
    host.join();
    deliverPendingMessages();

    ASSERT_TRUE (std::isnan (raw (3)));
    EXPECT_EQ (slider().getMinValue(), 20.0);
    EXPECT_EQ (slider().getMaxValue(), 5000.0);
    EXPECT_EQ (slider().getMinLabel()->getText(), slider().getTextFromValue (20.0));
    // The high frequency gets no write while the panel deals with the NaN.
    EXPECT_EQ (recorder.writes[5], 0);
}
