// The editor under a host's threads: while host threads restore, save and automate and the audio
// thread plays, the message thread plays with every kind of control and closes and reopens the
// editor. A sanitizer report, a hang or a state lost to the editor fails it.
#include "ProductEditorFixture.h"

#include "support/ThreadedTestTools.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tk::vx::quorvenda::test
{
namespace
{
    using Clock = std::chrono::steady_clock;

    // runTime is the least time the main loop runs; hangDeadline is handed to the watchdog over
    // the whole test, and catchUpDeadline bounds the final wait for the editor.
    constexpr auto runTime = std::chrono::milliseconds (2000);
    constexpr auto hangDeadline = std::chrono::seconds (120);
    constexpr auto catchUpDeadline = std::chrono::seconds (10);
    // One size for prepareToPlay and for every buffer the audio thread processes.
    constexpr int blockSize = 256;
    // Five host channels: only the first two carry noise, the rest stay silent.
    constexpr int numHostChannels = 5;
    constexpr int numStates = 4;
    // The editor is closed and reopened every 12 steps; since editorsOpened counts SetUp's editor
    // too, reaching 8 takes at least 7 * 12 = 84 steps, however fast the clock runs.
    constexpr int stepsPerEditor = 12;
    constexpr int minEditorsOpened = 8;

    using Values = std::array<float, QuorvendaParameters::numParameters>;

    // SetUp builds four saved states from fixed seeds, prepares the processor and opens the first
    // editor; the test then starts the host threads, and TearDown closes whatever editor is open
    // last.
    class ThreadedEditor : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            recordUpdateCheckJustDone (processor);
            // A fixed seed gives the same four states in every run.
            juce::Random random (7);

            for (int s = 0; s < numStates; ++s)
            {
                for (auto* p : processor.getParameters())
                    p->setValueNotifyingHost (random.nextFloat());

                // The band-pass edges in order, so both thumbs can show them.
                parameter (3).setValueNotifyingHost (parameter (3).convertTo0to1 (100.0f * (float) (s + 1)));
                // Edges of 100 * (s + 1) and 5000 + 1000 * s: state 0 holds 100 and 5000, state 3
                // holds 400 and 8000, so the lower edge always stays below the upper.
                parameter (5).setValueNotifyingHost (parameter (5).convertTo0to1 (5000.0f + 1000.0f * (float) s));

                states.emplace_back();
                // Each saved block is stored with its raw values, so the final check can compare a
                // later save against what state 1 held.
                processor.getStateInformation (states.back());
                stateValues.push_back (rawValues());
            }

            // Prepared before the editor opens and before the audio thread starts calling
            // processBlock.
            processor.prepareToPlay (48000.0, blockSize);
            openEditor();
        }

        void TearDown() override { closeEditor(); }

        juce::RangedAudioParameter& parameter (int index) { return *processor.parameters.getParameter (QuorvendaParameters::parameterIDs[index]); }
        float raw (int index) { return processor.parameters.getRawParameterValue (QuorvendaParameters::parameterIDs[index])->load(); }

        Values rawValues()
        {
            Values values{};
            for (int i = 0; i < QuorvendaParameters::numParameters; ++i)
                values[(size_t) i] = raw (i);
            return values;
        }

        /** As a plug-in wrapper closes it. */
        void closeEditor()
        {
            // The processor is told first, as a wrapper does, and only then is the editor
            // destroyed; with no editor open this only resets a null pointer.
            if (editor != nullptr)
                processor.editorBeingDeleted (editor.get());

            editor.reset();
        }

        void openEditor()
        {
            // ASSERT_NE returns only from openEditor, so the caller goes on; editorsOpened counts
            // only editors that were created.
            editor.reset (dynamic_cast<PluginEditor*> (processor.createEditorIfNeeded()));
            ASSERT_NE (editor, nullptr);
            ++editorsOpened;
        }

        MainComponent& main() { return *dynamic_cast<MainComponent*> (editor->getMainComponent()); }

        /** The values a saved state holds, or nothing when it is no whole state of this product. */
        static std::optional<Values> valuesIn (const juce::MemoryBlock& saved)
        {
            // Data that is not a value tree gives an invalid tree, whose lookups return invalid
            // children, so the loop returns nullopt at the first parameter.
            const auto tree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
            Values values{};

            for (int i = 0; i < QuorvendaParameters::numParameters; ++i)
            {
                const auto child = tree.getChildWithProperty ("id", QuorvendaParameters::parameterIDs[i]);

                // One missing parameter or value is enough to reject the state: a partial save
                // counts as no whole state.
                if (!child.isValid() || !child.hasProperty ("value"))
                    return std::nullopt;

                values[(size_t) i] = (float) child.getProperty ("value");
            }

            return values;
        }

        void save (const char* who)
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);

            // Threads other than the test's report through faults, which the test checks once all
            // threads have joined.
            if (!valuesIn (saved).has_value())
                faults.report (std::string (who) + " saved no whole state");
        }

        void restore (int index) { processor.setStateInformation (states[(size_t) index].getData(), (int) states[(size_t) index].getSize()); }

        void runAudio()
        {
            // Allocated once; each pass only refills it.
            juce::AudioBuffer<float> buffer (numHostChannels, blockSize);
            juce::MidiBuffer midi;
            juce::Random random (1);

            while (!stop)
            {
                for (int channel = 0; channel < numHostChannels; ++channel)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (channel, i, channel < 2 ? random.nextFloat() - 0.5f : 0.0f);

                processor.processBlock (buffer, midi);
                std::this_thread::sleep_for (std::chrono::microseconds (500));
            }
        }

        void runAutomation()
        {
            juce::Random random (2);

            while (!stop)
            {
                // A random parameter set to a random normalised value from this thread, as host
                // automation arrives.
                parameter (random.nextInt (QuorvendaParameters::numParameters)).setValueNotifyingHost (random.nextFloat());
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        }

        void runRestores()
        {
            juce::Random random (3);

            while (!stop)
            {
                // Each restore is saved at once, so a state caught halfway through a restore is
                // reported.
                restore (random.nextInt (numStates));
                save ("the restoring thread");
            }
        }

        void runSaves()
        {
            while (!stop)
            {
                save ("the saving thread");
                std::this_thread::sleep_for (std::chrono::microseconds (300));
            }
        }

        /** A gesture on one of the editor's controls, as a user makes it. */
        void playWithControl (juce::Random& random)
        {
            auto& m = main();
            // Drags the centre column from 30 % to 60 % of the component's height, which lowers a
            // vertical slider's value.
            auto dragDown = [] (juce::Component& c)
            { Mouse::drag (c, {c.getWidth() / 2.0f, c.getHeight() * 0.3f}, {c.getWidth() / 2.0f, c.getHeight() * 0.6f}); };

            switch (random.nextInt (5))
            {
                case 0:
                    dragDown (m.getProminenceSlider().getSlider());
                    break;
                case 1:
                    dragDown (m.getWidthSlider().getSlider());
                    break;
                case 2:
                    dragDown (m.getFader (random.nextInt (3)).getFader());
                    break;
                case 3:
                {
                    auto& link = m.getLinkButton();
                    // sendNotificationSync runs the button's listeners before this returns, on the
                    // message thread.
                    link.setToggleState (!link.getToggleState(), juce::sendNotificationSync);
                    break;
                }
                default:
                {
                    auto& mute = m.getFader (random.nextInt (3)).getMuteButton();
                    mute.setToggleState (!mute.getToggleState(), juce::sendNotificationSync);
                    break;
                }
            }
        }

        /** Every control of the editor shows its parameter's current value. */
        bool editorShows (const Values& values)
        {
            auto& m = main();
            // Relative tolerance of 1e-3 for magnitudes above 1, absolute 1e-3 below; for -6 the
            // shown value may be off by 0.006.
            auto near = [] (double shown, float value)
            { return std::abs (shown - value) <= 1.0e-3 * juce::jmax (1.0f, std::abs (value)); };
            const auto v = [&values] (int index)
            { return values[(size_t) index]; };

            // Parameter indexes as the controls use them: 0 to 2 the three strips, 3 and 5 the
            // band-pass edges, 10 the link (on from 0.5), 7 to 9 the mutes (on when nonzero), 11
            // to 13 the fader gains.
            bool shown = near (m.getProminenceSlider().getSlider().getValue(), v (0)) && near (m.getLevelTrimSlider().getSlider().getValue(), v (1)) && near (m.getWidthSlider().getSlider().getValue(), v (2)) && near (m.getBandpassPanel().getSlider().getMinValue(), v (3)) && near (m.getBandpassPanel().getSlider().getMaxValue(), v (5)) && m.getLinkButton().getToggleState() == (v (10) >= 0.5f);

            for (int channel = 0; channel < 3; ++channel)
                shown = shown && near (m.getFader (channel).getFader().getValue(), v (11 + channel)) && m.getFader (channel).getMuteButton().getToggleState() == (v (7 + channel) != 0.0f);

            return shown;
        }

        QuorvendaAudioProcessor processor;
        std::unique_ptr<PluginEditor> editor;
        std::vector<juce::MemoryBlock> states;
        std::vector<Values> stateValues;
        std::atomic<bool> stop{false};
        int editorsOpened = 0;
        tk::vx::test::Faults faults;
    };

    TEST_F (ThreadedEditor, OpenAndReopenedWhileTheHostRestoresSavesAutomatesAndPlays)
    {
        const tk::vx::test::Watchdog watchdog ("the editor under the host's threads", hangDeadline);
        std::vector<std::thread> threads;
        threads.emplace_back ([this]
                              { runAudio(); });
        threads.emplace_back ([this]
                              { runAutomation(); });
        threads.emplace_back ([this]
                              { runRestores(); });
        threads.emplace_back ([this]
                              { runSaves(); });

        juce::Random random (4);
        const auto end = Clock::now() + runTime;

        // Continues while time remains or fewer than 8 editors have opened, so a fast run still
        // closes and reopens enough editors.
        for (int step = 1; Clock::now() < end || editorsOpened < minEditorsOpened; ++step)
        {
            playWithControl (random);
            // Lets deliveries and timers run between steps; paces the loop, waits for no result.
            tk::vx::test::runMessageLoopFor (std::chrono::milliseconds (1));

            // Steps count from 1, so the first reopen comes after 12 gestures.
            if (step % stepsPerEditor == 0)
            {
                closeEditor();
                openEditor();
            }
        }

        // Each host thread checks stop once per pass, so each finishes its current pass before the
        // joins below return.
        stop = true;

        for (auto& thread : threads)
            thread.join();

        EXPECT_EQ (faults.count, 0) << faults.first;

        // Quiet again: the host restores and then automates one gain. Once the editor shows that,
        // a save holds exactly the restored state with the automated gain; the editor wrote nothing back.
        auto expected = stateValues[1];
        // Index 12 is the centre fader's gain (11 + channel 1), which the host sets to -6.
        expected[12] = -6.0f;

        // Both changes come from a thread other than the message thread, so the editor sees them
        // only as host changes.
        std::thread host ([&]
                          {
                          restore (1);
                          parameter (12).setValueNotifyingHost (parameter (12).convertTo0to1 (-6.0f)); });
        host.join();

        // Polls editorShows until the editor, through its own deliveries and timers, shows both
        // the restored state and the new gain.
        ASSERT_TRUE (tk::vx::test::waitUntil ([&]
                                              { return editorShows (expected); },
                                              "the editor to show the restored state", catchUpDeadline));

        juce::MemoryBlock saved;
        // Saved from yet another thread, as a host saves.
        std::thread saver ([&]
                           { processor.getStateInformation (saved); });
        saver.join();

        const auto savedValues = valuesIn (saved);
        ASSERT_TRUE (savedValues.has_value());

        // The same relative tolerance as editorShows; a value the editor wrote back while catching
        // up would differ from the expected state here, and the failure names that parameter's ID.
        for (int i = 0; i < QuorvendaParameters::numParameters; ++i)
            EXPECT_NEAR ((*savedValues)[(size_t) i], expected[(size_t) i], 1.0e-3f * juce::jmax (1.0f, std::abs (expected[(size_t) i])))
                << QuorvendaParameters::parameterIDs[i];
    }
} // namespace
} // namespace tk::vx::quorvenda::test
