// A/B comparison: "Copy", the swap as one undoable step, and its undo and redo.
#include "CoreTestHelpers.h"

namespace tk::vx::test
{
namespace
{
float slotValue (TestProcessor& processor, int index)
{
    return (float) processor.abSlot.getChildWithProperty ("id", processor.parameterID (index)).getProperty ("value");
}

/** Copy with width 10 in the slot, then width 60 live: side A is showing. */
void makeTwoSides (TestProcessor& processor)
{
    edit (processor, width, 10.0f);
    processor.copyStateToABSlot();
    ASSERT_EQ (processor.abIndicator, 0);
    ASSERT_FALSE (processor.undoManager.canUndo());
    edit (processor, width, 60.0f);
    ASSERT_EQ (processor.abIndicator, 1);
}
} // namespace

TEST (ABState, SwappingTwiceReturnsToTheFirstSide)
{
    TestProcessor processor;
    makeTwoSides (processor);

    processor.swapABState();
    EXPECT_FLOAT_EQ (processor.rawValue (width), 10.0f);
    EXPECT_FLOAT_EQ (slotValue (processor, width), 60.0f);
    EXPECT_EQ (processor.abIndicator, 2);

    processor.swapABState();
    EXPECT_FLOAT_EQ (processor.rawValue (width), 60.0f);
    EXPECT_FLOAT_EQ (slotValue (processor, width), 10.0f);
    EXPECT_EQ (processor.abIndicator, 1);
}

TEST (ABState, SwapIsOneStepThatUndoAndRedoRunAgain)
{
    TestProcessor processor;
    makeTwoSides (processor);
    processor.swapABState();

    // Exactly one step: the edits before the swap are gone from the history.
    ASSERT_TRUE (processor.undoManager.canUndo());

    struct Step
    {
        const char* name;
        bool (juce::UndoManager::*operation)();
        float expectedWidth;
        int expectedIndicator;
        bool canUndo, canRedo;
    };

    const Step steps[] = {
        { "undo", &juce::UndoManager::undo, 60.0f, 1, false, true },
        { "redo", &juce::UndoManager::redo, 10.0f, 2, true, false },
        { "undo again", &juce::UndoManager::undo, 60.0f, 1, false, true },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        EXPECT_TRUE ((processor.undoManager.*step.operation)());
        EXPECT_FLOAT_EQ (processor.rawValue (width), step.expectedWidth);
        EXPECT_FLOAT_EQ (processor.treeValue (width), step.expectedWidth);
        EXPECT_EQ (processor.abIndicator, step.expectedIndicator);
        EXPECT_EQ (processor.undoManager.canUndo(), step.canUndo);
        EXPECT_EQ (processor.undoManager.canRedo(), step.canRedo);
    }

    // The next edit is an undoable step of its own.
    processor.undoManager.beginNewTransaction();
    edit (processor, width, 70.0f);
    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_FLOAT_EQ (processor.rawValue (width), 60.0f);
}

TEST (ABState, SwapOfEqualSidesIsAStepThatChangesNothing)
{
    TestProcessor processor;
    edit (processor, width, 10.0f);
    processor.copyStateToABSlot();
    const auto stateBefore = processor.parameters.state;
    const auto appliedBefore = processor.stateAppliedCalls;

    processor.swapABState();

    EXPECT_EQ (processor.abIndicator, 0);
    EXPECT_EQ (processor.parameters.state, stateBefore);
    EXPECT_EQ (processor.stateAppliedCalls, appliedBefore);
    EXPECT_TRUE (processor.undoManager.canUndo());
    EXPECT_TRUE (processor.undoManager.undo());
    EXPECT_FLOAT_EQ (processor.rawValue (width), 10.0f);
}

TEST (ABState, TopLevelPropertiesStayWithTheLiveState)
{
    TestProcessor processor;
    makeTwoSides (processor);
    processor.swapABState();

    processor.softBypass = true;
    processor.presetCurrent = "Later";
    processor.swapABState();

    EXPECT_FLOAT_EQ (processor.rawValue (width), 60.0f);
    EXPECT_TRUE (processor.softBypass.get());
    EXPECT_TRUE (processor.isSoftBypassed());
    EXPECT_EQ (processor.presetCurrent.get(), "Later");
}

TEST (ABState, EditingBackToTheSlotShowsEqualSides)
{
    TestProcessor processor;
    makeTwoSides (processor);

    edit (processor, width, 10.0f);

    EXPECT_EQ (processor.abIndicator, 0);
}

TEST (ABState, CopyAndSwapTakeEditsTheParameterTreeHasNotFlushedYet)
{
    TestProcessor processor;
    processor.setRawValue (width, 20.0f);
    processor.copyStateToABSlot();

    EXPECT_FLOAT_EQ (slotValue (processor, width), 20.0f);
    processor.parameters.copyState(); // what the parameter tree's timer would flush next
    EXPECT_FALSE (processor.undoManager.canUndo());
    EXPECT_EQ (processor.abIndicator, 0);

    processor.setRawValue (width, 80.0f);
    processor.swapABState();
    EXPECT_FLOAT_EQ (processor.rawValue (width), 20.0f);
    EXPECT_FLOAT_EQ (slotValue (processor, width), 80.0f);

    processor.swapABState();
    EXPECT_FLOAT_EQ (processor.rawValue (width), 80.0f);
}
} // namespace tk::vx::test
