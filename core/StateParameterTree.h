#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace tk::vx
{
/**
    The parameter tree of the processor base: a juce::AudioProcessorValueTreeState whose periodic
    flush of parameter values into the state tree (and so into the undo manager) is done by its
    owner, under the lock that guards the state, instead of racing a host save or restore on
    another thread.

    Threading: as juce::AudioProcessorValueTreeState. The flush runs on the message thread every
    100 ms; every writer of the state tree must hold the lock that flushUnderStateLock takes.
*/
class StateParameterTree : public juce::AudioProcessorValueTreeState
{
public:
    /** flushUnderStateLock takes the state lock and calls copyState(), the base's only public
        flush.
    */
    StateParameterTree (juce::AudioProcessor& processor, juce::UndoManager* undoManager, std::function<void()> flushUnderStateLock);

private:
    // Replaces the base's own flush, which takes only the base's private lock.
    void timerCallback() override;

    std::function<void()> flush;

    JUCE_DECLARE_NON_COPYABLE (StateParameterTree)
};
} // namespace tk::vx
