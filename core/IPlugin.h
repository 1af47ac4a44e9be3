#pragma once

#include "core/SettingsClient.h"
#include "core/StateParameterTree.h"
#include "core/StateSnapshot.h"
#include "core/UndoManagerTransactionTimer.h"
#include "core/UpdateCheck.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

namespace tk::vx
{
/**
    The maker's processor base: it owns the parameter tree with its undo manager and the plug-in
    state (one juce::ValueTree with every parameter value, "preset_current" and "soft_bypass"),
    saves and restores that state for the host, applies whole new trees through setState, keeps
    the A/B slot and the presets on disk, and tells the editor about changes through Listener.

    A product derives from it, adds its parameters to `parameters`, and calls setState once with
    its first tree (of the type named by getName()) before anything else is used.

    Threading:
    - One recursive lock, getStateLock(), guards the state tree, the undo manager, the A/B slot and
      the reference tree. Every change of them takes it: setState, A/B, presets, undo, redo,
      setSoftBypass, the parameter tree's flush and the transaction timer. Code outside that reads
      or writes those members (parameters.state, undoManager, abSlot, referenceState,
      presetCurrent, softBypass) from more than one thread must hold it too, and should use
      undo(), redo(), beginUndoTransaction() and setSoftBypass() rather than the members.
    - A thread that holds the lock may tell the host about parameter changes (JUCE does so while
      the tree changes), and a host may hold a lock of its own while it saves or restores on
      another thread. So the host's calls never wait for the state lock:
      - getStateInformation takes the lock only when it is free; otherwise it saves the state as
        the last finished change left it, with the parameter values that moved since.
      - setStateInformation reads the data, then applies it when the lock is free, or else hands
        it to the thread that holds the lock, which applies it before letting go (code that holds
        the lock through getStateLock() alone leaves it to the next state change or the
        parameter tree's next flush). A save in between returns the restored state.
    - The host hears of changes (updateHostDisplay) after the lock is released, so a host that
      waits for its own message thread there cannot deadlock with it.
    - Parameter values move without the lock: automation and the audio thread use the parameters'
      atomics; the flush brings them into the tree.
    - addListener and removeListener may be called from any thread but the audio thread; the
      listeners are guarded by a lock that is held while they are called, so once removeListener
      returns, that listener is never called again. Callbacks arrive on the thread that made the
      change, with the state lock held: they must not wait for another thread.
    - isSoftBypassed is the only member the audio thread may touch; it takes no lock.
*/
class IPlugin : public juce::AudioProcessor,
                public juce::AudioProcessorValueTreeState::Listener,
                public juce::ValueTree::Listener,
                public SettingsClient,
                public UpdateCheck
{
public:
    /** Told about the A/B indicator and the modified flag, and about whole new states. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** abIndicator or modified may have changed. */
        virtual void stateFlagsChanged() = 0;
        /** A new state tree was applied. */
        virtual void stateReplaced() = 0;
    };

    /** An undoable action that is its own inverse: undo runs it again. */
    class UndoableSymmetricFunction : public juce::UndoableAction
    {
    public:
        explicit UndoableSymmetricFunction (std::function<void()> actionToRun);

        bool perform() override;
        bool undo() override;
        int getSizeInUnits() override;

    private:
        std::function<void()> action;
    };

    inline static const juce::Identifier presetCurrentProperty { "preset_current" };
    inline static const juce::Identifier softBypassProperty { "soft_bypass" };
    static constexpr const char* defaultPresetName = "Default Setting";
    static constexpr const char* presetFileExtension = ".tkp";

    explicit IPlugin (const BusesProperties& buses);
    ~IPlugin() override;

    //==============================================================================
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Called on a tree just before the A/B swap or a preset load applies it. */
    virtual void prepareStateForApply (juce::ValueTree& stateToApply);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int oldIndex, int newIndex) override;
    void valueTreeParentChanged (juce::ValueTree& tree) override;

    /** Applies an older XML state ("VC2!" block); xml may be null. True when it was applied.
        Called with the state lock held, possibly on another thread than the host's restore.
    */
    virtual bool loadLegacyState (const juce::XmlElement* xml);

    /** Called by setState right after newState replaced the state. */
    virtual void stateApplied (juce::ValueTree newState) = 0;

    //==============================================================================
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** setStateInformation, telling whether the data was applied: false, with nothing changed,
        for data that is neither an older XML state nor a well-formed state of this product. */
    bool restoreState (const void* data, int sizeInBytes);

    /** The largest state or preset file that is read; a state of this product is well under a
        kilobyte, so anything far larger is not one. */
    static constexpr juce::int64 maxStateFileBytes = 1 << 20;

    /** Applies a whole tree: the tree object itself becomes the state. The undo history is empty
        afterwards.
    */
    void setState (juce::ValueTree newState, bool resetABSlot, bool clearUndo);

    /** The lock that guards the state tree, the undo manager and the A/B and reference trees. */
    juce::CriticalSection& getStateLock() const noexcept { return stateLock; }

    /** Undo and redo of the undo manager, under the state lock; pending parameter values are
        recorded first, so the last edit is what undo takes back.
    */
    bool undo();
    bool redo();

    /** A control's gesture starts: the next change opens a new undo step. */
    void beginUndoTransaction();

    /** The soft-bypass button: writes "soft_bypass" under the state lock. */
    void setSoftBypass (bool shouldBeBypassed);

    /** The current preset's name, read under the state lock, since a restore may write it. */
    juce::String getCurrentPresetName() const;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Lock-free copy of the state's "soft_bypass", for the audio thread. */
    bool isSoftBypassed() const noexcept { return softBypassed.load (std::memory_order_relaxed); }

    //==============================================================================
    /** "Copy": the A/B slot takes the live state, and the undo history is cleared. */
    void copyStateToABSlot();

    /** The A/B button: exchanges the parameter values of the live state and the slot, as one
        undoable (and redoable) step.
    */
    void swapABState();

    //==============================================================================
    /** The preset folder as stored in the per-user settings, or the default one when none is
        stored or the stored path is not absolute.
    */
    juce::String getPresetFolder();

    /** Stores an existing folder as the preset folder; anything else is ignored. */
    void setPresetFolder (const juce::File& folder);

    /** Writes the live state to the file (through a temporary file, so a failure keeps the old
        file). False, with nothing made current, when the file could not be written.
    */
    bool savePreset (const juce::String& filePath, bool makeCurrent);

    /** Applies a preset file's parameter values. False, with nothing changed, for a missing,
        unreadable or foreign file.
    */
    bool loadPreset (const juce::String& filePath);

    /** Copies the factory presets, when installed, into the preset folder. */
    void restoreFactoryPresets();

    //==============================================================================
private:
    mutable juce::CriticalSection stateLock;

public:
    juce::UndoManager undoManager { 30000, 30 };
    StateParameterTree parameters { *this, &undoManager, [this] { flushParameters(); } };
    UndoManagerTransactionTimer transactionTimer { undoManager, stateLock, [this] { return getActiveEditor() != nullptr; } };

private:
    juce::Array<Listener*> listeners;
    juce::CriticalSection listenersLock;

public:
    // The two flags are atomics: a restore writes them on a host thread while the editor reads.
    juce::ValueTree abSlot;
    /** 0: the live state equals the A/B slot; 1: they differ, side A shows; 2: side B shows. */
    std::atomic<int> abIndicator { 0 };
    /** The current preset's tree, the reference of `modified`. */
    juce::ValueTree referenceState;
    juce::CachedValue<juce::String> presetCurrent;
    /** True while the live state differs from referenceState. */
    std::atomic<bool> modified { false };
    juce::CachedValue<bool> softBypass;

private:
    /** Holds the state lock. The outermost one applies a restore handed over meanwhile,
        publishes the finished state for saves, and tells the host of changes after releasing it.
    */
    class ScopedStateChange
    {
    public:
        /** Enters the lock, or, with lockIsHeld, takes over an entry the caller already made. */
        explicit ScopedStateChange (IPlugin& ownerToLock, bool lockIsHeld = false);
        ~ScopedStateChange();

    private:
        IPlugin& owner;
        JUCE_DECLARE_NON_COPYABLE (ScopedStateChange)
    };

    /** What a restore applies under the lock; only the newest one that waits counts. */
    struct Restore
    {
        std::shared_ptr<const juce::XmlElement> xml; // an older XML state, for the product's loader
        juce::ValueTree tree;                        // otherwise, a readable state of this product

        bool isEmpty() const { return xml == nullptr && ! tree.isValid(); }
    };

    static bool statesEqual (const juce::ValueTree& a, const juce::ValueTree& b);

    void notifyListeners (void (Listener::*callback)());
    void setParameterListening (bool shouldListen);
    void updateModified();
    void swapSides();
    void exchangeParameterValues (const juce::ValueTree& incoming);
    void requestHostDisplayUpdate() noexcept { hostDisplayUpdatePending = true; }
    void comparePresetAfterRestore();
    void flushParameters();
    void publishState();

    void handOver (Restore restore);
    void applyHandedOverRestore();
    void applyRestore (Restore restore);
    void applyHandedOverRestoreWhenLockIsFree();

    juce::File defaultPresetFolder() const;
    juce::File presetFolderFile();
    juce::String presetNameFor (const juce::File& presetFile);
    juce::File factoryPresetsFolder() const;

    /** Outside input (host state, preset files): a valid tree only when the data is a
        well-formed tree of this product's type; non-finite parameter values become defaults.
    */
    juce::ValueTree readProductState (const void* data, size_t numBytes) const;
    juce::ValueTree readProductStateFile (const juce::File& file) const;
    static std::unique_ptr<juce::XmlElement> readLegacyXml (const void* data, int sizeInBytes);
    void replaceNonFiniteValues (juce::ValueTree& state) const;

    // Both only touched with the state lock held.
    int stateChangeDepth = 0;
    bool hostDisplayUpdatePending = false;

    StateSnapshot snapshot;
    bool parametersWatched = false;
    juce::CriticalSection handOverLock; // held only to move a Restore, never while calling out
    Restore handedOver;
    std::atomic<bool> restoreHandedOver { false };

    std::atomic<bool> softBypassed { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IPlugin)
};
} // namespace tk::vx
