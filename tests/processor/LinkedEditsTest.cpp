// Fader and mute edits through the processor: left and right move together while linked, and
// every change gesture a linked edit begins is ended.
#include "ProcessorFixture.h"

#include <map>

using namespace tk::vx::quorvenda;
using namespace tk::vx::quorvenda::test;

namespace
{
/** Open change gestures per parameter index, as a host counts them. */
struct GestureCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    // open rises on begin and falls on end, so 0 means every gesture was closed; begun only rises
    // and shows whether a gesture started at all.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++open[index]; ++begun[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { --open[index]; }

    // std::map's operator[] inserts 0 for an index never seen, so reading open or begun for an
    // untouched index gives 0.
    std::map<int, int> open, begun;
};

struct LinkedEdits : ::testing::Test
{
    // The listener is registered through juce::AudioProcessor's addListener and removed in the
    // destructor body, which runs before either member is destroyed.
    LinkedEdits() { processor.juce::AudioProcessor::addListener (&gestures); }
    ~LinkedEdits() override { processor.juce::AudioProcessor::removeListener (&gestures); }

    /** A fader drag: begin, the values, end. */
    void drag (int index, std::initializer_list<float> values)
    {
        // One drag must leave one begin and one end per touched parameter, including any partner
        // the linked calls move.
        processor.beginLinkedGesture (index);
        for (auto value : values)
            processor.setLinkedParameterValue (index, value);
        processor.endLinkedGesture (index);
    }

    // processor is declared before gestures, so it is built first and destroyed last.
    QuorvendaAudioProcessor processor;
    GestureCounter gestures;
};
} // namespace

TEST_F (LinkedEdits, LinkedGainsKeepTheOffsetTheyHadWhenTheDragBegan)
{
    setLinking (processor, true);
    setRaw (processor, leftGain, -6.0f);
    setRaw (processor, rightGain, 0.0f);

    processor.beginLinkedGesture (leftGain);
    // The offset is left minus right at the drag's start, -6 dB. {12, 12} pins right at its 12 dB
    // top, yet the next move to -6 brings right back to 0, so the offset comes from the start and
    // not from the clamped values.
    const std::pair<float, float> moves[] = { { -10.0f, -4.0f }, { 12.0f, 12.0f }, { -6.0f, 0.0f }, { -20.03f, -14.0f } };
    for (const auto& [left, right] : moves)
    {
        processor.setLinkedParameterValue (leftGain, left);
        // Left snaps to the 0.1 dB grid, so -20.03 lands at -20.0, hence the 0.051 tolerance;
        // right is expected at -14.0.
        EXPECT_NEAR (raw (processor, leftGain), left, 0.051f) << left;
        EXPECT_NEAR (raw (processor, rightGain), right, 1.0e-4f) << left;
    }
    processor.endLinkedGesture (leftGain);

    // Dragging the right fader moves the left one the same way.
    drag (rightGain, { -20.0f });
    // The first drag ended with left at -20 and right at -14; dragging right to -20 moves left by
    // the same -6, to -26.
    EXPECT_NEAR (raw (processor, leftGain), -26.0f, 1.0e-4f);
}

TEST_F (LinkedEdits, UnlinkedGainsMoveAlone)
{
    setLinking (processor, false);
    setRaw (processor, leftGain, -6.0f);

    drag (leftGain, { -10.0f });

    EXPECT_NEAR (raw (processor, leftGain), -10.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (raw (processor, rightGain), 0.0f);
    // count does not insert a key, unlike operator[], so it tells whether a gesture on rightGain
    // ever began.
    EXPECT_EQ (gestures.begun.count (rightGain), 0u);
    EXPECT_EQ (gestures.open[leftGain], 0);
}

TEST_F (LinkedEdits, LinkedMuteInvertsItsPartner)
{
    setLinking (processor, true);

    struct Case
    {
        int clicked;
        float clickedBefore, partnerBefore, clickedAfter, partnerAfter;
    };
    // In every case the partner flips whenever the clicked mute changes: mutes that agreed stay
    // together, and mutes that disagreed swap.
    const Case cases[] = {
        { muteLeft, 0.0f, 0.0f, 1.0f, 1.0f },  // both follow
        { muteLeft, 1.0f, 0.0f, 0.0f, 1.0f },  // disagreeing mutes swap
        { muteRight, 1.0f, 1.0f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        // partnerOf gives the other side's index; for the centre it returns -1, as checked below.
        const auto partner = QuorvendaAudioProcessor::partnerOf (c.clicked);
        setRaw (processor, c.clicked, c.clickedBefore);
        setRaw (processor, partner, c.partnerBefore);

        drag (c.clicked, { c.clickedAfter });

        EXPECT_EQ (raw (processor, c.clicked), c.clickedAfter) << c.clicked;
        EXPECT_EQ (raw (processor, partner), c.partnerAfter) << c.clicked;
    }
}

TEST_F (LinkedEdits, OnlyLeftAndRightArePartners)
{
    setLinking (processor, true);

    // Centre mute and gain, and any other index, set just themselves.
    const std::pair<int, float> edits[] = { { muteCenter, 1.0f }, { centerGain, -12.0f }, { centerWidth, 40.0f }, { linkLRMutes, 1.0f } };
    for (const auto& [index, value] : edits)
    {
        drag (index, { value });
        EXPECT_FLOAT_EQ (raw (processor, index), value) << index;
    }

    // Every left and right index still reads 0, so none of the centre and other edits reached
    // them.
    for (const auto index : { muteLeft, muteRight, leftGain, rightGain })
        EXPECT_FLOAT_EQ (raw (processor, index), 0.0f) << index;

    EXPECT_EQ (QuorvendaAudioProcessor::partnerOf (muteCenter), -1);
    EXPECT_EQ (QuorvendaAudioProcessor::partnerOf (centerGain), -1);
}

TEST_F (LinkedEdits, ValuesThatChangeNothingLeaveThePartnerAlone)
{
    setLinking (processor, true);
    setRaw (processor, leftGain, -6.0f);
    setRaw (processor, rightGain, -1.0f);
    setRaw (processor, muteLeft, 1.0f);

    // Less than half a 0.1 dB step, a mute set to the state it has, and values that are no number.
    drag (leftGain, { -6.04f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() });
    drag (muteLeft, { 1.0f });

    EXPECT_NEAR (raw (processor, leftGain), -6.0f, 1.0e-4f);
    EXPECT_NEAR (raw (processor, rightGain), -1.0f, 1.0e-4f);
    EXPECT_EQ (raw (processor, muteRight), 0.0f);

    // Indices that name no parameter are ignored.
    for (const auto index : { -1, 14, 1000 })
    {
        processor.beginLinkedGesture (index);
        processor.setLinkedParameterValue (index, 1.0f);
        processor.endLinkedGesture (index);
    }
}

TEST_F (LinkedEdits, GesturesEndAsTheyBeganWhateverTheLinkingDoes)
{
    struct Case
    {
        const char* name;
        bool linkedAtStart, linkedDuringDrag;
        bool partnerMoves;
    };
    // partnerMoves equals linkedDuringDrag: the partner follows a value only when linking is on at
    // the moment that value is set.
    const Case cases[] = {
        { "linked throughout", true, true, true },
        { "unlinked throughout", false, false, false },
        { "linked during the drag", false, true, true },
        { "unlinked during the drag", true, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuorvendaAudioProcessor p;
        GestureCounter counter;
        p.juce::AudioProcessor::addListener (&counter);

        setLinking (p, c.linkedAtStart);
        p.beginLinkedGesture (leftGain);
        p.setLinkedParameterValue (leftGain, -3.0f);
        setLinking (p, c.linkedDuringDrag);
        p.setLinkedParameterValue (leftGain, -9.0f);
        p.endLinkedGesture (leftGain);

        // Linked only at the start, the -3 move carried right to -3 but the -9 move did not;
        // unlinked throughout, right keeps its 0 default.
        EXPECT_NEAR (raw (p, rightGain), c.partnerMoves ? -9.0f : (c.linkedAtStart ? -3.0f : 0.0f), 1.0e-4f);
        EXPECT_EQ (counter.begun[leftGain], 1);
        EXPECT_EQ (counter.open[leftGain], 0);
        // A partner gesture opens if linking was on at any point of the drag, and endLinkedGesture
        // must close it even after the linking has changed.
        EXPECT_EQ (counter.begun[rightGain], c.linkedAtStart || c.linkedDuringDrag ? 1 : 0);
        EXPECT_EQ (counter.open[rightGain], 0);

        p.juce::AudioProcessor::removeListener (&counter);
    }
}
