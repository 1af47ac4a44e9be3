#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tk::vx
{
/**
    The parameter tree of the processor base: a juce::AudioProcessorValueTreeState whose periodic
    flush of parameter values into the state tree (and so into the undo manager) runs under the
    lock that guards the state, instead of racing a host save or restore on another thread.

    Threading: as juce::AudioProcessorValueTreeState. The flush runs on the message thread every
    100 ms and takes stateLock; every other writer of the state tree must hold the same lock.
*/
class StateParameterTree : public juce::AudioProcessorValueTreeState
{
public:
    StateParameterTree (juce::AudioProcessor& processor, juce::UndoManager* undoManager, juce::CriticalSection& stateLock);

private:
    // Replaces the base's own flush, which takes only the base's private lock.
    void timerCallback() override;

    juce::CriticalSection& lock;

    JUCE_DECLARE_NON_COPYABLE (StateParameterTree)
};
} // namespace tk::vx
