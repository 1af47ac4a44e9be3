#include "core/UndoManagerTransactionTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tk::vx
{
UndoManagerTransactionTimer::UndoManagerTransactionTimer (juce::UndoManager& undoManagerToServe, MouseButtonProbe isMouseButtonDown)
    : undoManager (undoManagerToServe)
    , mouseButtonProbe (isMouseButtonDown != nullptr ? std::move (isMouseButtonDown) : MouseButtonProbe (isMainMouseButtonDown))
{
}

UndoManagerTransactionTimer::~UndoManagerTransactionTimer()
{
    stopTimer();
}

void UndoManagerTransactionTimer::timerCallback()
{
    if (! mouseButtonProbe())
        undoManager.beginNewTransaction();
}

bool UndoManagerTransactionTimer::isMainMouseButtonDown()
{
    return juce::Desktop::getInstance().getMainMouseSource().getCurrentModifiers().isAnyMouseButtonDown();
}
} // namespace tk::vx
