// A/B comparison: the slot holds the inactive side; a swap is one undoable step.
#include "core/IPlugin.h"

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
    const ScopedStateChange change (*this);

    // copyState flushes pending parameter values first: they belong in the slot, and flushed
    // later they would become an undo step after the history was cleared.
    abSlot = parameters.copyState();
    abIndicator = 0;
    undoManager.clearUndoHistory();
}

void IPlugin::swapABState()
{
    const ScopedStateChange change (*this);

    // Pending edits belong to the side that is about to leave.
    parameters.copyState();

    // A swap of different sides starts the history afresh: it is the only step to undo.
    if (! statesEqual (parameters.state, abSlot))
        undoManager.clearUndoHistory();

    undoManager.beginNewTransaction();
    undoManager.perform (new UndoableSymmetricFunction ([this] { swapSides(); }));
    requestHostDisplayUpdate();
}

void IPlugin::swapSides()
{
    const ScopedStateChange change (*this);

    if (statesEqual (parameters.state, abSlot))
    {
        abIndicator = 0;
        return;
    }

    const auto indicatorBefore = abIndicator.load();
    auto leaving = parameters.state.createCopy();

    // Only the parameter values change sides; "preset_current" and "soft_bypass" stay live.
    auto incoming = abSlot.createCopy();
    incoming.copyPropertiesFrom (leaving, nullptr);
    prepareStateForApply (incoming);

    // The values move into the live tree in place: the undo steps recorded after a swap stay
    // bound to the tree that is live again when they are redone.
    exchangeParameterValues (incoming);
    stateApplied (parameters.state);

    abSlot = leaving;
    abIndicator = indicatorBefore == 1 ? 2 : 1;
    updateModified();

    notifyListeners (&Listener::stateReplaced);
    notifyListeners (&Listener::stateFlagsChanged);
    requestHostDisplayUpdate();
}

void IPlugin::exchangeParameterValues (const juce::ValueTree& incoming)
{
    static const juce::Identifier idProperty ("id");

    // Children are matched by their "id", as the parameter tree matches them to parameters.
    for (auto child : parameters.state)
    {
        const auto id = child.getProperty (idProperty);

        if (id.isVoid())
            continue;

        const auto source = incoming.getChildWithProperty (idProperty, id);

        if (source.isValid() && ! source.isEquivalentTo (child))
            child.copyPropertiesFrom (source, nullptr);
    }
}
} // namespace tk::vx
