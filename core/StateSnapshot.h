#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace tk::vx
{
/**
    What a host's save reads while another thread is in the middle of a state change: the state
    as the last finished change left it, a restore that is waiting to be applied, and the values
    of the parameters that moved outside any state change since (automation, a control's drag),
    which are newer than that state.

    A save that waited for the state lock instead could deadlock with a host: the thread in the
    middle of a change tells the host about parameter changes, and a host may hold its own lock
    there while its other thread saves.

    Threading:
    - publish, setPendingRestore, clearPendingRestore, beginStateChange and endStateChange are
      called with the processor's state lock held.
    - stateForSave may be called from any thread, also while those run.
    - The parameter callbacks may arrive on any thread, the audio thread included: they only
      store atomics.
*/
class StateSnapshot : private juce::AudioProcessorParameter::Listener
{
public:
    StateSnapshot() = default;
    ~StateSnapshot() override;

    /** Starts following the processor's parameters; call once, when they all exist. */
    void watchParameters (const juce::Array<juce::AudioProcessorParameter*>& parametersToWatch);

    /** The thread that holds the state lock begins or ends a change: the parameter changes it
        makes meanwhile are part of the state it publishes at the end.
    */
    void beginStateChange() noexcept;
    void endStateChange() noexcept;

    /** The state after a finished change; the tree must not be changed afterwards. */
    void publish (juce::ValueTree finishedState);

    /** A restore handed over to the thread that holds the state lock: saves return it until
        that thread has applied it. The tree must not be changed afterwards.
    */
    void setPendingRestore (juce::ValueTree restoredState);
    void clearPendingRestore();

    /** The state a save made now should hold, without waiting for the state lock. */
    juce::ValueTree stateForSave() const;

private:
    struct Watched
    {
        juce::RangedAudioParameter* parameter = nullptr;
        juce::String id;
        std::atomic<bool> movedOutsideChange{false};
        std::atomic<float> valueMovedTo{0.0f};
    };

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    juce::CriticalSection lock; // held only to copy a tree handle, never while calling out
    juce::ValueTree published, pendingRestore;

    std::unique_ptr<Watched[]> watched;
    int numWatched = 0;
    std::atomic<juce::Thread::ThreadID> changingThread{nullptr};

    JUCE_DECLARE_NON_COPYABLE (StateSnapshot)
};
} // namespace tk::vx
