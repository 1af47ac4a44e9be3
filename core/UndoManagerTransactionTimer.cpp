/*
 * Closes an undo transaction on each timer tick unless the mouse probe reports a held button, and
 * consults that probe only while the desktop probe says a desktop exists.
 */
#include "core/UndoManagerTransactionTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tk::vx
{
// A null mouse probe falls back to isMainMouseButtonDown, so after construction the timer has a
// probe to call.
UndoManagerTransactionTimer::UndoManagerTransactionTimer (juce::UndoManager& undoManagerToServe,
                                                          const juce::CriticalSection& undoManagerLock,
                                                          Probe desktopInUse,
                                                          Probe isMouseButtonDown)
    : undoManager (undoManagerToServe)
    , lock (undoManagerLock)
    , isDesktopInUse (std::move (desktopInUse))
    , mouseButtonProbe (isMouseButtonDown != nullptr ? std::move (isMouseButtonDown) : Probe (isMainMouseButtonDown))
{
}

UndoManagerTransactionTimer::~UndoManagerTransactionTimer()
{
    stopTimer();
}

bool UndoManagerTransactionTimer::mayAskAboutTheMouse() const
{
    return isDesktopInUse != nullptr && isDesktopInUse();
}

void UndoManagerTransactionTimer::timerCallback()
{
    if (mayAskAboutTheMouse() && mouseButtonProbe())
        return;

    // Only beginNewTransaction runs under the lock; the probes above run without it.
    const juce::ScopedLock scopedLock (lock);
    undoManager.beginNewTransaction();
}

bool UndoManagerTransactionTimer::isMainMouseButtonDown()
{
    return juce::Desktop::getInstance().getMainMouseSource().getCurrentModifiers().isAnyMouseButtonDown();
}
} // namespace tk::vx
