/*
 * Pixel tests of the look and feel's switch, toggle, A/B, background, tick box, popup menu and tab
 * drawing. Each test renders a component with snapshot, or calls one laf drawing method through
 * drawInto. It then checks sampled pixel colours or alpha values. maxAlpha measures how strongly
 * anything was drawn within a column band, so text can be checked without knowing glyph shapes.
 * Setting laf->gradient to solid green makes fills drawn with it recognisable by colour. Wrapping
 * buttons in a parent component lets a test disable them through that parent.
 */
#include "LookAndFeelFixture.h"

#include "ui/Palette.h"

namespace tk::vx::test
{
namespace
{

// Strongest alpha in a column band: how visible the letter drawn there is.
int maxAlpha (const juce::Image& image, int left, int right)
{
    // The band is clipped to the image: a negative left starts at column 0, and a right past the
    // width stops at the width. An empty band yields 0.
    int result = 0;
    for (int x = juce::jmax (0, left); x < juce::jmin (right, image.getWidth()); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            result = juce::jmax (result, (int) image.getPixelAt (x, y).getAlpha());
    return result;
}
} // namespace

using LookAndFeelButtons = LookAndFeelTest;

TEST_F (LookAndFeelButtons, SwitchKnobSlidesFromLeftToRight)
{
    const juce::Colour track (0xff2d4757);

    // The first pass leaves the gradient unset. The second sets it once, and it then stays on laf
    // for both toggle states.
    for (const bool gradientSet : { false, true })
    {
        if (gradientSet)
            laf->gradient = solid (green);

        juce::ToggleButton button ("switch mute");
        button.setSize (40, 16);

        for (const bool on : { false, true })
        {
            button.setToggleState (on, juce::dontSendNotification);
            const auto image = snapshot (button);
            // On a 40 × 16 button, a 16-wide knob has its centre at x = 8 when off and at x = 32
            // (40 − 8) when on. Row 8 is the vertical middle.
            const auto knobCentre = image.getPixelAt (on ? 32 : 8, 8);
            const auto otherEnd = image.getPixelAt (on ? 8 : 32, 8);

            EXPECT_TRUE (colourNear (otherEnd, track)) << "on " << on;
            EXPECT_FALSE (colourNear (knobCentre, track, 20)) << "on " << on;
            // Columns 16 (off) and 23 (on) lie just outside the 16-wide knob, spanning 0–15 or
            // 24–39, so they must show the track.
            if (gradientSet)
                EXPECT_TRUE (colourNear (knobCentre, green)) << "on " << on;
            // The knob is square, exactly s = 16 wide.
            EXPECT_TRUE (colourNear (image.getPixelAt (on ? 23 : 16, 8), track)) << "on " << on;
        }
    }
}

TEST_F (LookAndFeelButtons, ToggleButtonDrawsTickBoxThenTextHalfStrongWhenDisabled)
{
    laf->gradient = solid (green);
    juce::Component parent;
    juce::ToggleButton button ("Link");
    // The button sits in a parent so that disabling the parent later disables the button too.
    parent.addAndMakeVisible (button);
    button.setSize (100, 25);
    button.setToggleState (true, juce::dontSendNotification);

    // Each call repaints the toggle into a fresh 100 × 25 image, so the enabled and disabled
    // renders can be compared.
    const auto draw = [&] { return drawInto (100, 25, [&] (juce::Graphics& g) { laf->drawToggleButton (g, button, false, false); }); };

    const auto enabled = draw();
    EXPECT_TRUE (colourNear (enabled.getPixelAt (6, 17), green)); // tick box at (4, 5), 15 x 15
    // Nothing may appear left of the box (columns 0–3) or in the gap after it (columns 20–24). The
    // label text from column 25 on must reach an alpha above 200.
    EXPECT_EQ (maxAlpha (enabled, 0, 4), 0);
    EXPECT_EQ (maxAlpha (enabled, 20, 25), 0);
    EXPECT_GT (maxAlpha (enabled, 25, 100), 200);

    // Disabled, the text's strongest alpha must fall into 61–128, roughly half strength.
    parent.setEnabled (false);
    const auto disabled = draw();
    EXPECT_TRUE (colourNear (disabled.getPixelAt (6, 17), green)); // the tick box ignores the enabled flag
    EXPECT_LE (maxAlpha (disabled, 25, 100), 128);
    EXPECT_GT (maxAlpha (disabled, 25, 100), 60);
}

// The suffix after ";" in the name picks the letter drawn at full strength. With no suffix, or
// with the parent disabled, both letters and the bar in between are drawn faint.
TEST_F (LookAndFeelButtons, ABButtonEmphasisesTheActiveSlot)
{
    struct Case
    {
        const char* name;
        bool enabled;
        bool aFull, bFull;
    };
    const Case cases[] = {
        { "button a b;B", true, false, true },
        { "button a b;A", true, true, false },
        { "button a b;B", false, false, false },
        { "button a b", true, false, false },
    };

    for (const auto& c : cases)
    {
        juce::Component parent;
        // The text argument is never checked. Only the three columns derived from the font height
        // are measured.
        juce::TextButton button ("", "ignored");
        button.setName (c.name);
        button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        parent.addAndMakeVisible (button);
        parent.setEnabled (c.enabled);
        button.setSize (120, 30);

        const auto image = drawInto (120, 30, [&] (juce::Graphics& g) { laf->drawButtonText (g, button, false, false); });
        // Font height 14: indent round (round (14 x 0.6) x 1.8) = 14, then three 35-pixel columns.
        const auto a = maxAlpha (image, 14, 49), bar = maxAlpha (image, 49, 84), b = maxAlpha (image, 84, 119);

        // A full letter needs alpha above 200. A faint one must lie in 41–128, so it is drawn but
        // dimmed.
        const auto check = [&] (int alpha, bool full, const char* what)
        {
            if (full)
                EXPECT_GT (alpha, 200) << c.name << " " << what;
            else
            {
                EXPECT_LE (alpha, 128) << c.name << " " << what;
                EXPECT_GT (alpha, 40) << c.name << " " << what;
            }
        };
        check (a, c.aFull, "A");
        check (bar, false, "|");
        check (b, c.bFull, "B");
    }

    // A 16-pixel-wide button, narrower than the A column's 14-pixel indent plus one column, must
    // draw nothing at all.
    juce::TextButton narrow ("button a b;A");
    narrow.setSize (16, 30);
    const auto image = drawInto (16, 30, [&] (juce::Graphics& g) { laf->drawButtonText (g, narrow, false, false); });
    EXPECT_EQ (maxAlpha (image, 0, 16), 0);
}

// The button's name and toggle state pick the background. An on link button fills with the accent
// colour and has a light top rim. Off buttons keep the face colour. An on plain button switches to
// a diagonal gradient.
TEST_F (LookAndFeelButtons, BackgroundsByNameAndToggleState)
{
    const juce::Colour face (0xff102030);
    const auto draw = [&] (const char* name, bool on)
    {
        juce::TextButton button (name);
        button.setSize (60, 30);
        button.setToggleState (on, juce::dontSendNotification);
        return drawInto (60, 30, [&] (juce::Graphics& g) { laf->drawButtonBackground (g, button, face, false, false); });
    };

    const auto linkOn = draw ("link button", true);
    EXPECT_TRUE (colourNear (linkOn.getPixelAt (30, 15), Palette::accent));
    EXPECT_TRUE (colourNear (linkOn.getPixelAt (30, 0), juce::Colours::white, 40));

    const auto linkOff = draw ("link button", false);
    EXPECT_TRUE (colourNear (linkOff.getPixelAt (30, 15), face));

    const auto plainOff = draw ("any", false);
    EXPECT_TRUE (colourNear (plainOff.getPixelAt (30, 15), face));
    EXPECT_TRUE (colourNear (plainOff.getPixelAt (30, 0), juce::Colours::white, 40));

    // Toggled: a diagonal from the darkened face at the bottom-left to the face at the top-right, no rim.
    const auto plainOn = draw ("any", true);
    // The dark end of the gradient is the face overlaid with backgroundDark at alpha 0xCC.
    const auto darkened = face.overlaidWith (Palette::backgroundDark.withAlpha ((juce::uint8) 0xCC));
    // The top-centre pixel lies halfway along the diagonal, so it shows the midpoint of the face
    // and darkened colours.
    EXPECT_TRUE (colourNear (plainOn.getPixelAt (30, 0), face.interpolatedWith (darkened, 0.5f), 12));
    EXPECT_TRUE (colourNear (plainOn.getPixelAt (2, 28), darkened, 12));
    EXPECT_TRUE (colourNear (plainOn.getPixelAt (57, 2), face, 12));
}

// The box is drawn at (2, 2), 15 × 15, inside a 20 × 20 image.
TEST_F (LookAndFeelButtons, TickBoxOutlineOrFilledWithTickEnabledOrNot)
{
    laf->gradient = solid (green);
    juce::ToggleButton button;

    const auto draw = [&] (bool ticked, bool enabled)
    {
        return drawInto (20, 20, [&] (juce::Graphics& g) {
            laf->drawTickBox (g, button, 2.0f, 2.0f, 15.0f, 15.0f, ticked, enabled, false, false);
        });
    };

    const auto empty = draw (false, true);
    // Unticked, the interior stays fully transparent and only the light outline, sampled on the
    // top edge, is drawn.
    EXPECT_EQ (empty.getPixelAt (5, 14).getAlpha(), 0);
    EXPECT_TRUE (colourNear (empty.getPixelAt (9, 2), juce::Colours::white, 70));

    const auto ticked = draw (true, true);
    EXPECT_TRUE (colourNear (ticked.getPixelAt (4, 15), green));
    EXPECT_TRUE (colourNear (ticked.getPixelAt (9, 12), juce::Colours::white, 60)); // the tick's lowest point

    // The enabled flag must change nothing: the disabled render is compared pixel for pixel, and
    // ASSERT_EQ stops at the first mismatch.
    const auto disabled = draw (true, false);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ (disabled.getPixelAt (x, y), ticked.getPixelAt (x, y));
}

TEST_F (LookAndFeelButtons, PopupMenuItemsAndBackground)
{
    // A separator item asks for height 1 and a normal item for 24. The width output is not
    // checked.
    int width = 0, height = 0;
    laf->getIdealPopupMenuItemSize ("", true, 50, width, height);
    EXPECT_EQ (height, 1);
    laf->getIdealPopupMenuItemSize ("Save as...", false, 50, width, height);
    EXPECT_EQ (height, 24);

    const auto background = drawInto (100, 60, [&] (juce::Graphics& g) { laf->drawPopupMenuBackground (g, 100, 60); });
    EXPECT_TRUE (colourNear (background.getPixelAt (0, 30), Palette::popupBorder));
    EXPECT_TRUE (colourNear (background.getPixelAt (50, 30), Palette::popupFill));

    // A highlighted item's fill reaches one pixel beyond its top and bottom, not its sides.
    const auto item = drawInto (100, 50, [&] (juce::Graphics& g) {
        // The item covers rows 10–33. Its highlight must reach rows 9 and 34 but not 8, and column
        // 0 stays clear.
        laf->drawPopupMenuItem (g, { 0, 10, 100, 24 }, false, true, true, false, false, "Item", "", nullptr, nullptr);
    });
    EXPECT_TRUE (colourNear (item.getPixelAt (90, 9), juce::Colours::white));
    EXPECT_TRUE (colourNear (item.getPixelAt (90, 34), juce::Colours::white));
    EXPECT_EQ (item.getPixelAt (90, 8).getAlpha(), 0);
    EXPECT_EQ (item.getPixelAt (0, 20).getAlpha(), 0);

    const auto separator = drawInto (100, 20, [&] (juce::Graphics& g) {
        // The separator line runs along row 10, the middle of the 10-high item at y = 5, from x =
        // 1 to x = 98.
        laf->drawPopupMenuItem (g, { 0, 5, 100, 10 }, true, true, false, false, false, "", "", nullptr, nullptr);
    });
    EXPECT_TRUE (colourNear (separator.getPixelAt (1, 10), Palette::popupBorder, 70));
    EXPECT_TRUE (colourNear (separator.getPixelAt (98, 10), Palette::popupBorder, 70));
}

// With three tabs on a 300-wide bar, each tab asks for 102 pixels at depth 30.
TEST_F (LookAndFeelButtons, TabsShareTheBarsWidthAndDrawNoIcons)
{
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setSize (300, 30);
    bar.addTab ("one", juce::Colours::black, -1);
    bar.addTab ("two", juce::Colours::black, -1);
    bar.addTab ("three", juce::Colours::black, -1);
    ASSERT_NE (bar.getTabButton (0), nullptr);
    EXPECT_EQ (laf->getTabButtonBestWidth (*bar.getTabButton (0), 30), 102);
    EXPECT_EQ (laf->getTabButtonOverlap (30), 1);

    auto& tab = *bar.getTabButton (1);
    const auto plain = snapshot (tab);
    // Extra ";"-separated tokens in a tab's name must not add any drawing; the render stays
    // identical to the plain name's.
    tab.setName ("two;solo;linked");
    const auto tokens = snapshot (tab);
    for (int y = 0; y < plain.getHeight(); ++y)
        for (int x = 0; x < plain.getWidth(); ++x)
            ASSERT_EQ (plain.getPixelAt (x, y), tokens.getPixelAt (x, y));
}

} // namespace tk::vx::test
