// A/B comparison: the slot holds the inactive side; a swap is one undoable step.
#include "core/IPlugin.h"

#include "platform/Paths.h"

namespace tk::vx
{
IPlugin::UndoableSymmetricFunction::UndoableSymmetricFunction (std::function<void()> actionToRun)
    : action (std::move (actionToRun))
{
}

bool IPlugin::UndoableSymmetricFunction::perform()
{
    action();
    return true;
}

bool IPlugin::UndoableSymmetricFunction::undo()
{
    return perform();
}

int IPlugin::UndoableSymmetricFunction::getSizeInUnits()
{
    return 48;
}

//==============================================================================
void IPlugin::copyStateToABSlot()
{
    // copyState flushes pending parameter values first: they belong in the slot, and flushed
    // later they would become an undo step after the history was cleared.
    abSlot = parameters.copyState();
    abIndicator = 0;
    platform::pauseMilliseconds (stateChangePauseMilliseconds);
    undoManager.clearUndoHistory();
}

void IPlugin::swapABState()
{
    // Pending edits belong to the side that is about to leave.
    parameters.copyState();

    undoManager.beginNewTransaction();
    undoManager.perform (new UndoableSymmetricFunction ([this] { swapSides(); }));
    updateHostDisplay();
}

void IPlugin::swapSides()
{
    if (statesEqual (parameters.state, abSlot))
    {
        abIndicator = 0;
        return;
    }

    const auto indicatorBefore = abIndicator.load();
    auto leaving = parameters.state.createCopy();

    // Only the parameter values change sides; "preset_current" and "soft_bypass" stay live.
    abSlot.copyPropertiesFrom (leaving, nullptr);
    prepareStateForApply (abSlot);
    setState (abSlot, false, false);

    abSlot = leaving;
    abIndicator = indicatorBefore == 1 ? 2 : 1;
}
} // namespace tk::vx
