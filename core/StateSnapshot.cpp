/*
 * Keeps what a host save should return without taking the state lock. A published tree and a
 * pending restore are swapped under a short critical section, and each watched parameter has one
 * atomic slot that records values moved by other threads. beginStateChange and endStateChange mark
 * the thread that holds the state lock, so that its own parameter changes clear the slot instead
 * of filling it.
 */
#include "core/StateSnapshot.h"

namespace tk::vx
{
StateSnapshot::~StateSnapshot()
{
    // Entries that watchParameters skipped hold a null parameter and were never listened to.
    for (int i = 0; i < numWatched; ++i)
        if (auto* parameter = watched[(size_t) i].parameter)
            parameter->removeListener (this);
}

void StateSnapshot::watchParameters (const juce::Array<juce::AudioProcessorParameter*>& parametersToWatch)
{
    jassert (watched == nullptr);

    numWatched = parametersToWatch.size();
    watched = std::make_unique<Watched[]> ((size_t) numWatched);

    for (int i = 0; i < numWatched; ++i)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parametersToWatch.getUnchecked (i));

        // The callback knows a parameter by its index in the processor.
        if (ranged == nullptr || ranged->getParameterIndex() != i)
            continue;

        auto& entry = watched[(size_t) i];
        entry.parameter = ranged;
        entry.id = ranged->paramID;
        ranged->addListener (this);
    }
}

void StateSnapshot::beginStateChange() noexcept
{
    changingThread = juce::Thread::getCurrentThreadId();
}

void StateSnapshot::endStateChange() noexcept
{
    changingThread = nullptr;
}

void StateSnapshot::parameterValueChanged (int parameterIndex, float newValue)
{
    // An index at or past numWatched has no slot. A skipped entry inside the range may still be
    // written, but stateForSave ignores it because its parameter is null.
    if (!juce::isPositiveAndBelow (parameterIndex, numWatched))
        return;

    auto& entry = watched[(size_t) parameterIndex];

    // A change made by the thread inside a state change belongs to the state it publishes.
    if (changingThread.load() == juce::Thread::getCurrentThreadId())
    {
        // Clearing the flag makes a later save take the published value, and that tree will
        // include this change.
        entry.movedOutsideChange = false;
        return;
    }

    // The value is stored before the flag, so a save that sees the flag set reads this value or a
    // newer one.
    entry.valueMovedTo = newValue;
    entry.movedOutsideChange = true;
}

void StateSnapshot::publish (juce::ValueTree finishedState)
{
    const juce::ScopedLock scopedLock (lock);
    published = std::move (finishedState);
}

void StateSnapshot::setPendingRestore (juce::ValueTree restoredState)
{
    const juce::ScopedLock scopedLock (lock);
    pendingRestore = std::move (restoredState);
}

void StateSnapshot::clearPendingRestore()
{
    const juce::ScopedLock scopedLock (lock);
    pendingRestore = {};
}

juce::ValueTree StateSnapshot::stateForSave() const
{
    juce::ValueTree base;

    {
        const juce::ScopedLock scopedLock (lock);

        // A restore that waits is what the state will be, parameter values included.
        if (pendingRestore.isValid())
            return pendingRestore;

        // The deep copy and the overlay below run after the lock is released, so a publish never
        // waits on them.
        base = published;
    }

    static const juce::Identifier idProperty ("id"), valueProperty ("value");
    auto state = base.createCopy();

    for (int i = 0; i < numWatched; ++i)
    {
        const auto& entry = watched[(size_t) i];

        if (entry.parameter == nullptr || !entry.movedOutsideChange.load())
            continue;

        auto child = state.getChildWithProperty (idProperty, entry.id);
        // Slots hold the normalised 0..1 value from the callback, while the tree stores the plain
        // value, so it is converted back.
        const auto value = entry.parameter->convertFrom0to1 (entry.valueMovedTo.load());

        // As the parameter tree's own flush: only a different value is written.
        if (child.isValid() && (!child.hasProperty (valueProperty) || (float) child.getProperty (valueProperty) != value))
            child.setProperty (valueProperty, value, nullptr);
    }

    return state;
}
} // namespace tk::vx
