#pragma once

#include "core/SettingsClient.h"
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
    - getStateInformation and setStateInformation run on any host thread; a restore pauses that
      thread for 80 ms and reads the settings and the current preset file there.
    - A/B, presets, undo and redo run on the message thread.
    - addListener and removeListener may be called from any thread but the audio thread; the
      listeners are guarded by a lock that is held while they are called, so once removeListener
      returns, that listener is never called again. Callbacks arrive on the thread that made the
      change.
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

    /** Applies an older XML state ("VC2!" block); xml may be null. True when it was applied. */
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
        afterwards, except while the undo manager runs an undo or redo (the A/B swap), whose
        history stays intact.
    */
    void setState (juce::ValueTree newState, bool resetABSlot, bool clearUndo);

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
    /** The preset folder as stored in the per-user settings, or the default one. */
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
    juce::UndoManager undoManager { 30000, 30 };
    juce::AudioProcessorValueTreeState parameters { *this, &undoManager };
    UndoManagerTransactionTimer transactionTimer { undoManager };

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
    static bool statesEqual (const juce::ValueTree& a, const juce::ValueTree& b);

    void notifyListeners (void (Listener::*callback)());
    void setParameterListening (bool shouldListen);
    void replaceLiveState (const juce::ValueTree& newState);
    void updateModified();
    void swapSides();
    void comparePresetAfterRestore();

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

    /** How long a whole-state change waits before clearing the undo history. */
    static constexpr int stateChangePauseMilliseconds = 80;

    /** Guards the replacement of the state against a host save on another thread. */
    juce::CriticalSection stateReplacementLock;
    std::atomic<bool> softBypassed { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IPlugin)
};
} // namespace tk::vx
