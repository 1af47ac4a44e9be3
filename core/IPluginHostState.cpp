// The host's save and restore. Neither ever waits for the state lock: the thread that holds it may
// be telling the host about parameter changes, and the host may be waiting for that on a lock of
// its own that the saving or restoring thread holds.
#include "core/IPlugin.h"

#include <utility>

namespace tk::vx
{
void IPlugin::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ValueTree toSave;

    if (stateLock.tryEnter())
    {
        const ScopedStateChange change (*this, true);

        // A restore handed over by another thread comes first: it was made before this save.
        if (stateChangeDepth == 1)
            applyHandedOverRestore();

        toSave = parameters.copyState();
    }
    else
    {
        toSave = snapshot.stateForSave();
    }

    juce::MemoryOutputStream stream (destData, false);
    toSave.writeToStream (stream);
}

void IPlugin::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

bool IPlugin::restoreState (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 0)
        sizeInBytes = 0;

    // Reading needs no lock. Applying does, and sets the parameters, which JUCE tells the host
    // about under a lock of each parameter's: so it happens only where no other thread can be in
    // the middle of a change, never beside one.
    Restore restore;
    restore.xml = readLegacyXml (data, sizeInBytes);

    if (restore.xml == nullptr)
        restore.tree = readProductState (data, static_cast<size_t> (sizeInBytes));

    const auto readable = restore.xml != nullptr || restore.tree.isValid();
    handOver (std::move (restore));
    return readable;
}

void IPlugin::handOver (Restore restore)
{
    {
        const juce::ScopedLock lock (handOverLock);

        // Unreadable data only asks for the preset comparison, which a waiting restore makes too.
        if (restore.isEmpty() && restoreHandedOver)
            return;

        // Saves return a waiting tree as it was read. An older XML state means nothing until the
        // product's loader has read it, so saves keep returning the state before it until then.
        snapshot.setPendingRestore (restore.tree.isValid() ? restore.tree.createCopy() : juce::ValueTree());
        handedOver = std::move (restore);
        restoreHandedOver = true;
    }

    applyHandedOverRestoreWhenLockIsFree();
}

void IPlugin::applyHandedOverRestoreWhenLockIsFree()
{
    while (restoreHandedOver && stateLock.tryEnter())
    {
        // This thread is inside a change of its own, which applies the restore when it ends.
        if (stateChangeDepth > 0)
        {
            stateLock.exit();
            return;
        }

        const ScopedStateChange change (*this, true);
    }
}

void IPlugin::applyHandedOverRestore()
{
    while (restoreHandedOver)
    {
        Restore restore;

        {
            const juce::ScopedLock lock (handOverLock);
            restore = std::exchange (handedOver, {});
            restoreHandedOver = false;
        }

        applyRestore (std::move (restore));
    }
}

void IPlugin::applyRestore (Restore restore)
{
    const ScopedStateChange change (*this);

    if (loadLegacyState (restore.xml.get()))
    {
        // copyState flushes the values the loader set, so they land in the slot now rather
        // than in an undo step after the history was cleared.
        abSlot = parameters.copyState();
        abIndicator = 0;
        undoManager.clearUndoHistory();
        updateModified();
    }
    else if (restore.tree.isValid())
    {
        setState (restore.tree, true, true);
    }

    requestHostDisplayUpdate();
    comparePresetAfterRestore();
}

void IPlugin::publishState()
{
    if (!parameters.state.isValid())
        return;

    snapshot.publish (parameters.state.createCopy());

    const juce::ScopedLock lock (handOverLock);

    if (!restoreHandedOver)
        snapshot.clearPendingRestore();
}

void IPlugin::comparePresetAfterRestore()
{
    const juce::File presetFile (presetFolderFile().getFullPathName() + "/" + presetCurrent.get() + presetFileExtension);

    if (presetFile.existsAsFile())
    {
        referenceState = readProductStateFile (presetFile);

        if (referenceState.isValid())
            referenceState.copyPropertiesFrom (parameters.state, nullptr);

        updateModified();
    }
    else
    {
        presetCurrent = defaultPresetName;
    }
}
} // namespace tk::vx
