/*
 * Renders VUSliderdB into images and tests pixels to check the meter fill for loudnessLevel, the
 * peak marker for peakLevel, the thumb marker for the value, the grey mute state and the scale
 * marks under LookAndFeel_Global. The fixture takes the slider area from the look and feel's
 * layout and works out the bar's width and left edge from it. barAt then samples the bar's middle
 * column at a chosen height. levelToDecibels is tested on its own, and a counting renderer checks
 * that a NaN value fills no rectangle at non-finite coordinates.
 */
#include <gtest/gtest.h>

#include "core/RangedB.h"
#include "ui/LookAndFeel_Global.h"
#include "ui/Palette.h"
#include "ui/VUSliderdB.h"

#include <cmath>
#include <limits>

namespace tk::vx
{
namespace
{
struct VUSliderdBTest : ::testing::Test
{
    VUSliderdBTest()
    {
        // Value starts at the -100 floor, so the thumb begins at the bottom.
        fader.setRange (-100.0, 12.0, 0.1);
        fader.setValue (-100.0, juce::dontSendNotification);
        fader.setSize (120, 400);
        // The layout comes from the fader's own look and feel, so `area` matches where it paints.
        layout = fader.getLookAndFeel().getSliderLayout (fader);
        area = layout.sliderBounds.toFloat();
        barWidth = 0.051f * area.getHeight();
        // The bar geometry is derived from the area. If the painted bar differs, barAt samples
        // outside it.
        barLeft = (area.getWidth() - barWidth) * 0.5f + area.getX() - 14.0f;
    }

    juce::Image render()
    {
        return fader.createComponentSnapshot (fader.getLocalBounds(), true, 1.0f);
    }

    /** Pixel in the bar's middle column at a proportion of the slider area (0 = bottom), picked
        half-way between two segment lines. */
    juce::Colour barAt (const juce::Image& image, float proportion) const
    {
        auto y = area.getY() + (1.0f - proportion) * area.getHeight();
        // Distance above the nearest segment line. For example, if height - y is 41, fromLine is 1
        // and y moves up by 1, to 42: midway between the lines at 40 and 44.
        const auto fromLine = std::fmod (area.getHeight() - y, 4.0f);
        y += fromLine - 2.0f; // between the lines drawn every 4 pixels up from the area's height
        return image.getPixelAt (juce::roundToInt (barLeft + barWidth * 0.5f), (int) y);
    }

    static bool isMeterColour (juce::Colour c)
    {
        // Between gradient entries 2 (0xffa92096) and 3 (0xffff196b), darkened at most by a line.
        return c.getRed() > 0x90 && c.getGreen() < 0x40 && c.getBlue() > 0x50;
    }

    static bool isBarBackground (juce::Colour c)
    {
        // Each channel is within 2 of the unfilled bar's colour.
        return std::abs (c.getRed() - 0x45) <= 2 && std::abs (c.getGreen() - 0x47) <= 2 && std::abs (c.getBlue() - 0x49) <= 2;
    }

    VUSliderdB fader { "VU fader 1", RangedB().createNormalisableRange() };
    juce::Slider::SliderLayout layout;
    juce::Rectangle<float> area;
    float barWidth = 0.0f, barLeft = 0.0f;
};

TEST_F (VUSliderdBTest, LevelsReadAsDecibelsWithNonFiniteOnesAsTheFloor)
{
    // 1 is 0 dB and 0.5 is 20·log10(0.5) ≈ -6.02 dB. Zero, negative, tiny, NaN and infinite levels
    // all give the -100 floor.
    const std::pair<float, float> cases[] = {
        { 1.0f, 0.0f },
        { 0.5f, -6.0206f },
        { 0.0f, -100.0f },
        { -1.0f, -100.0f },
        { 1.0e-9f, -100.0f },
        { std::numeric_limits<float>::quiet_NaN(), -100.0f },
        { std::numeric_limits<float>::infinity(), -100.0f },
        { -std::numeric_limits<float>::infinity(), -100.0f },
    };

    for (const auto& [level, decibels] : cases)
        EXPECT_NEAR (VUSliderdB::levelToDecibels (level), decibels, 1.0e-3) << level;
}

TEST_F (VUSliderdBTest, LoudnessFillsTheBarUpToItsLevel)
{
    fader.loudnessLevel = 1.0f; // 0 dB: three quarters of the bar
    auto image = render();

    // 0.1 and 0.7 lie below the three-quarter mark of 0 dB and are filled. 0.8 lies above it and
    // is not.
    EXPECT_TRUE (isMeterColour (barAt (image, 0.1f))) << barAt (image, 0.1f).toDisplayString (true);
    EXPECT_TRUE (isMeterColour (barAt (image, 0.7f))) << barAt (image, 0.7f).toDisplayString (true);
    EXPECT_TRUE (isBarBackground (barAt (image, 0.8f))) << barAt (image, 0.8f).toDisplayString (true);
    // Brighter red towards the top: the gradient runs from the bottom up.
    EXPECT_GT (barAt (image, 0.7f).getRed(), barAt (image, 0.1f).getRed());

    fader.loudnessLevel = 4.0f; // above +12 dB: the whole bar
    image = render();
    EXPECT_TRUE (isMeterColour (barAt (image, 0.97f)));
}

TEST_F (VUSliderdBTest, SilentAndNonFiniteLevelsDrawNoFillAndNoMarker)
{
    // Zero, negative and non-finite levels for both loudness and peak.
    const float levels[] = { 0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() };

    for (auto level : levels)
    {
        fader.loudnessLevel = level;
        fader.peakLevel = level;
        const auto image = render();

        for (auto proportion : { 0.05f, 0.3f, 0.5f, 0.75f, 0.95f })
            EXPECT_TRUE (isBarBackground (barAt (image, proportion))) << level << " at " << proportion;
    }
}

TEST_F (VUSliderdBTest, PeakMarkerSitsAtTheHeldPeak)
{
    fader.peakLevel = 0.5f; // -6.02 dB snaps to -6.0: the middle of the bar
    const auto image = render();
    const auto x = juce::roundToInt (barLeft + barWidth * 0.5f);
    const auto middle = area.getCentreY();

    // The marker covers the middle row and the row above it, but not rows 4 px away.
    EXPECT_TRUE (isMeterColour (image.getPixelAt (x, (int) middle)));
    EXPECT_TRUE (isMeterColour (image.getPixelAt (x, (int) middle - 1)));
    EXPECT_TRUE (isBarBackground (image.getPixelAt (x, (int) middle - 4)));
    EXPECT_TRUE (isBarBackground (image.getPixelAt (x, (int) middle + 4)));
}

TEST_F (VUSliderdBTest, ThumbMarkerFollowsTheValue)
{
    const auto x = juce::roundToInt (barLeft - 1.0f); // just left of the bar, inside the marker
    // Expected marker tops: at the bottom for -100, near the top for +12, and a quarter of the way
    // down for 0 dB, all offset by 4 px.
    const std::pair<double, float> cases[] = { { -100.0, area.getHeight() + 4.0f }, { 12.0, 4.0f }, { 0.0, 0.25f * area.getHeight() + 4.0f } };

    for (const auto& [value, top] : cases)
    {
        fader.setValue (value, juce::dontSendNotification);
        const auto image = render();
        // 3.5 px below the top lies inside the marker, which is a near-white at about half alpha.
        // 3 px above it is fully transparent.
        const auto inside = image.getPixelAt (x, juce::roundToInt (top + 3.5f));
        const auto above = image.getPixelAt (x, juce::roundToInt (top - 3.0f));

        EXPECT_NEAR (inside.getAlpha(), 0x7f, 2) << value;
        EXPECT_GT (inside.getRed(), 0xf0) << value;
        EXPECT_EQ (above.getAlpha(), 0) << value;
    }
}

/** A software renderer that also counts the rectangles it is asked to fill at coordinates that
    are no numbers (which it would quietly drop). */
struct NonFiniteRectCounter : juce::LowLevelGraphicsSoftwareRenderer
{
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    void fillRect (const juce::Rectangle<float>& r) override
    {
        if (!(std::isfinite (r.getX()) && std::isfinite (r.getY()) && std::isfinite (r.getWidth()) && std::isfinite (r.getHeight())))
            ++count;

        // Still draws, so only the count is added to normal rendering.
        juce::LowLevelGraphicsSoftwareRenderer::fillRect (r);
    }

    using juce::LowLevelGraphicsSoftwareRenderer::fillRect;
    int count = 0;
};

TEST_F (VUSliderdBTest, AValueThatIsNoNumberDrawsNoThumb)
{
    fader.setValue (std::numeric_limits<double>::quiet_NaN(), juce::dontSendNotification);
    juce::Image image (juce::Image::ARGB, fader.getWidth(), fader.getHeight(), true);
    NonFiniteRectCounter context (image);
    juce::Graphics g (context);

    // Paints through the counting context instead of a snapshot, so every fillRect call is seen.
    fader.paintEntireComponent (g, true);

    EXPECT_EQ (context.count, 0);
}

TEST_F (VUSliderdBTest, AMuteTokenInTheNameGreysTheMeter)
{
    // Only an exact, case-sensitive "mute" token between ';' separators greys the meter. "Mute",
    // "muted" and a space-separated "mute" do not.
    const std::pair<const char*, bool> cases[] = {
        { "VU fader 1;mute", true }, { "mute", true },  { "a;mute;b", true },
        { "VU fader 1;Mute", false }, { "VU fader 1;muted", false }, { "VU fader mute", false },
    };

    fader.loudnessLevel = 1.0f;

    for (const auto& [name, grey] : cases)
    {
        fader.setName (name);
        const auto c = barAt (render(), 0.5f);
        // Grey means equal red, green and blue.
        const auto isGrey = c.getRed() == c.getGreen() && c.getGreen() == c.getBlue();
        EXPECT_EQ (isGrey, grey) << name << " " << c.toDisplayString (true);
        EXPECT_FALSE (isBarBackground (c)) << name; // filled
    }
}
TEST_F (VUSliderdBTest, ScaleMarksStandRightOfTheCentreWithTheSharedLook)
{
    LookAndFeel_Global lookAndFeel;
    fader.setLookAndFeel (&lookAndFeel);
    fader.loudnessLevel = 1.0f;
    const auto image = render();
    // Detached before `lookAndFeel` is destroyed at the end of the scope, so the fader never
    // points at a dead look and feel.
    fader.setLookAndFeel (nullptr);

    // Nine marks at eighths of the area height, from the top down to the full height.
    const auto step = area.getHeight() * 0.125f;
    // Each mark is searched in a 30×12 box starting 8 px right of the centre.
    const auto left = fader.getWidth() / 2 + 8;

    for (int mark = 0; mark < 9; ++mark)
    {
        const auto top = (int) ((float) mark * step);
        auto textPixels = 0;

        for (int y = top; y < top + 12 && y < image.getHeight(); ++y)
            for (int x = left; x < left + 30 && x < image.getWidth(); ++x)
                if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 0x80 && c.getRed() == c.getBlue())
                    ++textPixels;

        EXPECT_GT (textPixels, 3) << "mark " << mark;
    }

    // The bar is unchanged by the look and feel.
    EXPECT_TRUE (isMeterColour (barAt (image, 0.5f)));
    EXPECT_TRUE (isBarBackground (barAt (image, 0.9f)));
}
} // namespace
} // namespace tk::vx
