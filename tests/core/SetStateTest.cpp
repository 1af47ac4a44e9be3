// Applying whole states, the listeners, and the two flags the editor shows.
#include "CoreTestHelpers.h"

#include <atomic>
#include <thread>

namespace tk::vx::test
{
namespace
{
juce::ValueTree fullState (TestProcessor& processor, bool withSoftBypass)
{
    // A copy of the live state, optionally without soft_bypass so that setState has to add it.
    auto state = processor.parameters.copyState();

    if (! withSoftBypass)
        state.removeProperty ("soft_bypass", nullptr);

    return state;
}

std::vector<std::string> from (const std::vector<std::string>& events, const std::string& first)
{
    // The events from the first occurrence of first to the end; if first never occurs, find
    // returns end and the result is empty.
    return { std::find (events.begin(), events.end(), first), events.end() };
}

/** An edited processor whose product hook and listener callbacks land in one log. */
struct ObservedProcessor
{
    ObservedProcessor()
    {
        // Edited before the listener is added, so this edit's notifications never reach the log.
        edit (processor, width, 10.0f);
        processor.addListener (&listener);
        processor.onStateApplied = [this] { events.push_back ("applied"); };
    }

    // The destructor body runs before the members are destroyed, so the listener is removed while
    // it still exists.
    ~ObservedProcessor() { processor.removeListener (&listener); }

    TestProcessor processor;
    std::vector<std::string> events;
    RecordingListener listener { events };
};
} // namespace

TEST (SetState, NotifiesInOrderAndAddsSoftBypassOnlyWhenMissing)
{
    struct Case
    {
        const char* name;
        bool treeHasSoftBypass;
        std::vector<std::string> expected;
        int expectedIndicator;
    };

    // When the property is missing, adding it adds a flags call. It also makes the live state
    // differ from the slot, which keeps the tree as given, so the indicator becomes 1.
    const Case cases[] = {
        { "tree with soft_bypass", true, { "applied", "replaced" }, 0 },
        { "tree without soft_bypass", false, { "applied", "replaced", "flags" }, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ObservedProcessor observed;
        auto& processor = observed.processor;

        processor.setState (fullState (processor, c.treeHasSoftBypass), true, true);

        EXPECT_EQ (observed.events, c.expected);
        EXPECT_EQ (processor.abIndicator, c.expectedIndicator);
        // The slot matches the given tree, while the live state always ends up with soft_bypass.
        EXPECT_EQ (processor.abSlot.hasProperty ("soft_bypass"), c.treeHasSoftBypass);
        EXPECT_TRUE (processor.parameters.state.hasProperty ("soft_bypass"));
        EXPECT_FALSE (processor.undoManager.canUndo());
    }
}

TEST (SetState, TakesTheTreeItselfAndFillsMissingParameters)
{
    ObservedProcessor observed;
    auto& processor = observed.processor;
    const auto& events = observed.events;

    juce::ValueTree empty ("Quorvenda");
    // An empty tree with only the product's root type; the processor takes this object as its
    // state.
    processor.setState (empty, false, true);

    // The parameter tree writes each missing value before the product hook runs.
    EXPECT_EQ (processor.parameters.state, empty);
    // Filling in the missing values writes 14 children into the very tree passed in.
    EXPECT_EQ (empty.getNumChildren(), 14);
    EXPECT_FLOAT_EQ (processor.rawValue (width), 0.0f);
    // The writes that fill in the values raise flags first, before the hook and the replace
    // notification.
    EXPECT_EQ (events.front(), "flags");
    EXPECT_EQ (from (events, "applied"), (std::vector<std::string> { "applied", "replaced", "flags" }));
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST (SetState, ListenersMayRemoveThemselvesOrOthersWhileCalled)
{
    struct Case
    {
        const char* name;
        bool duringReplace;
        int remover;
        int removed;
        std::vector<std::string> expected;
    };

    // Listeners are called last to first: 2, 1, 0.
    const Case cases[] = {
        { "the last one itself, replaced", true, 2, 2, { "2replaced", "1replaced", "0replaced" } },
        { "the middle one itself, flags", false, 1, 1, { "2flags", "1flags", "0flags" } },
        { "the middle one itself, replaced", true, 1, 1, { "2replaced", "1replaced", "0replaced" } },
        { "one already called, flags", false, 1, 2, { "2flags", "1flags", "0flags" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestProcessor processor;
        // The state is applied before any listener exists, so the triggers below make the only
        // recorded calls.
        processor.setState (fullState (processor, true), false, false);
        std::vector<std::string> events;
        std::vector<std::unique_ptr<RecordingListener>> listeners;

        for (int i = 0; i < 3; ++i)
        {
            listeners.push_back (std::make_unique<RecordingListener> (events, std::to_string (i)));
            processor.addListener (listeners.back().get());
        }

        // Removing any of the listeners during a call must still let each of the three be called
        // exactly once.
        auto remove = [&] { processor.removeListener (listeners[(size_t) c.removed].get()); };
        (c.duringReplace ? listeners[(size_t) c.remover]->onReplaced : listeners[(size_t) c.remover]->onFlags) = remove;

        // setState raises replaced, while assigning softBypass raises flags.
        if (c.duringReplace)
            processor.setState (fullState (processor, true), false, false);
        else
            processor.softBypass = true;

        EXPECT_EQ (events, c.expected);
    }
}

TEST (SetState, AddListenerIgnoresNullAndDuplicates)
{
    TestProcessor processor;
    std::vector<std::string> events;
    RecordingListener listener (events);

    // The null pointer is ignored, and the second add of the same listener changes nothing, so a
    // single flags event is recorded.
    processor.addListener (nullptr);
    processor.addListener (&listener);
    processor.addListener (&listener);
    processor.softBypass = true;
    EXPECT_EQ (events, (std::vector<std::string> { "flags" }));

    processor.removeListener (&listener);
    processor.softBypass = false;
    // After removal the next change reaches no one, and the log stays at one event.
    EXPECT_EQ (events.size(), 1u);
}

TEST (SetState, ListenersMayComeAndGoOnAnotherThreadDuringNotifications)
{
    TestProcessor processor;
    std::atomic<bool> done { false };
    std::vector<std::string> mainLog;
    RecordingListener resident (mainLog);
    processor.addListener (&resident);

    std::thread editorThread ([&]
    {
        // Sixteen listeners, each with its own log, are added and removed over and over while the
        // main thread notifies.
        std::vector<std::unique_ptr<RecordingListener>> pool;
        std::vector<std::vector<std::string>> logs (16);

        for (auto& log : logs)
            pool.push_back (std::make_unique<RecordingListener> (log));

        while (! done)
        {
            for (auto& listener : pool)
                processor.addListener (listener.get());
            for (auto& listener : pool)
                processor.removeListener (listener.get());
        }
    });

    // Each assignment flips the flag, so each must reach the resident listener once.
    for (int i = 0; i < 20000; ++i)
        processor.softBypass = (i % 2) == 0;

    done = true;
    editorThread.join();
    // No notification to the resident listener is lost or doubled, however the pool changes during
    // the calls.
    EXPECT_EQ (mainLog.size(), 20000u);
}

TEST (SoftBypass, IsAStateChangeOutsideUndoAndReachesTheAudioFlag)
{
    TestProcessor processor;
    // The slot and the reference both match the current state, so any later difference comes from
    // the bypass alone.
    processor.copyStateToABSlot();
    processor.referenceState = processor.parameters.state.createCopy();
    processor.softBypass = false;
    ASSERT_EQ (processor.abIndicator, 0);

    processor.softBypass = true;

    EXPECT_TRUE (processor.isSoftBypassed());
    EXPECT_TRUE (processor.modified);
    EXPECT_EQ (processor.abIndicator, 1);
    // The bypass change is not an undo step.
    EXPECT_FALSE (processor.undoManager.canUndo());

    processor.softBypass = false;
    EXPECT_FALSE (processor.isSoftBypassed());
    // Switching back matches the reference and the slot again, so both flags clear.
    EXPECT_FALSE (processor.modified);
    EXPECT_EQ (processor.abIndicator, 0);
}

TEST (SoftBypass, FollowsTheAppliedState)
{
    TestProcessor processor;
    auto bypassed = processor.parameters.copyState();
    // The number 1 counts as on, the same as true would.
    bypassed.setProperty ("soft_bypass", 1, nullptr);

    processor.setState (bypassed, false, false);
    EXPECT_TRUE (processor.isSoftBypassed());

    processor.setState (juce::ValueTree ("Quorvenda"), false, false);
    EXPECT_FALSE (processor.isSoftBypassed());
    // A tree without the property turns bypass off, and the property is written as 0.
    EXPECT_EQ (processor.parameters.state.getProperty ("soft_bypass"), juce::var (0));
}
} // namespace tk::vx::test
