// The band-pass panel writes what its controls show, once per edit, inside gestures that all end,
// and follows changes made elsewhere without writing them back.
#include "ProductEditorFixture.h"

using namespace tk::vx;
using namespace tk::vx::quorvenda;
using tk::vx::quorvenda::test::GestureRecorder;
using tk::vx::quorvenda::test::Mouse;
using tk::vx::quorvenda::test::ProductEditorTest;

namespace
{
class BandpassTest : public ProductEditorTest
{
protected:
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        setOnMessageThread (3, 100.0f);
        setOnMessageThread (5, 5000.0f);
        flushIntoUndoHistory();
        processor.undoManager.clearUndoHistory();
        processor.undoManager.beginNewTransaction();
    }

    SliderMinMax& slider() { return main().getBandpassPanel().getSlider(); }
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
    const Case cases[] = {{4, 0, -18.0f}, {4, 2, -6.0f}, {6, 0, -18.0f}, {6, 2, -6.0f}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("parameter " + std::to_string (c.index) + ", slope " + std::to_string (c.slope));
        const auto buttons = panel.getSlopeButtons (c.index);
        const auto before = raw (c.index);
        processor.undoManager.clearUndoHistory();
        GestureRecorder recorder (processor);

        click (*buttons[c.button]);

        EXPECT_EQ (raw (c.index), c.slope);
        EXPECT_EQ (recorder.writes[(size_t) c.index], 1);
        EXPECT_EQ (recorder.begun[(size_t) c.index], 1);
        EXPECT_TRUE (recorder.balanced());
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
        EXPECT_EQ (main().getBandpassPanel().getDraggedThumb(), -1);

        runMessageLoop (30);
        EXPECT_EQ (raw (c.written), (float) (c.written == 3 ? slider().getMinValue() : slider().getMaxValue()));
        EXPECT_TRUE (recorder.balanced());
        EXPECT_TRUE (oneUndoStepRestores ({{c.written, before}, {c.untouched, other}}, 0.5f));
    }
}

TEST_F (BandpassTest, ADragEndingWhereItStartedWritesNothing)
{
    GestureRecorder recorder (processor);
    const juce::Point<float> thumb (positionOf (100.0), 20.0f);

    Mouse::drag (slider(), thumb, thumb);
    runMessageLoop (30);

    EXPECT_EQ (recorder.writes, decltype (recorder.writes){});
    EXPECT_EQ (recorder.begun[3], 1);
    EXPECT_TRUE (recorder.balanced());
    flushIntoUndoHistory();
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (BandpassTest, ShiftDragMovesBothThumbsAndWritesBoth)
{
    GestureRecorder recorder (processor);

    Mouse::drag (slider(), {positionOf (100.0), 20.0f}, {positionOf (200.0), 20.0f}, juce::ModifierKeys::shiftModifier);
    runMessageLoop (30);

    EXPECT_NEAR (raw (3), 200.0f, 6.0f);
    EXPECT_GT (raw (5), 5000.0f);
    EXPECT_EQ (raw (3), (float) slider().getMinValue());
    EXPECT_EQ (raw (5), (float) slider().getMaxValue());
    EXPECT_TRUE (recorder.balanced());
    EXPECT_TRUE (oneUndoStepRestores ({{3, 100.0f}, {5, 5000.0f}}, 0.5f));
}

TEST_F (BandpassTest, ResetWritesBothDefaultsInOneUndoStep)
{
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
        setOnMessageThread (3, 100.0f);
        setOnMessageThread (5, 5000.0f);
        flushIntoUndoHistory();
        processor.undoManager.clearUndoHistory();
        processor.undoManager.beginNewTransaction();
        GestureRecorder recorder (processor);

        reset();
        runMessageLoop (30);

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
    const Case cases[] = {{true, "500", 500.0f, 1000.0f}, {false, "8000", 500.0f, 8000.0f}, {true, "700", 700.0f, 8000.0f}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        GestureRecorder recorder (processor);
        auto* label = c.minLabel ? slider().getMinLabel() : slider().getMaxLabel();

        label->setText (c.text, juce::sendNotificationSync);
        runMessageLoop (30);

        EXPECT_EQ (raw (3), c.low);
        EXPECT_EQ (raw (5), c.high);
        EXPECT_EQ (recorder.writes[c.minLabel ? 5 : 3], 0);
        EXPECT_TRUE (recorder.balanced());
    }
}

TEST_F (BandpassTest, ClosingTheEditorMidDragEndsTheGesture)
{
    GestureRecorder recorder (processor);
    const juce::Point<float> thumb (positionOf (100.0), 20.0f);
    const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    slider().mouseDown (Mouse::event (slider(), thumb, held, thumb));
    slider().mouseDrag (Mouse::event (slider(), thumb + juce::Point<float> (40.0f, 0.0f), held, thumb, 1, true));
    ASSERT_GT (recorder.begun[3], 0);

    editor.reset();
    EXPECT_TRUE (recorder.balanced());
}
