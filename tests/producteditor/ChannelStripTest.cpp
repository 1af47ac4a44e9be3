// The channel faders and mutes: linked edits with "Link LR Mutes" on and off, each one undo
// step whose gestures all end, and the meters copied in from the processor.
#include "ProductEditorFixture.h"
#include "ui/MainMenuBar.h"

#include <limits>

using namespace tk::vx;
using namespace tk::vx::quorvenda;
using tk::vx::quorvenda::test::FixedMeter;
using tk::vx::quorvenda::test::GestureRecorder;
using tk::vx::quorvenda::test::Mouse;
using tk::vx::quorvenda::test::ProductEditorTest;

namespace
{
// Each test sets its starting values with startFrom, so the undo history holds only the edits that
// the test itself makes.
class ChannelStripTest : public ProductEditorTest
{
protected:
    void setLinking (bool on)
    {
        // The link is set through the parameter on the message thread, the same way any other
        // control is set.
        setOnMessageThread (QuorvendaAudioProcessor::linkIndex, on ? 1.0f : 0.0f);
        flushIntoUndoHistory(); // the processor reads linking from the state
        // This checks that the processor has seen the switch before a test depends on linked or
        // unlinked behaviour.
        ASSERT_EQ (processor.isLinkingOn(), on);
    }

    // Writes each (index, value) pair, flushes the writes into the history, then clears the
    // history. A later undo therefore stops at exactly these values. An empty list only resets the
    // history, which the second mute click depends on.
    void startFrom (std::initializer_list<std::pair<int, float>> values)
    {
        for (auto [index, value] : values)
            setOnMessageThread (index, value);
        flushIntoUndoHistory();
        processor.undoManager.clearUndoHistory();
        // Opening a fresh transaction after the clear makes the test's first edit its own undo
        // step.
        processor.undoManager.beginNewTransaction();
    }

    // Channels 0, 1 and 2 are the left, centre and right strips. Each strip's gain is parameter 11
    // + channel and its mute is 7 + channel.
    VUSliderdB& fader (int channel) { return main().getFader (channel).getFader(); }
    // Returns the point, in the fader's own coordinates, where its thumb sits at value. It lies at
    // half the fader's width and at the height getPositionOfValue gives.
    juce::Point<float> thumbOf (int channel, double value) { return {fader (channel).getWidth() / 2.0f, fader (channel).getPositionOfValue (value)}; }
};

/** Counts the repaints that reach a component. */
struct RepaintCounter : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    // Every invalidate call counts as one repaint request, so repaints can be counted without
    // anything being painted.
    bool invalidateAll() override
    {
        ++count;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return true;
    }
    void releaseResources() override {}
    // Counts both whole and partial invalidations since the image was installed.
    int count = 0;
};
} // namespace

TEST_F (ChannelStripTest, SideFadersMoveTogetherOnlyWhileLinked)
{
    // The same drag runs once with linking on and once with it off, from the same start each time.
    for (const bool linked : {true, false})
    {
        SCOPED_TRACE (linked ? "linked" : "not linked");
        setLinking (linked);
        // Left gain starts at -6, right gain at 0 and centre gain at 0.
        startFrom ({{11, -6.0f}, {13, 0.0f}, {12, 0.0f}});
        GestureRecorder recorder (processor);

        // Drags the left thumb from its -6 position down to -10.
        Mouse::drag (fader (0), thumbOf (0, -6.0), thumbOf (0, -10.0));
        deliverPendingMessages();

        EXPECT_NEAR (raw (11), -10.0f, 0.3f);
        // When linked, the right side keeps its 6 dB offset from the left: -10 + 6 = -4. The
        // tolerance is tighter because it is measured against raw(11), not against the drag
        // target.
        EXPECT_NEAR (raw (13), linked ? raw (11) + 6.0f : 0.0f, 0.15f);
        EXPECT_NEAR (fader (2).getValue(), raw (13), 1.0e-4); // the partner strip follows
        EXPECT_EQ (raw (12), 0.0f);
        EXPECT_EQ (recorder.begun[11], 1);
        // The partner opens its own gesture only while linked, so a host records the partner's
        // edit as well.
        EXPECT_EQ (recorder.begun[13], linked ? 1 : 0);
        EXPECT_TRUE (recorder.balanced());
        // One undo must return both sides at once, which shows the linked edit forms a single
        // step.
        EXPECT_TRUE (oneUndoStepRestores ({{11, -6.0f}, {13, 0.0f}}, 0.05f));
    }
}

TEST_F (ChannelStripTest, CenterFaderIsNeverLinked)
{
    setLinking (true);
    startFrom ({{11, 0.0f}, {12, 0.0f}, {13, 0.0f}});
    GestureRecorder recorder (processor);

    Mouse::drag (fader (1), thumbOf (1, 0.0), thumbOf (1, -6.0));

    EXPECT_NEAR (raw (12), -6.0f, 0.3f);
    EXPECT_EQ (raw (11), 0.0f);
    EXPECT_EQ (raw (13), 0.0f);
    // Neither side fader opened a gesture, even with linking on.
    EXPECT_EQ (recorder.begun[11] + recorder.begun[13], 0);
    EXPECT_TRUE (recorder.balanced());
}

TEST_F (ChannelStripTest, LinkingChangedDuringADragEndsExactlyTheGesturesBegun)
{
    for (const bool linkedAtStart : {true, false})
    {
        SCOPED_TRACE (linkedAtStart ? "linking switched off" : "linking switched on");
        setLinking (linkedAtStart);
        startFrom ({{11, 0.0f}, {13, 0.0f}});
        GestureRecorder recorder (processor);

        auto& f = fader (2);
        const auto from = thumbOf (2, 0.0);
        const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        // Mouse events are sent one by one, so linking can change between two drags of the same
        // gesture.
        f.mouseDown (Mouse::event (f, from, held, from));
        f.mouseDrag (Mouse::event (f, thumbOf (2, -3.0), held, from, 1, true));

        // Switches linking while the button is still held down.
        setLinking (!linkedAtStart);

        f.mouseDrag (Mouse::event (f, thumbOf (2, -6.0), held, from, 1, true));
        f.mouseUp (Mouse::event (f, thumbOf (2, -6.0), {}, from, 1, true));
        deliverPendingMessages();

        EXPECT_NEAR (raw (13), -6.0f, 0.3f);
        // Whether or not the partner began a gesture, each gesture begun must end. A partner
        // gesture left open when linking switches off would stay open in the host.
        EXPECT_TRUE (recorder.balanced()) << "begun " << recorder.begun[11] << ", ended " << recorder.ended[11] << " on the partner";
    }
}

TEST_F (ChannelStripTest, MuteClickIsOneUndoStepAndMutesThePartnerOnlyWhileLinked)
{
    struct Case
    {
        bool linked;
        int channel;
        std::array<float, 3> after; // mutes left, center, right
    };
    // Linked, either side mutes both sides, and the centre mutes only itself. Unlinked, only the
    // clicked strip mutes.
    const Case cases[] = {
        {true, 0, {1.0f, 0.0f, 1.0f}},
        {true, 2, {1.0f, 0.0f, 1.0f}},
        {true, 1, {0.0f, 1.0f, 0.0f}},
        {false, 0, {1.0f, 0.0f, 0.0f}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("channel " + std::to_string (c.channel) + (c.linked ? ", linked" : ""));
        setLinking (c.linked);
        startFrom ({{7, 0.0f}, {8, 0.0f}, {9, 0.0f}});
        GestureRecorder recorder (processor);

        click (main().getFader (c.channel).getMuteButton());

        for (int i = 0; i < 3; ++i)
        {
            // Both the parameters and the buttons are checked, so the strips must show the state
            // they wrote.
            EXPECT_EQ (raw (7 + i), c.after[(size_t) i]) << "mute " << i;
            EXPECT_EQ (main().getFader (i).getMuteButton().getToggleState(), c.after[(size_t) i] != 0.0f) << "button " << i;
        }
        EXPECT_TRUE (recorder.balanced());
        EXPECT_TRUE (oneUndoStepRestores ({{7, 0.0f}, {8, 0.0f}, {9, 0.0f}}, 0.05f));

        // A second click unmutes what the first muted.
        startFrom ({});
        // The first click's result is written directly and flushed, so the second click starts
        // from the muted state with a clean history.
        for (int i = 0; i < 3; ++i)
            setOnMessageThread (7 + i, c.after[(size_t) i]);
        flushIntoUndoHistory();
        click (main().getFader (c.channel).getMuteButton());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (raw (7 + i), 0.0f) << "mute " << i << " after the second click";
    }
}

TEST_F (ChannelStripTest, MuteClickMatchingTheParameterAlreadyWritesNothing)
{
    startFrom ({{7, 0.0f}});
    auto& button = main().getFader (0).getMuteButton();

    // The host has muted the channel, and the button has not heard of it yet.
    auto& mute = parameter (7);
    // Writing from another thread queues the button's update, so the button still shows off at the
    // assert below.
    std::thread host ([&mute]
                      { mute.setValueNotifyingHost (1.0f); });
    host.join();
    ASSERT_FALSE (button.getToggleState());

    // The click turns the button on before the host's change is delivered.
    GestureRecorder recorder (processor);
    // Plays the part of a click that reaches the button before the queued host change does.
    button.setToggleState (true, juce::sendNotificationSync);
    deliverPendingMessages();

    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (raw (7), 1.0f);
    // The parameter already holds 1, so the click must write nothing and open no gesture.
    EXPECT_EQ (recorder.writes, decltype (recorder.writes){});
    EXPECT_EQ (recorder.begun, decltype (recorder.begun){});
}

TEST_F (ChannelStripTest, ChangesMadeElsewhereMoveTheStripWithoutWritingBack)
{
    GestureRecorder recorder (processor);
    setFromHost (11, -24.0f);
    setFromHost (9, 1.0f);

    EXPECT_NEAR (fader (0).getValue(), -24.0, 1.0e-4);
    EXPECT_TRUE (main().getFader (2).getMuteButton().getToggleState());
    // The single write counted is the host's own. The strip moves to match without writing back or
    // driving its partner.
    EXPECT_EQ (recorder.writes[11], 1);
    EXPECT_EQ (recorder.writes[13], 0);
    EXPECT_EQ (recorder.writes[9], 1);
    EXPECT_EQ (recorder.writes[7], 0);

    // A mute delivered as the host sends it, on and off again.
    setFromHost (8, 1.0f);
    EXPECT_TRUE (main().getFader (1).getMuteButton().getToggleState());
    setFromHost (8, 0.0f);
    EXPECT_FALSE (main().getFader (1).getMuteButton().getToggleState());
}

TEST_F (ChannelStripTest, ValuesThatAreNoNumberShowAsTheDefaultsTheyPlayAs)
{
    startFrom ({{11, -24.0f}, {9, 1.0f}});
    GestureRecorder recorder (processor);

    // What a host may send, delivered the way every host change reaches the strip.
    auto& gain = parameter (11);
    auto& mute = parameter (9);
    std::thread host ([&gain, &mute]
                      {
                          // NaN is sent straight to the parameters, the way a host could send it.
                          gain.setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
                          mute.setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN()); });
    host.join();
    deliverPendingMessages();
    // The parameter really holds NaN, so what follows tests how the strip displays it.
    ASSERT_TRUE (std::isnan (raw (11)));

    // The fader shows 0, its default, and the mute shows off.
    EXPECT_EQ (fader (0).getValue(), 0.0);
    EXPECT_FALSE (main().getFader (2).getMuteButton().getToggleState());
    EXPECT_EQ (recorder.writes[11], 1);
    EXPECT_EQ (recorder.writes[13], 0);
    EXPECT_EQ (recorder.writes[7], 0);
}

TEST_F (ChannelStripTest, AClickOnTheTrackDoesNotJumpTheThumb)
{
    startFrom ({{11, 0.0f}});
    const auto far = thumbOf (0, -48.0);
    // Pressing and releasing at the same spot, far from the thumb, must leave the value unchanged.
    Mouse::drag (fader (0), far, far);
    EXPECT_EQ (raw (11), 0.0f);
}

TEST_F (ChannelStripTest, MetersAreCopiedIntoTheFadersAndRepaintOnlyWhenTheyChange)
{
    std::array<FixedMeter*, 3> loudness{}, peak{};
    for (size_t i = 0; i < 3; ++i)
    {
        // The processor owns the fixed meters. The raw pointers kept here only set their held
        // values.
        processor.ebuMeters[i] = std::make_unique<FixedMeter>();
        processor.peakMeters[i] = std::make_unique<FixedMeter>();
        loudness[i] = static_cast<FixedMeter*> (processor.ebuMeters[i].get());
        peak[i] = static_cast<FixedMeter*> (processor.peakMeters[i].get());
    }

    std::array<RepaintCounter*, 3> repaints{};
    for (int i = 0; i < 3; ++i)
    {
        auto counter = std::make_unique<RepaintCounter>();
        repaints[(size_t) i] = counter.get();
        // The component takes ownership of the counter, so only a raw pointer is kept.
        fader (i).setCachedComponentImage (counter.release());
    }
    std::array<int, 3> installed{};
    auto counts = [&]
    { return std::array<int, 3>{repaints[0]->count - installed[0], repaints[1]->count - installed[1], repaints[2]->count - installed[2]}; };
    // Installing the images may itself request repaints. The first counts() runs while installed
    // is zero, so it records that baseline for later subtraction.
    installed = counts();

    loudness[0]->hold (0.5f);
    peak[0]->hold (0.7f);
    loudness[2]->hold (0.1f);
    main().updateMeters();

    EXPECT_EQ (fader (0).loudnessLevel, 0.5f);
    EXPECT_EQ (fader (0).peakLevel, 0.7f);
    EXPECT_EQ (fader (2).loudnessLevel, 0.1f);
    // The centre meters were never held, so the centre fader stays at 0 and is not repainted.
    EXPECT_EQ (fader (1).loudnessLevel, 0.0f);
    const auto afterFirst = counts();
    EXPECT_GT (afterFirst[0], 0);
    EXPECT_EQ (afterFirst[1], 0);
    EXPECT_GT (afterFirst[2], 0);

    // Unchanged values repaint nothing; a change of the peak alone repaints that fader.
    main().updateMeters();
    // A second update with the same values must request no repaint.
    EXPECT_EQ (counts(), afterFirst);
    peak[2]->hold (0.3f);
    main().updateMeters();
    EXPECT_EQ (counts()[0], afterFirst[0]);
    EXPECT_GT (counts()[2], afterFirst[2]);

    // A value that is no number shows as silence once, and then costs nothing per tick.
    loudness[1]->hold (std::numeric_limits<float>::quiet_NaN());
    peak[1]->hold (std::numeric_limits<float>::infinity());
    // NaN loudness and infinite peak both show as 0.
    main().updateMeters();
    EXPECT_EQ (fader (1).loudnessLevel, 0.0f);
    EXPECT_EQ (fader (1).peakLevel, 0.0f);
    const auto afterNaN = counts();
    main().updateMeters();
    main().updateMeters();
    // Once 0 is shown, further updates with the same bad values request no repaints.
    EXPECT_EQ (counts(), afterNaN);
}

TEST_F (ChannelStripTest, MenuBarsUndoRedoAndABMoveTheStrips)
{
    MainMenuBar* menuBar = nullptr;
    // The menu bar is found among the main component's children, not reached through an accessor.
    for (auto* child : main().getChildren())
        if (auto* bar = dynamic_cast<MainMenuBar*> (child))
            menuBar = bar;
    ASSERT_NE (menuBar, nullptr);

    setLinking (false);
    startFrom ({{12, 0.0f}});
    Mouse::drag (fader (1), thumbOf (1, 0.0), thumbOf (1, -6.0));
    const auto edited = raw (12);
    ASSERT_LT (edited, -3.0f);
    // Flushing makes the drag an undo step that undoClicked can reverse.
    flushIntoUndoHistory();

    menuBar->undoClicked();
    deliverPendingMessages();
    EXPECT_EQ (raw (12), 0.0f);
    EXPECT_NEAR (fader (1).getValue(), 0.0, 1.0e-4);

    menuBar->redoClicked();
    deliverPendingMessages();
    // Redo restores the exact dragged value, not an approximation of it.
    EXPECT_EQ (raw (12), edited);
    EXPECT_NEAR (fader (1).getValue(), edited, 1.0e-4);

    // "Copy" keeps this setting as the other side; a new edit, then A/B brings the copy back.
    menuBar->copyClicked();
    click (main().getFader (1).getMuteButton());
    ASSERT_EQ (raw (8), 1.0f);
    flushIntoUndoHistory();
    // A/B brings back the copy taken before the mute. The mute returns to off while the gain stays
    // at its edited value.
    menuBar->abClicked();
    deliverPendingMessages();
    EXPECT_EQ (raw (8), 0.0f);
    EXPECT_FALSE (main().getFader (1).getMuteButton().getToggleState());
    EXPECT_NEAR (fader (1).getValue(), edited, 1.0e-4);
}
