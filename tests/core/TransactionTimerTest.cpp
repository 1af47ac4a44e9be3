// How edits are cut into undo steps while a mouse button is held or not.
#include "CoreTestHelpers.h"

namespace tk::vx::test
{
TEST (TransactionTimer, RunsEverySecondOnTheProcessorsUndoManager)
{
    TestProcessor processor;
    EXPECT_TRUE (processor.transactionTimer.isTimerRunning());
    EXPECT_EQ (processor.transactionTimer.getTimerInterval(), 1000);

    // Headless, no button of juce::Desktop's main mouse source is down.
    EXPECT_FALSE (UndoManagerTransactionTimer::isMainMouseButtonDown());
}

TEST (TransactionTimer, ADragOfSeveralSecondsIsOneStepAndAutomationIsCutIntoSteps)
{
    TestProcessor processor;
    processor.transactionTimer.stopTimer();
    bool buttonDown = false;
    UndoManagerTransactionTimer timer (processor.undoManager, [&] { return buttonDown; });

    // A drag: the control begins a transaction, then five seconds of movement.
    buttonDown = true;
    processor.undoManager.beginNewTransaction();
    for (int second = 1; second <= 5; ++second)
    {
        edit (processor, width, (float) (10 * second));
        timer.timerCallback();
    }
    buttonDown = false;
    timer.timerCallback();

    // Automation three seconds apart with no button held.
    edit (processor, prominence, 1.0f);
    for (int second = 0; second < 3; ++second)
        timer.timerCallback();
    edit (processor, prominence, 2.0f);
    timer.timerCallback();

    struct Step
    {
        float width, prominence;
    };

    for (const auto expected : { Step { 50.0f, 1.0f }, Step { 50.0f, 0.0f }, Step { 0.0f, 0.0f } })
    {
        ASSERT_TRUE (processor.undoManager.undo());
        EXPECT_FLOAT_EQ (processor.rawValue (width), expected.width);
        EXPECT_FLOAT_EQ (processor.rawValue (prominence), expected.prominence);
    }

    EXPECT_FALSE (processor.undoManager.canUndo());
}
} // namespace tk::vx::test
