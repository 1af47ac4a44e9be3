#include "core/StateParameterTree.h"

namespace tk::vx
{
StateParameterTree::StateParameterTree (juce::AudioProcessor& processor, juce::UndoManager* undoManager, juce::CriticalSection& stateLock)
    : juce::AudioProcessorValueTreeState (processor, undoManager)
    , lock (stateLock)
{
}

void StateParameterTree::timerCallback()
{
    // copyState is the base's only public flush; the copy of a small tree is cheap.
    const juce::ScopedLock scopedLock (lock);

    if (state.isValid())
        copyState();
}
} // namespace tk::vx
