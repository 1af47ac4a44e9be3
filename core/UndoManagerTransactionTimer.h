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

    Threading: message thread only (JUCE timer).
*/
class UndoManagerTransactionTimer : public juce::Timer
{
public:
    /** Answers whether a mouse button is held right now. */
    using MouseButtonProbe = std::function<bool()>;

    explicit UndoManagerTransactionTimer (juce::UndoManager& undoManagerToServe,
                                          MouseButtonProbe isMouseButtonDown = isMainMouseButtonDown);
    ~UndoManagerTransactionTimer() override;

    void timerCallback() override;

    /** Left, right or middle button down on the main mouse input source of juce::Desktop. */
    static bool isMainMouseButtonDown();

private:
    juce::UndoManager& undoManager;
    MouseButtonProbe mouseButtonProbe;

    JUCE_DECLARE_NON_COPYABLE (UndoManagerTransactionTimer)
};
} // namespace tk::vx
