#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <functional>

namespace tk::vx
{
/**
    Cuts the edits of an undo manager into steps: every tick it begins a new transaction,
    unless a mouse button is held, so that one drag, however long, stays one undo step and
    other changes (host automation) are cut into steps of about one tick.

    It asks about the mouse only while desktopInUse says a juce::Desktop already exists (an editor
    is open): creating one just to ask would start the windowing system inside a host that shows
    no editor of ours.

    Threading: the timer runs on the message thread; it begins transactions under undoManagerLock,
    the lock that every user of the undo manager holds.
*/
class UndoManagerTransactionTimer : public juce::Timer
{
public:
    /** Answers a yes/no question about the environment right now. */
    using Probe = std::function<bool()>;

    UndoManagerTransactionTimer (juce::UndoManager& undoManagerToServe,
                                 const juce::CriticalSection& undoManagerLock,
                                 Probe desktopInUse,
                                 Probe isMouseButtonDown = isMainMouseButtonDown);
    ~UndoManagerTransactionTimer() override;

    void timerCallback() override;

    /** True while the timer would ask about the mouse (a desktop is in use). */
    bool mayAskAboutTheMouse() const;

    /** Left, right or middle button down on the main mouse input source of juce::Desktop.
        Creates the desktop when none exists: ask only when one does.
    */
    static bool isMainMouseButtonDown();

private:
    juce::UndoManager& undoManager;
    const juce::CriticalSection& lock;
    Probe isDesktopInUse, mouseButtonProbe;

    JUCE_DECLARE_NON_COPYABLE (UndoManagerTransactionTimer)
};
} // namespace tk::vx
