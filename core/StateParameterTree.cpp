/*
 * Routes the value tree state's timer tick to the owner's flush function, which runs under the
 * state lock.
 */
#include "core/StateParameterTree.h"

namespace tk::vx
{
StateParameterTree::StateParameterTree (juce::AudioProcessor& processor, juce::UndoManager* undoManager, std::function<void()> flushUnderStateLock)
    : juce::AudioProcessorValueTreeState (processor, undoManager)
    , flush (std::move (flushUnderStateLock))
{
}

void StateParameterTree::timerCallback()
{
    if (flush != nullptr)
        flush();
}
} // namespace tk::vx
