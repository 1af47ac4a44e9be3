// A host that takes a lock of its own when the plug-in tells it about a change, and holds that
// lock on another thread while it saves or restores. While the message thread is inside a state
// change (undo, redo, A/B, a preset, a restore) and waits in the host's callback, the host's save
// or restore must finish: it may not wait for anything the message thread holds.
#include "engine/QuorvendaAudioProcessor.h"
#include "support/ThreadedTestTools.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace tk::vx::quorvenda::test
{
namespace
{
    using Clock = std::chrono::steady_clock;

    constexpr int gainIndex = 12; // "Center Gain"

    /** Takes the host's lock in every callback, as a host whose edit callback locks its project. */
    class StandInHost : public juce::AudioProcessorListener
    {
    public:
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { enterHost(); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { enterHost(); }

        std::recursive_mutex lock;
        std::atomic<bool> armed{false}, messageThreadWaits{false};

    private:
        void enterHost()
        {
            if (armed && juce::MessageManager::getInstance()->isThisTheMessageThread())
                messageThreadWaits = true;

            const std::lock_guard<std::recursive_mutex> hostLock (lock);
        }
    };

    bool waitUntil (const std::function<bool()>& condition, std::chrono::seconds deadline)
    {
        for (const auto end = Clock::now() + deadline; Clock::now() < end;)
        {
            if (condition())
                return true;

            std::this_thread::yield();
        }

        return condition();
    }

    float gainOf (const juce::MemoryBlock& saved)
    {
        const auto tree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
        return (float) tree.getChildWithProperty ("id", QuorvendaParameters::parameterIDs[gainIndex]).getProperty ("value", -1000.0f);
    }

    enum class HostCall
    {
        save,
        restore
    };

    struct Step
    {
        const char* name;
        std::function<void (QuorvendaAudioProcessor&)> prepare; // leaves the gain at 0 dB
        std::function<void (QuorvendaAudioProcessor&)> run;     // moves the gain away from 0 dB
        float gainAfterRun;
    };

    class HostLock : public ::testing::TestWithParam<HostCall>
    {
    protected:
        void SetUp() override
        {
            presetFile = juce::File (processor.getPresetFolder()).getChildFile ("Host Lock.tkp");
            setGain (-12.0f);
            ASSERT_TRUE (processor.savePreset (presetFile.getFullPathName(), false));

            setGain (-3.0f);
            processor.getStateInformation (stateAtMinus3);
            setGain (-24.0f);
            processor.getStateInformation (hostState);
            setGain (0.0f);
            processor.getStateInformation (stateAtZero);
            processor.setStateInformation (stateAtZero.getData(), (int) stateAtZero.getSize());

            static_cast<juce::AudioProcessor&> (processor).addListener (&host);
        }

        void TearDown() override
        {
            static_cast<juce::AudioProcessor&> (processor).removeListener (&host);
            presetFile.deleteFile();
        }

        void setGain (float decibels)
        {
            auto& parameter = *processor.parameters.getParameter (QuorvendaParameters::parameterIDs[gainIndex]);
            parameter.setValueNotifyingHost (parameter.convertTo0to1 (decibels));
        }

        float liveGain() const { return processor.parameters.getRawParameterValue (QuorvendaParameters::parameterIDs[gainIndex])->load(); }

        /** Runs a step on the message thread while the host thread holds its lock and saves or
            restores, then checks the state that results.
        */
        void runWhileHostHoldsItsLock (const Step& step, HostCall call)
        {
            step.prepare (processor);
            ASSERT_EQ (liveGain(), 0.0f) << step.name;

            std::atomic<bool> hostHoldsLock{false}, messageThreadWasSeen{false};
            juce::MemoryBlock saved;

            host.messageThreadWaits = false;
            host.armed = true;

            std::thread hostThread ([&]
                                    {
                                    const std::lock_guard<std::recursive_mutex> hostLock (host.lock);
                                    hostHoldsLock = true;

                                    // Give the message thread time to reach the host's callback;
                                    // a step that tells the host nothing never gets there.
                                    messageThreadWasSeen = waitUntil ([&] { return host.messageThreadWaits.load(); }, std::chrono::seconds (5));

                                    if (call == HostCall::save)
                                        processor.getStateInformation (saved);
                                    else
                                        processor.setStateInformation (hostState.getData(), (int) hostState.getSize()); });

            {
                const tk::vx::test::Watchdog watchdog (step.name, std::chrono::seconds (30));
                EXPECT_TRUE (waitUntil ([&]
                                        { return hostHoldsLock.load(); },
                                        std::chrono::seconds (10)));
                step.run (processor);
                hostThread.join();
            }

            host.armed = false;
            EXPECT_TRUE (messageThreadWasSeen) << step.name << " never told the host while it held its lock";

            if (call == HostCall::save)
            {
                // The save holds a whole state: the one before the step or the one after it.
                const auto gain = gainOf (saved);
                EXPECT_TRUE (gain == 0.0f || std::abs (gain - step.gainAfterRun) < 0.01f) << step.name << ": saved " << gain;
                EXPECT_NEAR (liveGain(), step.gainAfterRun, 0.01f) << step.name;
            }
            else
            {
                // The restore came last: it was applied when the message thread let go.
                EXPECT_NEAR (liveGain(), -24.0f, 0.01f) << step.name;
            }

            juce::MemoryBlock after;
            processor.getStateInformation (after);
            EXPECT_NEAR (gainOf (after), liveGain(), 0.01f) << step.name;

            // Back to a quiet start for the next step.
            processor.setStateInformation (stateAtZero.getData(), (int) stateAtZero.getSize());
        }

        QuorvendaAudioProcessor processor;
        StandInHost host;
        juce::File presetFile;
        juce::MemoryBlock stateAtZero, stateAtMinus3, hostState;
    };

    TEST_P (HostLock, HostsSaveOrRestoreFinishesWhileTheMessageThreadWaitsInItsCallback)
    {
        // One undo step; the save flushes the value into the state, as the parameter tree's timer would.
        const auto edit = [] (QuorvendaAudioProcessor& p, float decibels)
        {
            p.beginUndoTransaction();
            auto& parameter = *p.parameters.getParameter (QuorvendaParameters::parameterIDs[gainIndex]);
            parameter.setValueNotifyingHost (parameter.convertTo0to1 (decibels));
            juce::MemoryBlock flushed;
            p.getStateInformation (flushed);
        };

        const Step steps[] = {
            {"undo", [&] (QuorvendaAudioProcessor& p)
             { edit (p, -6.0f); edit (p, 0.0f); },
             [] (QuorvendaAudioProcessor& p)
             { p.undo(); },
             -6.0f},
            {"redo", [&] (QuorvendaAudioProcessor& p)
             { edit (p, -6.0f); p.undo(); },
             [] (QuorvendaAudioProcessor& p)
             { p.redo(); },
             -6.0f},
            {"A/B swap", [&] (QuorvendaAudioProcessor& p)
             { edit (p, -9.0f); p.copyStateToABSlot(); edit (p, 0.0f); },
             [] (QuorvendaAudioProcessor& p)
             { p.swapABState(); },
             -9.0f},
            {"preset load", [] (QuorvendaAudioProcessor&) {},
             [this] (QuorvendaAudioProcessor& p)
             { p.loadPreset (presetFile.getFullPathName()); },
             -12.0f},
            {"restore", [] (QuorvendaAudioProcessor&) {},
             [this] (QuorvendaAudioProcessor& p)
             { p.setStateInformation (stateAtMinus3.getData(), (int) stateAtMinus3.getSize()); },
             -3.0f},
        };

        for (const auto& step : steps)
            runWhileHostHoldsItsLock (step, GetParam());
    }

    INSTANTIATE_TEST_SUITE_P (HostCalls, HostLock, ::testing::Values (HostCall::save, HostCall::restore),
                              [] (const ::testing::TestParamInfo<HostCall>& info)
                              { return std::string (info.param == HostCall::save ? "Save" : "Restore"); });
} // namespace
} // namespace tk::vx::quorvenda::test
