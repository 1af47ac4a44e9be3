// The product editor's children: their names (which the look and feel reads), texts and layout.
#include "ProductEditorFixture.h"

using namespace tk::vx;
using namespace tk::vx::quorvenda;
using tk::vx::quorvenda::test::ProductEditorTest;

namespace
{
::testing::AssertionResult near (juce::Rectangle<float> actual, juce::Rectangle<float> expected)
{
    // Each of x, y, width and height must lie within 0.02 of the expected value, so layouts
    // computed in floats such as 235.16 pass without exact equality; a failure prints both
    // rectangles.
    const auto close = [] (float a, float b)
    { return std::abs (a - b) < 0.02f; };
    if (close (actual.getX(), expected.getX()) && close (actual.getY(), expected.getY()) && close (actual.getWidth(), expected.getWidth()) && close (actual.getHeight(), expected.getHeight()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toString() << " is not " << expected.toString();
}
} // namespace

// Every name and text is compared as an exact string, so renaming a child or changing its wording
// fails here even when the layout is unchanged.
TEST_F (ProductEditorTest, ChildrenCarryTheirNamesAndTexts)
{
    auto& m = main();
    EXPECT_EQ (m.getProminenceSlider().getName(), "center prominence slider");
    EXPECT_EQ (m.getLevelTrimSlider().getName(), "level trim slider");
    EXPECT_EQ (m.getWidthSlider().getName(), "center width slider");
    EXPECT_EQ (m.getBandpassPanel().getName(), "center bandpass component");
    EXPECT_EQ (m.getLinkButton().getName(), "link button");
    EXPECT_EQ (m.getLinkButton().getButtonText(), "Link Mute");

    // Holds a strip by reference with its expected label texts, so one set of checks runs over all
    // three vertical strips. The texts differ by strip: two decimals for prominence, one for trim,
    // and a bare number with a trailing space for width.
    struct StripTexts
    {
        component::VerticalSlider& strip;
        const char *max, *min, *name;
    };
    const StripTexts strips[] = {
        {m.getProminenceSlider(), "+9.00 dB", "-9.00 dB", "CENTER\nPROMINENCE"},
        {m.getLevelTrimSlider(), "+9.0 dB", "-9.0 dB", "LEVEL\nTRIM"},
        {m.getWidthSlider(), "100 ", "-100 ", "CENTER\nCHANNEL\nWIDTH"},
    };
    for (const auto& s : strips)
    {
        // Names the strip in any failure, since the same checks repeat for each of the three.
        SCOPED_TRACE (s.strip.getName());
        EXPECT_EQ (s.strip.getSlider().getName(), "vertical slider");
        EXPECT_EQ (s.strip.getSlider().getSliderStyle(), juce::Slider::LinearVertical);
        EXPECT_EQ (s.strip.getMaxValueLabel().getName(), "max value label");
        EXPECT_EQ (s.strip.getMinValueLabel().getName(), "min value label");
        EXPECT_EQ (s.strip.getNameLabel().getName(), "name label");
        EXPECT_EQ (s.strip.getMaxValueLabel().getText(), s.max);
        EXPECT_EQ (s.strip.getMinValueLabel().getText(), s.min);
        EXPECT_EQ (s.strip.getNameLabel().getText(), s.name);
    }

    // The outer strips are named by letter, but the fader inside each is named by index: "VU fader
    // " plus juce::String (channel) gives "VU fader 0" inside "VU fader L".
    const char* faderNames[] = {"VU fader L", "VU fader C", "VU fader R"};
    const char* letters[] = {"L", "C", "R"};
    for (int channel = 0; channel < 3; ++channel)
    {
        auto& fader = m.getFader (channel);
        EXPECT_EQ (fader.getName(), faderNames[channel]);
        EXPECT_EQ (fader.getFader().getName(), "VU fader " + juce::String (channel));
        EXPECT_EQ (fader.getChannelLabel().getName(), "channel label");
        EXPECT_EQ (fader.getChannelLabel().getText(), letters[channel]);
        EXPECT_EQ (fader.getMuteButton().getName(), "mute button");
        EXPECT_EQ (fader.getMuteButton().getButtonText(), "M");
        EXPECT_EQ (fader.getMuteButton().getTooltip(), "Mute channel");
    }

    auto& panel = m.getBandpassPanel();
    EXPECT_EQ (panel.getSlider().getName(), "bandpass slider");
    EXPECT_EQ (panel.getTitleLabel().getName(), "name label");
    EXPECT_EQ (panel.getTitleLabel().getText(), "CENTER BANDPASS EQ");

    // Both arrays run from 18 to 6 dB, so index i pairs slope button i of row 4 with a lowpass
    // name and button i of row 6 with a hipass name.
    const char* lowNames[] = {"18dB lowpass button", "12dB lowpass button", "6dB lowpass button"};
    const char* highNames[] = {"18dB hipass button", "12dB hipass button", "6dB hipass button"};
    for (int i = 0; i < 3; ++i)
    {
        // Each tuple carries a button, its expected name and its radio group: group 1 for row 4
        // and group 2 for row 6, so choosing a slope in one row leaves the other row's choice
        // alone.
        for (auto [button, name, group] : {std::tuple{panel.getSlopeButtons (4)[(size_t) i], lowNames[i], 1},
                                           std::tuple{panel.getSlopeButtons (6)[(size_t) i], highNames[i], 2}})
        {
            EXPECT_EQ (button->getName(), name);
            EXPECT_EQ (button->getButtonText(), "new button");
            EXPECT_EQ (button->getRadioGroupId(), group);
            // Both images must load, since the chosen button is drawn with its down image and the
            // others with their normal one.
            EXPECT_TRUE (button->getNormalImage().isValid()) << name;
            EXPECT_TRUE (button->getDownImage().isValid()) << name;
        }
    }
}

// The sizes are the design size, twice it and about two thirds of it (725 * 2 / 3 = 483.3). The
// main component stays at (0, 0, 725, 625) in each case, so every coordinate below is a design
// coordinate.
TEST_F (ProductEditorTest, LaysItselfOutAtItsDesignSizeWhateverTheWindow)
{
    for (const auto& windowSize : {juce::Point<int> (725, 625), juce::Point<int> (1450, 1250), juce::Point<int> (483, 416)})
    {
        SCOPED_TRACE (windowSize.toString());
        editor->setSize (windowSize.x, windowSize.y);
        auto& m = main();

        ASSERT_EQ (m.getBounds(), juce::Rectangle<int> (0, 0, 725, 625));
        // Margins of 8: the left area ends at 8 + 235.16 = 243.16, the right starts 8 later at
        // 251.16 and ends at 251.16 + 465.84 = 717, and both end at 64 + 553 = 617, all 8 short of
        // the 725 x 625 edge.
        EXPECT_TRUE (near (m.getLeftArea(), {8.0f, 64.0f, 235.16f, 553.0f}));
        EXPECT_TRUE (near (m.getRightArea(), {251.16f, 64.0f, 465.84f, 553.0f}));
        // The panel's right edge 709 and bottom 609 sit 8 inside the right area's 717 and 617.
        EXPECT_EQ (m.getBandpassPanel().getBounds(), juce::Rectangle<int> (259, 475, 450, 134));

        // The two left strips share the left area; the faders and the width slider the row above
        // the band-pass panel (553 - 150 = 403 high), the faders 60 shorter than it.
        for (auto* strip : {&m.getProminenceSlider(), &m.getLevelTrimSlider()})
        {
            // Each strip starts 8 below the left area's top (64 + 8 = 72) and is 553 - 16 = 537
            // high; the width is (235.16 - 32) / 2 = 101.58, and the tolerance of 1 allows
            // rounding to whole pixels.
            EXPECT_EQ (strip->getY(), 72);
            EXPECT_EQ (strip->getHeight(), 537);
            EXPECT_NEAR (strip->getWidth(), 101.58, 1.0);
        }
        // A strict less-than: the two strips keep a gap and never touch.
        EXPECT_LT (m.getProminenceSlider().getRight(), m.getLevelTrimSlider().getX());

        for (int channel = 0; channel < 3; ++channel)
        {
            EXPECT_EQ (m.getFader (channel).getY(), 72);
            EXPECT_EQ (m.getFader (channel).getHeight(), 343);
            EXPECT_NEAR (m.getFader (channel).getWidth(), 107.28, 1.0);
        }
        // Order left to right, with a gap each time: fader L, C, R, then the width slider.
        EXPECT_LT (m.getFader (0).getRight(), m.getFader (1).getX());
        EXPECT_LT (m.getFader (1).getRight(), m.getFader (2).getX());
        EXPECT_LT (m.getFader (2).getRight(), m.getWidthSlider().getX());

        EXPECT_EQ (m.getWidthSlider().getY(), 72);
        // The width slider has a fixed width of 80 and is 403 - 16 = 387 high.
        EXPECT_EQ (m.getWidthSlider().getWidth(), 80);
        EXPECT_EQ (m.getWidthSlider().getHeight(), 387);

        // The faders share 465.84 - 3 * 16 - (80 + 16) = 321.84, 107.28 each: the centre one spans
        // x 382.44 to 489.72, (382, 72, 107, 343) in whole pixels. The link button sits centred
        // below it, 22 pixels down.
        EXPECT_EQ (m.getFader (1).getBounds(), juce::Rectangle<int> (382, 72, 107, 343));
        // Both centres lie at x 435.5 (382 + 107 / 2 and 420 + 31 / 2), and the top is 72 + 343 +
        // 22 = 437.
        EXPECT_EQ (m.getLinkButton().getBounds(), juce::Rectangle<int> (420, 437, 31, 21));
    }
}

TEST_F (ProductEditorTest, BandpassPanelGivesEverySlopeButtonAndTheTitleTheirPlace)
{
    auto& panel = main().getBandpassPanel();
    // The slider spans the same 434 pixels as the button row below it.
    EXPECT_EQ (panel.getSlider().getBounds(), juce::Rectangle<int> (12, 0, 434, 80));

    // The row is (8, 72, 434, 62): three 32 x 28 buttons with 4-pixel margins at each end,
    // vertically centred, and the title filling the rest at the row's height.
    const int lowX[] = {12, 52, 92}, highX[] = {406, 366, 326};
    // Index 0 is the outermost (18 dB) button: low buttons start at 8 + 4 = 12 and step 40, high
    // ones mirror from 8 + 434 - 4 - 32 = 406; all sit at 72 + (62 - 28) / 2 = 89.
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (panel.getSlopeButtons (4)[i]->getBounds(), juce::Rectangle<int> (lowX[i], 89, 32, 28));
        EXPECT_EQ (panel.getSlopeButtons (6)[i]->getBounds(), juce::Rectangle<int> (highX[i], 89, 32, 28));
    }
    // The title runs from 4 past the third low button (92 + 32 + 4 = 128) to 4 before the third
    // high button (326 - 4 = 322), 194 wide.
    EXPECT_EQ (panel.getTitleLabel().getBounds(), juce::Rectangle<int> (128, 72, 194, 62));
}

TEST_F (ProductEditorTest, ChannelStripPutsLetterFaderAndMuteFromTopToBottom)
{
    auto& strip = main().getFader (0);
    // The expected bounds come from the strip's own size, so this test follows any change to the
    // fader widths in the main layout.
    const auto w = strip.getWidth(), h = strip.getHeight();

    EXPECT_EQ (strip.getChannelLabel().getBounds(), juce::Rectangle<int> (0, 0, w, 32));
    // The fader takes what the 32-high letter and the 24-high mute button leave; with h = 343 that
    // is 287.
    EXPECT_EQ (strip.getFader().getBounds(), juce::Rectangle<int> (0, 32, w, h - 32 - 24));
    // Integer division centres the 40-wide button; an odd remainder puts the extra pixel on the
    // right.
    EXPECT_EQ (strip.getMuteButton().getBounds(), juce::Rectangle<int> ((w - 40) / 2, h - 24, 40, 24));
}

// A strip built alone, without an editor, for parameter 0. At 400 high the labels take 32, 32 and
// 64, leaving 400 - 32 - 64 = 304 for the slider, which starts at 0 and so lies over the max
// label's row.
TEST (VerticalSliderLayout, OnlyTheSliderShrinksAndItCoversTheTopLabel)
{
    QuorvendaAudioProcessor processor;
    component::VerticalSlider strip (processor, QuorvendaParameters::parameterIDs[0]);

    strip.setSize (100, 400);
    EXPECT_EQ (strip.getMaxValueLabel().getBounds(), juce::Rectangle<int> (0, 0, 100, 32));
    EXPECT_EQ (strip.getSlider().getBounds(), juce::Rectangle<int> (0, 0, 100, 304));
    EXPECT_EQ (strip.getMinValueLabel().getBounds(), juce::Rectangle<int> (0, 304, 100, 32));
    EXPECT_EQ (strip.getNameLabel().getBounds(), juce::Rectangle<int> (0, 336, 100, 64));

    // Too low for the labels: the slider keeps no height of its own, only the top label's row.
    strip.setSize (100, 100);
    EXPECT_EQ (strip.getSlider().getBounds(), juce::Rectangle<int> (0, 0, 100, 32));
}

// An ID missing from the parameters: the slider is disabled, the labels stay empty, and the undo
// history is cleared first so nothing from construction is left in it.
TEST (VerticalSliderLayout, AnUnknownParameterGivesAnInertStrip)
{
    QuorvendaAudioProcessor processor;
    processor.undoManager.clearUndoHistory();
    component::VerticalSlider strip (processor, "No Such Parameter");
    strip.setSize (100, 400);

    EXPECT_FALSE (strip.getSlider().isEnabled());
    EXPECT_TRUE (strip.getNameLabel().getText().isEmpty());
    EXPECT_TRUE (strip.getMaxValueLabel().getText().isEmpty());

    // Dragging it changes no parameter.
    tk::vx::quorvenda::test::GestureRecorder recorder (processor);
    // Drags upward in the slider's coordinates, from y 200 to y 20, which on an enabled vertical
    // slider would raise the value.
    tk::vx::quorvenda::test::Mouse::drag (strip.getSlider(), {50.0f, 200.0f}, {50.0f, 20.0f});
    // An empty-braced array is all zeros, so comparing whole arrays proves no write reached any
    // parameter, not only the one the strip names.
    EXPECT_EQ (recorder.writes, decltype (recorder.writes){});
}
