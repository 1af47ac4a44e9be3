// The editor drawn headlessly at its base size and at the largest window size: chosen pixels of
// the panels, the link connectors' dots, the slope buttons and the meter fills.
//
// With QUORVENDA_EDITOR_PICTURE set to a file name, the picture at base size is also written
// there as PNG (the README's picture: docs/editor.png).
#include "ProductEditorFixture.h"

#include "ui/Palette.h"

#include <cstdlib>

using namespace tk::vx;
using namespace tk::vx::quorvenda;
using tk::vx::quorvenda::test::FixedMeter;
using tk::vx::quorvenda::test::ProductEditorTest;

namespace
{
::testing::AssertionResult isColour (juce::Colour actual, juce::Colour expected, int tolerance = 6)
{
    const auto off = [] (juce::uint8 a, juce::uint8 b)
    { return std::abs ((int) a - (int) b); };
    if (off (actual.getRed(), expected.getRed()) <= tolerance && off (actual.getGreen(), expected.getGreen()) <= tolerance && off (actual.getBlue(), expected.getBlue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (false) << " is not " << expected.toDisplayString (false);
}

class PictureTest : public ProductEditorTest
{
protected:
    void SetUp() override
    {
        ProductEditorTest::SetUp();

        // Loudness of -6 dB and a peak of 0 dB on the left, silence in the centre, a level that
        // is no number on the right.
        const float loudness[] = {0.5f, 0.0f, std::numeric_limits<float>::quiet_NaN()};
        const float peaks[] = {1.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()};
        for (size_t i = 0; i < 3; ++i)
        {
            auto meter = std::make_unique<FixedMeter>(), peak = std::make_unique<FixedMeter>();
            meter->hold (loudness[i]);
            peak->hold (peaks[i]);
            processor.ebuMeters[i] = std::move (meter);
            processor.peakMeters[i] = std::move (peak);
        }
        main().updateMeters();
    }

    /** The editor's picture with the window at the given scale of the design size. */
    juce::Image pictureAtScale (int scale)
    {
        editor->setSize (725 * scale, 625 * scale);
        return editor->createComponentSnapshot (editor->getLocalBounds());
    }

    /** A point of a child, in the main component's design coordinates. */
    juce::Point<float> inMain (juce::Component& child, juce::Point<float> p) { return main().getLocalPoint (&child, p); }

    /** The meter bar's centre line and its top and height, in the fader's coordinates. */
    struct Bar
    {
        float centreX, top, height;
    };

    Bar meterBar (VUSliderdB& fader)
    {
        const auto area = fader.getLookAndFeel().getSliderLayout (fader).sliderBounds.toFloat();
        const auto width = 0.051f * area.getHeight();
        return {(area.getWidth() - width) * 0.5f + area.getX() - 14.0f + width / 2.0f, area.getY(), area.getHeight()};
    }
};
} // namespace

TEST_F (PictureTest, ShowsPanelsConnectorsSlopeButtonsAndMeters)
{
    if (const auto* target = std::getenv ("QUORVENDA_EDITOR_PICTURE"))
    {
        const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (target));
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (pictureAtScale (1), stream));
    }

    for (const int scale : {1, 2})
    {
        SCOPED_TRACE ("scale " + std::to_string (scale));
        const auto picture = pictureAtScale (scale);
        ASSERT_EQ (picture.getWidth(), 725 * scale);
        auto at = [&] (juce::Point<float> p)
        { return picture.getPixelAt ((int) (p.x * (float) scale), (int) (p.y * (float) scale)); };

        // Background beside the content, and the two areas darkened over it.
        EXPECT_TRUE (isColour (at ({2.0f, 300.0f}), Palette::background));
        const auto darkened = Palette::background.interpolatedWith (juce::Colours::black, 0x4C / 255.0f);
        EXPECT_TRUE (isColour (at ({10.0f, 600.0f}), darkened));
        EXPECT_TRUE (isColour (at ({255.0f, 600.0f}), darkened));

        // The dots at the ends of the link connectors, 12 pixels below the side faders.
        for (const int channel : {0, 2})
        {
            const auto fader = main().getFader (channel).getBounds().toFloat();
            EXPECT_TRUE (isColour (at ({fader.getCentreX(), fader.getBottom() + 12.0f}), juce::Colours::white, 40)) << channel;
        }

        // Slope buttons: the one chosen (-12 dB/oct by default) shows its filled image.
        auto& panel = main().getBandpassPanel();
        for (const int row : {4, 6})
        {
            const auto buttons = panel.getSlopeButtons (row);
            const auto chosen = at (inMain (*buttons[1], buttons[1]->getLocalBounds().toFloat().getCentre() + juce::Point<float> (0.0f, 10.0f)));
            const auto panelColour = at (inMain (panel, {6.0f, 130.0f}));
            EXPECT_FALSE (isColour (chosen, panelColour, 20)) << "row " << row;
        }

        // Meters: the left one filled to -6 dB (half the bar), the others empty.
        for (const int channel : {0, 1, 2})
        {
            SCOPED_TRACE ("fader " + std::to_string (channel));
            auto& fader = main().getFader (channel).getFader();
            const auto bar = meterBar (fader);
            const auto low = at (inMain (fader, {bar.centreX, bar.top + bar.height * 0.8f}));
            const auto high = at (inMain (fader, {bar.centreX, bar.top + bar.height * 0.4f}));

            EXPECT_TRUE (isColour (high, juce::Colour (0xff454749), 10));
            if (channel == 0)
                EXPECT_GT (low.getRed(), 100) << low.toDisplayString (false);
            else
                EXPECT_TRUE (isColour (low, juce::Colour (0xff454749), 10));
        }
    }
}
