// A host's save or restore while another thread holds the state lock (in the middle of a change)
// waits for nothing, and still gives the host the state it expects.
#include "core/CoreTestHelpers.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace tk::vx::test
{
namespace
{
    /** Holds the processor's state lock on another thread until released (or for at most 10 s). */
    class LockHolder
    {
    public:
        explicit LockHolder (IPlugin& processor)
            : thread ([this, &processor]
                      {
                      const juce::ScopedLock lock (processor.getStateLock());
                      holding = true;

                      for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (10);
                           ! released && std::chrono::steady_clock::now() < end;)
                          std::this_thread::yield();

                      timedOut = ! released; })
        {
            while (!holding)
                std::this_thread::yield();
        }

        ~LockHolder() { release(); }

        /** Lets go of the lock; true when nobody had to wait for that. */
        bool release()
        {
            released = true;

            if (thread.joinable())
                thread.join();

            return !timedOut;
        }

    private:
        std::atomic<bool> holding{false}, released{false}, timedOut{false};
        std::thread thread;
    };

    float savedValue (const juce::MemoryBlock& saved, const juce::String& id)
    {
        const auto tree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
        return (float) tree.getChildWithProperty ("id", id).getProperty ("value", -1000.0f);
    }

    TEST (BusyStateLock, SaveReturnsTheLastFinishedStateWithTheValuesMovedSince)
    {
        TestProcessor processor;
        edit (processor, leftGain, -6.0f);
        processor.setRawValue (width, 40.0f); // automation the flush has not brought into the tree yet
        ASSERT_NE (processor.treeValue (width), 40.0f);

        LockHolder holder (processor);
        const auto saved = saveHostState (processor);
        EXPECT_TRUE (holder.release()) << "the save waited for the state lock";

        EXPECT_FLOAT_EQ (savedValue (saved, processor.parameterID (leftGain)), -6.0f);
        EXPECT_FLOAT_EQ (savedValue (saved, processor.parameterID (width)), 40.0f);
    }

    TEST (BusyStateLock, RestoreIsHandedOverAndAppliedWhenTheLockIsFree)
    {
        TestProcessor processor;
        edit (processor, leftGain, -12.0f);
        const auto restored = saveHostState (processor);
        edit (processor, leftGain, -6.0f);

        {
            LockHolder holder (processor);
            processor.setStateInformation (restored.getData(), (int) restored.getSize());

            // Saved in the meantime, the restore is what the host gets back.
            EXPECT_FLOAT_EQ (savedValue (saveHostState (processor), processor.parameterID (leftGain)), -12.0f);
            EXPECT_TRUE (holder.release()) << "the restore waited for the state lock";
        }

        // The next one to take the lock applies it, and a restore's empty undo history with it.
        const auto savedAfter = saveHostState (processor);
        EXPECT_FLOAT_EQ (savedValue (savedAfter, processor.parameterID (leftGain)), -12.0f);
        EXPECT_FLOAT_EQ (processor.rawValue (leftGain), -12.0f);
        EXPECT_FLOAT_EQ (processor.treeValue (leftGain), -12.0f);
        EXPECT_FALSE (processor.undoManager.canUndo());
    }
} // namespace
} // namespace tk::vx::test
