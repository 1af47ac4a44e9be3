// One processor driven as a host drives it: state saves and restores from host threads while the
// message thread runs the parameter tree's flush, edits, undo and redo, A/B and presets, an
// automation thread moves parameters and the audio thread plays. Each layout runs for a few
// seconds; a crash, a sanitizer report, a deadlock, non-finite output or a save that does not
// hold a whole restored state fails it.
#include "engine/QuorvendaAudioProcessor.h"
#include "support/ThreadedTestTools.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace tk::vx::quorvenda::test
{
namespace
{
using Clock = std::chrono::steady_clock;

constexpr auto runTime = std::chrono::milliseconds (2500);
constexpr auto deadlockTimeout = std::chrono::seconds (120);
constexpr int blockSize = 256;
constexpr int numHostChannels = 5;

// Automation and the message thread's edits move only these: prominence, trim, width, the mutes.
constexpr int automatedIndices[] = { 0, 1, 2, 7, 8, 9 };

// The rest marks which state a save holds: the three gains share one value, and the band-pass
// high edge belongs to it.
constexpr int gainIndices[] = { 11, 12, 13 };
constexpr int bandpassHighIndex = 5;

struct Pattern
{
    float gain, bandpassHigh;
};

// Restored states 0 to 7, then the preset, then the processor's first state.
const Pattern patterns[] = { { -48.0f, 1000.0f }, { -24.0f, 2000.0f }, { -12.0f, 3000.0f }, { -6.0f, 4000.0f },
                             { -3.0f, 5000.0f },  { 0.0f, 6000.0f },   { 6.0f, 7000.0f },   { 12.0f, 8000.0f },
                             { -100.0f, 15000.0f }, { 0.0f, 20000.0f } };
constexpr int numRestoredPatterns = 8;
constexpr int presetPattern = 8;

enum class Layout
{
    hostThreadRestoresAndSaves,
    hostThreadRestoresAndSavesAutomationThreadAutosaves,
    messageThreadRestoresHostThreadSaves,
    everyStateCallOnTheMessageThread
};

juce::RangedAudioParameter& parameterAt (QuorvendaAudioProcessor& processor, int index)
{
    return *processor.parameters.getParameter (QuorvendaParameters::parameterIDs[index]);
}

void setRaw (QuorvendaAudioProcessor& processor, int index, float value)
{
    auto& parameter = parameterAt (processor, index);
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

/** The pattern a saved state holds, or -1 when it holds none whole (or is no state). */
int patternOf (const juce::MemoryBlock& saved)
{
    const auto tree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());

    if (tree.getNumChildren() == 0)
        return -1;

    const auto valueOf = [&] (int index)
    { return (float) tree.getChildWithProperty ("id", QuorvendaParameters::parameterIDs[index]).getProperty ("value", -1000.0f); };

    for (int p = 0; p < (int) std::size (patterns); ++p)
    {
        bool matches = std::abs (valueOf (bandpassHighIndex) - patterns[p].bandpassHigh) < 1.0f;

        for (auto index : gainIndices)
            matches = matches && std::abs (valueOf (index) - patterns[p].gain) < 0.01f;

        if (matches)
            return p;
    }

    return -1;
}

juce::MemoryBlock stateWithPattern (QuorvendaAudioProcessor& processor, const Pattern& pattern)
{
    for (auto index : gainIndices)
        setRaw (processor, index, pattern.gain);

    setRaw (processor, bandpassHighIndex, pattern.bandpassHigh);

    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

class ConcurrentState : public ::testing::TestWithParam<Layout>
{
protected:
    void SetUp() override
    {
        for (int p = 0; p < numRestoredPatterns; ++p)
            restoredStates.push_back (stateWithPattern (*processor, patterns[p]));

        stateWithPattern (*processor, patterns[presetPattern]);
        presetFile = juce::File (processor->getPresetFolder()).getChildFile ("Stress.tkp");
        savedPresetFile = presetFile.getSiblingFile ("Stress Saved.tkp");
        ASSERT_TRUE (processor->savePreset (presetFile.getFullPathName(), false));

        processor->setStateInformation (restoredStates[0].getData(), (int) restoredStates[0].getSize());
        processor->prepareToPlay (48000.0, blockSize);
    }

    void TearDown() override
    {
        processor.reset();
        presetFile.deleteFile();
        savedPresetFile.deleteFile();
    }

    /** A save from any thread: it must hold one whole known state, and when the same thread has
        just restored one, that one (or the preset, which the message thread may have loaded since).
    */
    void checkSave (int restoredJustBefore)
    {
        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        const auto pattern = patternOf (saved);
        ++savesChecked;

        if (pattern < 0)
            faults.report ("a save held no whole state");
        else if (restoredJustBefore >= 0 && pattern != restoredJustBefore && pattern != presetPattern)
            faults.report ("a save after restoring state " + std::to_string (restoredJustBefore) + " held state " + std::to_string (pattern));
    }

    void restore (int index)
    {
        const auto& block = restoredStates[(size_t) index];
        processor->setStateInformation (block.getData(), (int) block.getSize());
    }

    void runAudio()
    {
        juce::AudioBuffer<float> buffer (numHostChannels, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (1);

        while (! stop)
        {
            for (int channel = 0; channel < numHostChannels; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, channel < 2 ? random.nextFloat() - 0.5f : 0.0f);

            processor->processBlock (buffer, midi);

            for (int channel = 0; channel < numHostChannels; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                        faults.report ("non-finite output");

            ++blocksPlayed;
            std::this_thread::sleep_for (std::chrono::microseconds (500)); // paces the loop; waits for nothing
        }
    }

    void runAutomation (bool autosave)
    {
        juce::Random random (2);

        for (int n = 0; ! stop; ++n)
        {
            const auto index = automatedIndices[random.nextInt ((int) std::size (automatedIndices))];
            parameterAt (*processor, index).setValueNotifyingHost (random.nextFloat());

            if (autosave && n % 16 == 0)
                checkSave (-1);

            std::this_thread::sleep_for (std::chrono::microseconds (200)); // paces the loop; waits for nothing
        }
    }

    void runHostThread (bool restoresToo)
    {
        juce::Random random (3);

        while (! stop)
        {
            if (restoresToo)
            {
                const auto index = random.nextInt (numRestoredPatterns);
                restore (index);
                checkSave (index);
            }
            else
            {
                checkSave (-1);
            }

            std::this_thread::sleep_for (std::chrono::microseconds (300)); // paces the loop; waits for nothing
        }
    }

    /** One thing the editor, the preset menu or the host does on the message thread. */
    void messageThreadStep (juce::Random& random, Layout layout)
    {
        switch (random.nextInt (10))
        {
            case 0: processor->beginUndoTransaction();
                    setRaw (*processor, automatedIndices[random.nextInt ((int) std::size (automatedIndices))], random.nextFloat() * 2.0f - 1.0f);
                    break;
            case 1: processor->undo(); break;
            case 2: processor->redo(); break;
            case 3: processor->swapABState(); break;
            case 4: processor->copyStateToABSlot(); break;
            case 5: processor->loadPreset (presetFile.getFullPathName()); break;
            case 6: processor->savePreset (savedPresetFile.getFullPathName(), random.nextBool()); break;
            case 7: processor->setSoftBypass (random.nextBool()); break;
            default:
                if (layout == Layout::messageThreadRestoresHostThreadSaves)
                    restore (random.nextInt (numRestoredPatterns));
                else if (layout == Layout::everyStateCallOnTheMessageThread)
                {
                    const auto index = random.nextInt (numRestoredPatterns);
                    restore (index);
                    checkSave (index);
                }
                break;
        }
    }

    void run (Layout layout)
    {
        const tk::vx::test::Watchdog watchdog ("the threads of one layout", deadlockTimeout);
        std::vector<std::thread> threads;

        threads.emplace_back ([this] { runAudio(); });
        threads.emplace_back ([this, layout] { runAutomation (layout == Layout::hostThreadRestoresAndSavesAutomationThreadAutosaves); });

        if (layout != Layout::everyStateCallOnTheMessageThread)
            threads.emplace_back ([this, layout] { runHostThread (layout != Layout::messageThreadRestoresHostThreadSaves); });

        juce::Random random (4);
        const auto end = Clock::now() + runTime;

        while (Clock::now() < end)
        {
            messageThreadStep (random, layout);
            // Lets the timers (flush, undo steps) run between steps; paces the loop, waits for nothing.
            tk::vx::test::runMessageLoopFor (std::chrono::milliseconds (2));
        }

        stop = true;

        for (auto& thread : threads)
            thread.join();
    }

    std::unique_ptr<QuorvendaAudioProcessor> processor = std::make_unique<QuorvendaAudioProcessor>();
    std::vector<juce::MemoryBlock> restoredStates;
    juce::File presetFile, savedPresetFile;

    std::atomic<bool> stop { false };
    std::atomic<int> savesChecked { 0 }, blocksPlayed { 0 };
    tk::vx::test::Faults faults;
};

TEST_P (ConcurrentState, RunsCleanAndSavesWholeRestoredStates)
{
    run (GetParam());

    EXPECT_EQ (faults.count, 0) << faults.first;
    EXPECT_GT (savesChecked.load(), 0);
    EXPECT_GT (blocksPlayed.load(), 0);

    // Quiet again: a restore followed by a save returns exactly that state.
    for (int index = 0; index < numRestoredPatterns; ++index)
    {
        restore (index);
        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        EXPECT_EQ (patternOf (saved), index);
    }
}

std::string layoutName (const ::testing::TestParamInfo<Layout>& info)
{
    const char* names[] = { "HostThreadRestoresAndSaves", "PlusAutosaveFromTheAutomationThread",
                            "MessageThreadRestoresHostThreadSaves", "EveryStateCallOnTheMessageThread" };
    return names[(int) info.param];
}

INSTANTIATE_TEST_SUITE_P (Layouts, ConcurrentState,
                          ::testing::Values (Layout::hostThreadRestoresAndSaves,
                                             Layout::hostThreadRestoresAndSavesAutomationThreadAutosaves,
                                             Layout::messageThreadRestoresHostThreadSaves,
                                             Layout::everyStateCallOnTheMessageThread),
                          layoutName);
} // namespace
} // namespace tk::vx::quorvenda::test
