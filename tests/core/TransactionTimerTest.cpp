// How edits are cut into undo steps while a mouse button is held or not.
#include "CoreTestHelpers.h"

namespace tk::vx::test
{
TEST (TransactionTimer, RunsEverySecondAndAsksAboutTheMouseOnlyWhileAnEditorIsOpen)
{
    TestProcessor processor;
    processor.providesEditor = true;
    EXPECT_TRUE (processor.transactionTimer.isTimerRunning());
    EXPECT_EQ (processor.transactionTimer.getTimerInterval(), 1000);

    // No editor, no desktop: asking about the mouse would create one inside the host.
    EXPECT_FALSE (processor.transactionTimer.mayAskAboutTheMouse());

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (processor.transactionTimer.mayAskAboutTheMouse());

    editor.reset();
    EXPECT_FALSE (processor.transactionTimer.mayAskAboutTheMouse());
}

TEST (TransactionTimer, WithoutADesktopTheMouseIsNeverAskedAndEveryTickIsAStep)
{
    TestProcessor processor;
    processor.transactionTimer.stopTimer();
    int mouseQuestions = 0;
    UndoManagerTransactionTimer timer (processor.undoManager, processor.getStateLock(), [] { return false; },
                                       [&] { ++mouseQuestions; return true; });

    edit (processor, width, 10.0f);
    timer.timerCallback();
    edit (processor, width, 20.0f);
    timer.timerCallback();

    EXPECT_EQ (mouseQuestions, 0);
    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_FLOAT_EQ (processor.rawValue (width), 10.0f);
}

TEST (TransactionTimer, ADragOfSeveralSecondsIsOneStepAndAutomationIsCutIntoSteps)
{
    TestProcessor processor;
    processor.transactionTimer.stopTimer();
    bool buttonDown = false;
    UndoManagerTransactionTimer timer (processor.undoManager, processor.getStateLock(), [] { return true; },
                                       [&] { return buttonDown; });

    // A drag: the control begins a transaction, then five seconds of movement.
    buttonDown = true;
    processor.beginUndoTransaction();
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
        ASSERT_TRUE (processor.undo());
        EXPECT_FLOAT_EQ (processor.rawValue (width), expected.width);
        EXPECT_FLOAT_EQ (processor.rawValue (prominence), expected.prominence);
    }

    EXPECT_FALSE (processor.undoManager.canUndo());
}
} // namespace tk::vx::test
