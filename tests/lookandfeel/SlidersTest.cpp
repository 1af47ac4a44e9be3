/*
 * Tests the slider drawing and layout of LookAndFeel_Global on real juce::Slider components. It
 * covers the thumb radius and value box size taken from the slider's size, where the box sits over
 * the thumb, and the zero mark. It also covers the fill between two thumbs, disabled thumbs and
 * thumbs without a gradient, and bar sliders that must match LookAndFeel_V4 pixel for pixel. The
 * fixture installs laf as JUCE's default, so the sliders built here use it without setLookAndFeel.
 * Results are read from single pixels of images made by snapshot or drawInto.
 */
#include "LookAndFeelFixture.h"

#include "ui/Palette.h"
#include "ui/ValueBoxLabel.h"

namespace tk::vx::test
{
namespace
{

// A slider whose text box the look and feel places over the thumb.
std::unique_ptr<juce::Slider> floatingBoxSlider (juce::Slider::SliderStyle style, int width, int height,
                                                 double minimum = 0.0, double maximum = 1.0, double value = 0.0)
{
    // The box is asked for with zero size; the look and feel alone decides its bounds.
    auto slider = std::make_unique<juce::Slider> (style, juce::Slider::TextBoxAbove);
    slider->setTextBoxStyle (juce::Slider::TextBoxAbove, false, 0, 0);
    slider->setRange (minimum, maximum);
    slider->setValue (value);
    slider->setSize (width, height); // laid out once, as an owner's resized does
    return slider;
}
} // namespace

using LookAndFeelSliders = LookAndFeelTest;

TEST_F (LookAndFeelSliders, ThumbAndBoxSizesFollowTheSliderHeight)
{
    struct Case
    {
        int width, height, radius, boxWidth, boxHeight;
    };
    // Radius is 6 below a height of 40, 7 from 40 to 45, and 8 from 46. Box height is 18 up to 45,
    // 19 at 46 and 20 from 48. Box width is 68 unless the slider is narrower: an 80-wide slider
    // gets 48.
    const Case cases[] = {
        { 200, 30, 6, 68, 18 }, { 200, 39, 6, 68, 18 }, { 200, 40, 7, 68, 18 }, { 200, 45, 7, 68, 18 },
        { 200, 46, 8, 68, 19 }, { 200, 48, 8, 68, 20 }, { 80, 300, 8, 48, 20 },  { 100, 300, 8, 68, 20 },
    };

    for (const auto& c : cases)
    {
        auto slider = floatingBoxSlider (juce::Slider::LinearVertical, c.width, c.height);
        EXPECT_EQ (laf->getSliderThumbRadius (*slider), c.radius) << c.width << "x" << c.height;
        const auto box = LookAndFeel_Global::getThumbValueBoxBounds (*laf, *slider, 0.5);
        EXPECT_EQ (box.getWidth(), c.boxWidth) << c.width << "x" << c.height;
        EXPECT_EQ (box.getHeight(), c.boxHeight) << c.width << "x" << c.height;
    }

    // At 20 wide there is no room for a box, and the bounds come back empty.
    auto narrow = floatingBoxSlider (juce::Slider::LinearVertical, 20, 300);
    EXPECT_TRUE (LookAndFeel_Global::getThumbValueBoxBounds (*laf, *narrow, 0.5).isEmpty());
}

TEST_F (LookAndFeelSliders, VerticalBoxSitsCentredAboveTheThumb)
{
    auto slider = floatingBoxSlider (juce::Slider::LinearVertical, 100, 300, 0.0, 1.0, 0.5);

    const auto layout = laf->getSliderLayout (*slider);
    // JUCE's layout indents the travel by the radius (8); room for the box adds 20 + 8 + 6.
    EXPECT_EQ (layout.sliderBounds.getY(), 8 + 34);
    // At the bottom only JUCE's radius indent applies; the room for the box is taken at the top
    // alone.
    EXPECT_EQ (layout.sliderBounds.getBottom(), 300 - 8);

    const auto thumbY = slider->getPositionOfValue (0.5);
    // The x of 16 centres the 68-wide box in 100: (100 - 68) / 2.
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (16, juce::roundToInt (thumbY - 36.0f), 68, 20));

    // The static helper and the layout give the same rectangle, so the drawn box and the label
    // component line up.
    EXPECT_EQ (layout.textBoxBounds, LookAndFeel_Global::getThumbValueBoxBounds (*laf, *slider, 0.5));

    // The text box is the look and feel's value box, placed at the drawn box from the first layout on.
    auto* box = dynamic_cast<ValueBoxLabel*> (slider->getChildComponent (0));
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getBounds(), layout.textBoxBounds);
    EXPECT_EQ (box->getName(), "");
    EXPECT_TRUE (box->getFont().isBold());
    EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);

    const auto image = snapshot (*slider);
    // Three pixels inside the box, on its centre line, the value box background from the palette
    // must show.
    EXPECT_TRUE (colourNear (image.getPixelAt (box->getX() + 3, box->getBounds().getCentreY()), Palette::valueBox));
}

TEST_F (LookAndFeelSliders, HorizontalBoxFlipsToTheLeftNearTheRightEnd)
{
    // At a height of 40 the radius is 7, which the loop below relies on.
    auto slider = floatingBoxSlider (juce::Slider::LinearHorizontal, 200, 40, 0.0, 1.0, 0.3);
    EXPECT_EQ (slider->getChildComponent (0)->getBounds(), laf->getSliderLayout (*slider).textBoxBounds);
    EXPECT_EQ (slider->getChildComponent (0)->getBounds(), LookAndFeel_Global::getThumbValueBoxBounds (*laf, *slider, 0.3));
    const auto radius = laf->getSliderThumbRadius (*slider);
    ASSERT_EQ (radius, 7);

    for (const double value : { 0.0, 0.3, 0.6, 0.61, 0.9, 1.0 })
    {
        const auto p = (int) slider->getPositionOfValue (value);
        const auto box = LookAndFeel_Global::getThumbValueBoxBounds (*laf, *slider, value);
        // The box goes to the right of the thumb unless it would reach the slider's width of 200;
        // then it goes to the thumb's left. The values run from one end of the travel to the
        // other.
        const auto expectedLeft = radius + p + 68 >= 200 ? p - radius - 68 : radius + p;

        EXPECT_EQ (box.getX(), expectedLeft) << value;
        // The bottom of the box sits one radius above y = 20, the centre line of a 40-high slider,
        // so the box is above the thumb.
        EXPECT_EQ (box.getBottom(), 20 - radius) << value;
    }
}

TEST_F (LookAndFeelSliders, ZeroMarkAtZeroOrAtTheEndOfTheTravel)
{
    struct Case
    {
        double minimum, maximum, value;
    };
    // The ranges span zero, lie wholly above it and lie wholly below it, which puts the mark at
    // mid travel, at the bottom and at the top.
    const Case cases[] = { { -10.0, 10.0, 10.0 }, { 5.0, 10.0, 10.0 }, { -10.0, -5.0, -10.0 } };

    for (const auto& c : cases)
    {
        auto slider = floatingBoxSlider (juce::Slider::LinearVertical, 60, 300, c.minimum, c.maximum);
        // With no text box, only the radius and 6 are added at the top of the travel.
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider->setValue (c.value);
        const auto image = snapshot (*slider);

        const auto markY = juce::roundToInt (slider->getPositionOfValue (0.0)) + 1;
        // Travel: JUCE's indent of 8 at both ends, and 14 more at the top (no box: 0 + radius 8 + 6).
        const auto expectedY = c.minimum > 0.0 ? 292 : (c.maximum < 0.0 ? 22 : 157);
        EXPECT_NEAR (markY, expectedY + 1, 1) << c.minimum;
        // The slider's centre is x = 30; the mark is white 6 pixels to the right and already ends
        // before 9.
        EXPECT_TRUE (colourNear (image.getPixelAt (30 + 6, markY), juce::Colours::white, 10)) << c.minimum;
        EXPECT_EQ (image.getPixelAt (30 + 9, markY).getAlpha(), 0) << c.minimum;
    }
}

TEST_F (LookAndFeelSliders, TwoValueRangeFilledBetweenTheThumbs)
{
    // A solid gradient gives the fill one known colour to compare against.
    laf->gradient = solid (green);
    juce::Slider slider (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox);
    slider.setRange (0.0, 1.0);
    slider.setSize (300, 60);
    slider.setMinAndMaxValues (0.2, 0.8, juce::dontSendNotification);

    const auto image = snapshot (slider);
    // Between the thumbs the fill is green; at 0.1, outside the range, only the track colour
    // shows.
    EXPECT_TRUE (colourNear (image.getPixelAt (150, 30), green));
    EXPECT_TRUE (colourNear (image.getPixelAt ((int) slider.getPositionOfValue (0.1), 30), juce::Colour (0xff223039)));

    // Equal thumbs leave nothing between them, so 0.3 keeps the track colour.
    slider.setMinAndMaxValues (0.5, 0.5, juce::dontSendNotification);
    const auto equal = snapshot (slider);
    EXPECT_TRUE (colourNear (equal.getPixelAt ((int) slider.getPositionOfValue (0.3), 30), juce::Colour (0xff223039)));
}

TEST_F (LookAndFeelSliders, DisabledThumbShowsItsFillAtSeventyPercent)
{
    // The slider is disabled through its parent, which JUCE's isEnabled takes into account.
    juce::Component parent;
    juce::Slider slider;
    parent.addAndMakeVisible (slider);
    laf->gradient = solid (green);

    const auto draw = [&]
    {
        return drawInto (20, 20, [&] (juce::Graphics& g) { laf->drawThumbShape (g, slider, { 2.0f, 2.0f }, { 16.0f, 16.0f }); });
    };

    const auto enabled = draw();
    parent.setEnabled (false);
    const auto disabled = draw();

    // Over the opaque white rim disc, 70 % of the fill shows.
    const auto fill = enabled.getPixelAt (10, 10);
    // The fill blended 30 % towards white equals 70 % of it over the white disc.
    EXPECT_TRUE (colourNear (disabled.getPixelAt (10, 10), fill.interpolatedWith (juce::Colours::white, 0.3f), 4));
    // The rim is drawn the same whether enabled or not.
    EXPECT_TRUE (colourNear (disabled.getPixelAt (10, 2), enabled.getPixelAt (10, 2), 2)); // the rim
}

TEST_F (LookAndFeelSliders, WithoutAGradientTheThumbColourIsUsed)
{
    // A fresh laf from the fixture has no gradient set, so this colour is the one used.
    laf->setColour (juce::Slider::thumbColourId, juce::Colour (0xffc01d6c));
    juce::Slider slider;

    const auto image = drawInto (20, 20, [&] (juce::Graphics& g) { laf->drawThumbShape (g, slider, { 2.0f, 2.0f }, { 16.0f, 16.0f }); });
    // Bottom-left is the thumb colour itself (via the darkened stop at 0.25, it can only get darker).
    const auto bottomLeft = image.getPixelAt (6, 14);
    // The colour is given with red far above green, so this pixel must keep that balance.
    EXPECT_GT (bottomLeft.getRed(), bottomLeft.getGreen() + 40);
    // The centre must still carry colour and not fade to white.
    EXPECT_FALSE (colourNear (image.getPixelAt (10, 10), juce::Colours::white, 40));
}

TEST_F (LookAndFeelSliders, BarSlidersLookLikeJucesOwn)
{
    // JUCE's own look and feel is the reference.
    juce::LookAndFeel_V4 juces;

    for (const auto style : { juce::Slider::LinearBar, juce::Slider::LinearBarVertical })
    {
        juce::Slider slider (style, juce::Slider::NoTextBox);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.3);
        slider.setSize (60, 60);

        const auto draw = [&] (juce::LookAndFeel& lookAndFeel)
        {
            return drawInto (60, 60, [&] (juce::Graphics& g) {
                // The slider position is 20, with the travel from 0 to 60.
                lookAndFeel.drawLinearSlider (g, 0, 0, 60, 60, 20.0f, 0.0f, 60.0f, style, slider);
            });
        };
        const auto ours = draw (*laf), theirs = draw (juces);

        // Comparing every one of the 3600 pixels, ASSERT stops at the first difference instead of
        // reporting thousands.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                ASSERT_EQ (ours.getPixelAt (x, y), theirs.getPixelAt (x, y)) << x << "," << y;
    }
}

} // namespace tk::vx::test
