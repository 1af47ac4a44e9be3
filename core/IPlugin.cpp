/*
 * Keeps the plugin's parameter state behind one reentrant lock and derives flags from it: whether
 * it differs from the reference state, how it stands against the A/B slot, and the soft bypass.
 * Every change to the state goes through a ScopedStateChange, whose depth count lets changes nest.
 * Only the outermost change applies a handed-over restore, publishes the state, ends the
 * snapshot's change and tells the host. setState swaps in a whole tree with parameter listening
 * off, rebinds the cached values, and on request resets the A/B slot and undo history. Listeners
 * hear of flag changes and replacements, called last to first under their own lock.
 */
#include "core/IPlugin.h"

#include <utility>

namespace tk::vx
{
IPlugin::IPlugin (const BusesProperties& buses)
    : juce::AudioProcessor (buses)
    , SettingsClient ("Tarnwick", "quorvenda", -1)
    , UpdateCheck (UpdateCheck::defaultFeedUrl(),
                   QUORVENDA_VERSION_STRING,
                   "mac",
                   static_cast<SettingsClient*> (this))
    , presetCurrent (parameters.state, presetCurrentProperty, nullptr, defaultPresetName)
{
    transactionTimer.startTimer (1000);

    // ValueTree keeps its listeners across assignment, so this stays valid for every later state.
    parameters.state.addListener (this);
}

IPlugin::~IPlugin()
{
    {
        // Removing the tree listener under the state lock means no state change is still running
        // on another thread when it goes.
        const juce::ScopedLock lock (stateLock);
        parameters.state.removeListener (this);
    }

    const juce::ScopedLock lock (listenersLock);
    listeners.clear();
}

IPlugin::ScopedStateChange::ScopedStateChange (IPlugin& ownerToLock, bool lockIsHeld)
    : owner (ownerToLock)
{
    // When the caller already holds the lock, this object takes over that entry, since the
    // destructor always exits exactly once.
    if (! lockIsHeld)
        owner.stateLock.enter();

    // Only the outermost change of a nesting starts the snapshot's change; inner ones only count.
    if (owner.stateChangeDepth++ == 0)
        owner.snapshot.beginStateChange();
}

IPlugin::ScopedStateChange::~ScopedStateChange()
{
    const auto outermost = owner.stateChangeDepth == 1;

    if (outermost)
    {
        // These run under the lock and before the depth drops, so any change they open nests
        // inside this one.
        owner.applyHandedOverRestore();
        owner.publishState();
        owner.snapshot.endStateChange();
    }

    --owner.stateChangeDepth;
    // The pending flag is read and cleared under the lock, so each request is reported once.
    const auto tellHost = outermost && std::exchange (owner.hostDisplayUpdatePending, false);
    owner.stateLock.exit();

    // The host is told only after the lock is released, so its callback does not run with the
    // state lock held.
    if (tellHost)
        owner.updateHostDisplay();

    // A restore handed over after we looked for one, by a thread that found the lock taken.
    if (outermost)
        owner.applyHandedOverRestoreWhenLockIsFree();
}

void IPlugin::flushParameters()
{
    const ScopedStateChange change (*this);

    // Before the first setState the tree may be invalid, and then nothing is copied.
    if (parameters.state.isValid())
        parameters.copyState();
}

//==============================================================================
void IPlugin::parameterChanged (const juce::String&, float) {}
void IPlugin::prepareStateForApply (juce::ValueTree&) {}
void IPlugin::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) {}
void IPlugin::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) {}
void IPlugin::valueTreeChildOrderChanged (juce::ValueTree&, int, int) {}
void IPlugin::valueTreeParentChanged (juce::ValueTree&) {}
bool IPlugin::loadLegacyState (const juce::XmlElement*) { return false; }

void IPlugin::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    // abIndicator is 0 while the state matches the A/B slot. A difference turns 0 into 1, and any
    // other nonzero value is kept, so 2 stays 2.
    if (statesEqual (parameters.state, abSlot))
        abIndicator = 0;
    else if (abIndicator == 0)
        abIndicator = 1;

    updateModified();
    softBypassed = static_cast<bool> (parameters.state.getProperty (softBypassProperty));

    notifyListeners (&Listener::stateFlagsChanged);
}

bool IPlugin::statesEqual (const juce::ValueTree& a, const juce::ValueTree& b)
{
    // == is true when both refer to the same tree, two invalid ones included. Otherwise both must
    // be valid and deep-equal, so an invalid tree and a valid one differ.
    return a == b || (a.isValid() && b.isValid() && a.isEquivalentTo (b));
}

void IPlugin::updateModified()
{
    modified = ! statesEqual (parameters.state, referenceState);
}

//==============================================================================
void IPlugin::addListener (Listener* listener)
{
    if (listener == nullptr)
        return;

    const juce::ScopedLock lock (listenersLock);
    listeners.addIfNotAlreadyThere (listener);
}

void IPlugin::removeListener (Listener* listener)
{
    const juce::ScopedLock lock (listenersLock);
    listeners.removeFirstMatchingValue (listener);
}

void IPlugin::notifyListeners (void (Listener::*callback)())
{
    // Last to first, re-clamped after each call: a listener may remove itself or others.
    const juce::ScopedLock lock (listenersLock);

    // With three listeners, if the one at index 2 removes itself and index 0 during its call,
    // position becomes min(2, 1) = 1 and the survivor, now at index 0, is still called. Listeners
    // added during a call land past position and are skipped this round.
    for (auto position = listeners.size(); position > 0;)
    {
        (listeners.getUnchecked (position - 1)->*callback)();

        if (position == 1)
            break;

        position = juce::jmin (position - 1, listeners.size());
    }
}

//==============================================================================
void IPlugin::setParameterListening (bool shouldListen)
{
    for (auto* parameter : getParameters())
    {
        if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
        {
            if (shouldListen)
                parameters.addParameterListener (withID->paramID, this);
            else
                parameters.removeParameterListener (withID->paramID, this);
        }
    }
}

void IPlugin::setState (juce::ValueTree newState, bool resetABSlot, bool clearUndo)
{
    const ScopedStateChange change (*this);

    // The product has created every parameter before its first state.
    if (! parametersWatched)
    {
        snapshot.watchParameters (getParameters());
        parametersWatched = true;
    }

    // Listening is off during the replacement so the new values raise no parameterChanged
    // callbacks here; it is turned back on at the end.
    setParameterListening (false);
    parameters.replaceState (newState);
    // The cached value is rebound to the tree that replaceState installed.
    presetCurrent.referTo (parameters.state, presetCurrentProperty, nullptr, defaultPresetName);
    stateApplied (parameters.state);

    if (resetABSlot)
    {
        // A deep copy, so later edits to the live state leave the slot unchanged.
        abSlot = parameters.state.createCopy();
        abIndicator = 0;
    }

    // Nothing can record a step between the replacement and this clear: the flush and every
    // other user of the undo manager wait for the state lock.
    if (resetABSlot || clearUndo)
        undoManager.clearUndoHistory();

    updateModified();
    notifyListeners (&Listener::stateReplaced);

    // Added without an undo manager, so it never becomes an undo step, and before softBypass
    // refers to it.
    if (! parameters.state.hasProperty (softBypassProperty))
        parameters.state.setProperty (softBypassProperty, 0, nullptr);

    softBypass.referTo (parameters.state, softBypassProperty, nullptr);
    softBypassed = softBypass.get();

    setParameterListening (true);
    requestHostDisplayUpdate();
}

void IPlugin::setSoftBypass (bool shouldBeBypassed)
{
    const ScopedStateChange change (*this);
    // Assigning the cached value sets the tree property. Its listener call then refreshes
    // softBypassed and notifies the listeners.
    softBypass = shouldBeBypassed;
}

juce::String IPlugin::getCurrentPresetName() const
{
    // Locked because setState rebinds presetCurrent.
    const juce::ScopedLock lock (stateLock);
    return presetCurrent.get();
}

//==============================================================================
bool IPlugin::undo()
{
    const ScopedStateChange change (*this);
    parameters.copyState(); // records pending values, so undo takes back the latest edit
    // Returns false when there is nothing to undo.
    return undoManager.undo();
}

bool IPlugin::redo()
{
    const ScopedStateChange change (*this);
    // Pending values are recorded first here too, so redo works from the latest state.
    parameters.copyState();
    return undoManager.redo();
}

void IPlugin::beginUndoTransaction()
{
    const ScopedStateChange change (*this);
    undoManager.beginNewTransaction();
}

} // namespace tk::vx
