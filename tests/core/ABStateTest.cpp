// A/B comparison: "Copy", the swap as one undoable step, and its undo and redo.
#include "CoreTestHelpers.h"

#include <sstream>

namespace tk::vx::test
{
namespace
{
// Reads the "value" property of the slot child whose "id" is the parameter's ID.
float slotValue (TestProcessor& processor, int index)
{
    return (float) processor.abSlot.getChildWithProperty ("id", processor.parameterID (index)).getProperty ("value");
}

/** Copy with width 10 in the slot, then width 60 live: side A is showing. */
void makeTwoSides (TestProcessor& processor)
{
    edit (processor, width, 10.0f);
    processor.copyStateToABSlot();
    ASSERT_EQ (processor.abIndicator, 0);
    ASSERT_FALSE (processor.undoManager.canUndo());
    edit (processor, width, 60.0f);
    ASSERT_EQ (processor.abIndicator, 1);
}
} // namespace

namespace
{
// Float fields are compared exactly, because redo must bring back the very same values, not near
// ones.
struct Snapshot
{
    float live, tree, slot;
    int indicator;

    bool operator== (const Snapshot& other) const
    {
        return live == other.live && tree == other.tree && slot == other.slot && indicator == other.indicator;
    }
};

// Lets the test framework print both snapshots when they differ.
std::ostream& operator<< (std::ostream& out, const Snapshot& s)
{
    return out << "{live " << s.live << ", tree " << s.tree << ", slot " << s.slot << ", indicator " << s.indicator << "}";
}

Snapshot snapshotOf (TestProcessor& processor)
{
    return { processor.rawValue (width), processor.treeValue (width), slotValue (processor, width), processor.abIndicator.load() };
}

/** Runs "w<value>" (an edit of its own undo step), "C" (Copy) and "S" (swap), separated by spaces. */
void play (TestProcessor& processor, const std::string& sequence)
{
    std::istringstream tokens (sequence);

    for (std::string token; tokens >> token;)
    {
        if (token == "C")
            processor.copyStateToABSlot();
        else if (token == "S")
            processor.swapABState();
        else
        {
            // Each w token opens a transaction, so each edit is an undo step of its own; C and S
            // are called bare.
            processor.beginUndoTransaction();
            // The leading letter is dropped: "w60" sets width 60.
            edit (processor, width, std::stof (token.substr (1)));
        }
    }
}
} // namespace

// Every sequence of edits, swaps and Copy redoes to exactly the states it undid through, whether
// undo goes all the way back or stops part way.
TEST (ABState, RedoReturnsThroughExactlyTheStatesUndoPassed)
{
    struct Case
    {
        const char* sequence;
        float widthAfterUndoingAll;
    };

    // Copy leaves no step, and a swap replaces the history with one step. In "w10 C w60 S w30",
    // undoing w30 gives 10 and undoing the swap gives 60, and nothing remains to undo.
    const Case cases[] = {
        { "w10 C w60 S w30", 60.0f },
        { "w10 C w20 w30 S w40 w50", 30.0f },
        { "w10 C w60 S w30 S w70", 30.0f },
        { "w10 C w60 S S w20", 10.0f },
        { "w10 C S w50", 10.0f },
        { "w10 C w60 S w30 C w80 S w5", 80.0f },
        { "w10 C w60 w70 S w30 w40 S", 40.0f },
    };

    for (const auto& c : cases)
    {
        // Counted on a processor of its own, so that each later depth can start again from a fresh
        // replay.
        int steps = 0;

        {
            TestProcessor processor;
            play (processor, c.sequence);
            while (processor.undo())
                ++steps;
            EXPECT_FLOAT_EQ (processor.rawValue (width), c.widthAfterUndoingAll) << c.sequence;
        }

        for (int undos = 1; undos <= steps; ++undos)
        {
            SCOPED_TRACE (std::string (c.sequence) + ", undo " + std::to_string (undos) + " of " + std::to_string (steps));
            TestProcessor processor;
            play (processor, c.sequence);
            // passed[i] is the state after i undos; passed[0] is the state right after the replay.
            std::vector<Snapshot> passed { snapshotOf (processor) };

            for (int i = 0; i < undos; ++i)
            {
                ASSERT_TRUE (processor.undo());
                passed.push_back (snapshotOf (processor));
            }

            // Redo after k undos must reach passed[k-1]: with two undos, the first redo gives
            // passed[1] and the second gives passed[0].
            for (int i = undos - 1; i >= 0; --i)
            {
                ASSERT_TRUE (processor.redo());
                EXPECT_EQ (snapshotOf (processor), passed[(size_t) i]);
            }

            // The redos used up exactly the undone steps and added none.
            EXPECT_FALSE (processor.undoManager.canRedo());
        }
    }
}

TEST (ABState, SwappingTwiceReturnsToTheFirstSide)
{
    TestProcessor processor;
    makeTwoSides (processor);

    processor.swapABState();
    EXPECT_FLOAT_EQ (processor.rawValue (width), 10.0f);
    EXPECT_FLOAT_EQ (slotValue (processor, width), 60.0f);
    // The indicator moves from 1 to 2 on the swap and back to 1 on the second swap.
    EXPECT_EQ (processor.abIndicator, 2);

    processor.swapABState();
    EXPECT_FLOAT_EQ (processor.rawValue (width), 60.0f);
    EXPECT_FLOAT_EQ (slotValue (processor, width), 10.0f);
    EXPECT_EQ (processor.abIndicator, 1);
}

TEST (ABState, SwapIsOneStepThatUndoAndRedoRunAgain)
{
    TestProcessor processor;
    makeTwoSides (processor);
    processor.swapABState();

    // Exactly one step: the edits before the swap are gone from the history.
    ASSERT_TRUE (processor.undoManager.canUndo());

    struct Step
    {
        const char* name;
        // A pointer to an UndoManager member lets undo and redo run through the same loop.
        bool (juce::UndoManager::*operation)();
        float expectedWidth;
        int expectedIndicator;
        bool canUndo, canRedo;
    };

    const Step steps[] = {
        { "undo", &juce::UndoManager::undo, 60.0f, 1, false, true },
        { "redo", &juce::UndoManager::redo, 10.0f, 2, true, false },
        { "undo again", &juce::UndoManager::undo, 60.0f, 1, false, true },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        EXPECT_TRUE ((processor.undoManager.*step.operation)());
        EXPECT_FLOAT_EQ (processor.rawValue (width), step.expectedWidth);
        // Both the raw value and the tree are checked, because each undo and redo has to restore
        // both.
        EXPECT_FLOAT_EQ (processor.treeValue (width), step.expectedWidth);
        EXPECT_EQ (processor.abIndicator, step.expectedIndicator);
        EXPECT_EQ (processor.undoManager.canUndo(), step.canUndo);
        EXPECT_EQ (processor.undoManager.canRedo(), step.canRedo);
    }

    // The next edit is an undoable step of its own.
    processor.undoManager.beginNewTransaction();
    // Undoing this edit lands on 60, the state left by the last undo, not on the swapped side.
    edit (processor, width, 70.0f);
    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_FLOAT_EQ (processor.rawValue (width), 60.0f);
}

TEST (ABState, SwapOfEqualSidesIsAStepThatChangesNothing)
{
    TestProcessor processor;
    edit (processor, width, 10.0f);
    processor.copyStateToABSlot();
    // ValueTree copies share one object, so the equality below checks that the state was not
    // replaced by another tree.
    const auto stateBefore = processor.parameters.state;
    const auto appliedBefore = processor.stateAppliedCalls;

    processor.swapABState();

    EXPECT_EQ (processor.abIndicator, 0);
    EXPECT_EQ (processor.parameters.state, stateBefore);
    EXPECT_EQ (processor.stateAppliedCalls, appliedBefore);
    // Even a swap that changes nothing is still recorded as an undo step.
    EXPECT_TRUE (processor.undoManager.canUndo());
    EXPECT_TRUE (processor.undoManager.undo());
    EXPECT_FLOAT_EQ (processor.rawValue (width), 10.0f);
}

TEST (ABState, TopLevelPropertiesStayWithTheLiveState)
{
    TestProcessor processor;
    makeTwoSides (processor);
    processor.swapABState();

    // These are set while side B is showing and must survive the swap back.
    processor.softBypass = true;
    processor.presetCurrent = "Later";
    processor.swapABState();

    EXPECT_FLOAT_EQ (processor.rawValue (width), 60.0f);
    EXPECT_TRUE (processor.softBypass.get());
    EXPECT_TRUE (processor.isSoftBypassed());
    EXPECT_EQ (processor.presetCurrent.get(), "Later");
}

TEST (ABState, EditingBackToTheSlotShowsEqualSides)
{
    TestProcessor processor;
    makeTwoSides (processor);

    // Setting the live value back to the slot's value reads as equal sides.
    edit (processor, width, 10.0f);

    EXPECT_EQ (processor.abIndicator, 0);
}

TEST (ABState, CopyAndSwapTakeEditsTheParameterTreeHasNotFlushedYet)
{
    TestProcessor processor;
    // Only the raw value changes here; the tree has not been flushed yet, and Copy must still take
    // 20.
    processor.setRawValue (width, 20.0f);
    processor.copyStateToABSlot();

    EXPECT_FLOAT_EQ (slotValue (processor, width), 20.0f);
    processor.parameters.copyState(); // what the parameter tree's timer would flush next
    EXPECT_FALSE (processor.undoManager.canUndo());
    EXPECT_EQ (processor.abIndicator, 0);

    // The swap must pick up the unflushed 80 as the live side and move it into the slot.
    processor.setRawValue (width, 80.0f);
    processor.swapABState();
    EXPECT_FLOAT_EQ (processor.rawValue (width), 20.0f);
    EXPECT_FLOAT_EQ (slotValue (processor, width), 80.0f);

    processor.swapABState();
    EXPECT_FLOAT_EQ (processor.rawValue (width), 80.0f);
}
} // namespace tk::vx::test
