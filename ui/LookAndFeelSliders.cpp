// Linear sliders: track, zero mark, range, round thumbs and floating value boxes.
#include "ui/LookAndFeel_Global.h"

#include "ui/Palette.h"
#include "ui/SliderMinMax.h"
#include "ui/ValueBoxLabel.h"

namespace tk::vx
{

namespace
{
// Grows from 0.8 to 1 with the slider's height, so small sliders get smaller thumbs and boxes.
float sizeScale (int sliderHeight)
{
    // The height is halved in integers first. For example, height 40 gives 20 / 24 ≈ 0.83, and 48
    // or more gives 1. Heights under 38 fall below 0.8, where the callers' floors of 18 px and 6
    // px take over.
    return juce::jmin (1.0f, static_cast<float> (sliderHeight / 2) / 24.0f);
}

bool isBarStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
}

juce::Point<float> tipBesideBox (juce::Rectangle<int> box, float thumbPos)
{
    // The tip sits 3 px below the box, on the side facing the thumb. If the box starts right of
    // the thumb, the tip goes 3 px left of its left edge; otherwise it goes 3 px right of its
    // right edge.
    const auto x = static_cast<float> (box.getX()) > thumbPos ? box.getX() - 3 : box.getRight() + 3;
    return { static_cast<float> (x), static_cast<float> (box.getBottom() + 3) };
}
} // namespace

juce::Point<float> LookAndFeel_Global::getValueBoxSize (int sliderWidth, int sliderHeight)
{
    // The width is at most 68 and at most the slider width minus 32. For example, an 80 px slider
    // gives 48. Sliders 32 px wide or less get an empty box, which is never drawn.
    const auto width = juce::jmin (68, sliderWidth - 32);
    const auto height = juce::jmax (18.0f, 20.0f * sizeScale (sliderHeight));
    return { static_cast<float> (width), height };
}

int LookAndFeel_Global::getSliderThumbRadius (juce::Slider& slider)
{
    // For example, height 40 gives 8 × 0.83 ≈ 6.7, rounded to 7.
    return juce::roundToInt (juce::jmax (6.0f, 8.0f * sizeScale (slider.getHeight())));
}

juce::Rectangle<int> LookAndFeel_Global::getThumbValueBoxBounds (juce::LookAndFeel& lookAndFeel, juce::Slider& slider,
                                                                 double value)
{
    return valueBoxAtPosition (lookAndFeel, slider, slider.getPositionOfValue (value));
}

juce::Rectangle<int> LookAndFeel_Global::valueBoxAtPosition (juce::LookAndFeel& lookAndFeel, juce::Slider& slider,
                                                             float p)
{
    const auto w = slider.getWidth();
    const auto h = slider.getHeight();
    const auto size = getValueBoxSize (w, h);
    const auto r = static_cast<float> (lookAndFeel.getSliderThumbRadius (slider));
    float left = 0.0f, top = 0.0f;

    if (slider.isHorizontal())
    {
        // The box sits one radius right of the thumb and its height plus one radius above the
        // centre line. If it would reach the right edge, it flips to the thumb's left. For
        // example, w 200, r 8, box 68 and p 150 give 158 + 68 ≥ 200, so left becomes 74.
        left = r + static_cast<float> (static_cast<int> (p));
        top = static_cast<float> (h / 2) - size.y - r;

        if (left + size.x >= static_cast<float> (w))
            left = static_cast<float> (static_cast<int> (p)) - r - size.x;
    }
    else if (slider.isVertical())
    {
        left = static_cast<float> (w / 2) - size.x / 2.0f;
        // On vertical sliders the box is centred across the slider, with its bottom one radius
        // plus 8 px above the thumb's position.
        top = p - size.y - r - 8.0f;
    }
    else
    {
        // Rotary and other styles get an empty box, which the thumb drawing skips.
        return {};
    }

    return { juce::roundToInt (left), juce::roundToInt (top), juce::roundToInt (size.x), juce::roundToInt (size.y) };
}

namespace
{
// Where the slider will put the thumb for this value once it uses the given travel; the slider's
// own getPositionOfValue still knows only its previous layout while a new one is being made.
float positionInTravel (juce::Slider& slider, juce::Rectangle<int> travel, double value)
{
    // valueToProportionOfLength applies the slider's own mapping, clamped at both ends. An empty
    // or reversed range puts the thumb in the middle. Vertical travel is flipped so the maximum is
    // at the top.
    const auto start = slider.getMinimum();
    const auto end = slider.getMaximum();
    double proportion = 0.5;

    if (end > start)
        proportion = value <= start ? 0.0 : (value >= end ? 1.0 : slider.valueToProportionOfLength (value));

    if (slider.isVertical())
        return static_cast<float> (travel.getY() + (1.0 - proportion) * travel.getHeight());

    return static_cast<float> (travel.getX() + proportion * travel.getWidth());
}
} // namespace

juce::Slider::SliderLayout LookAndFeel_Global::getSliderLayout (juce::Slider& slider)
{
    auto layout = juce::LookAndFeel_V2::getSliderLayout (slider);
    const auto style = slider.getSliderStyle();

    // Sliders with an explicit text box size, and two- or three-value sliders, keep the V2 layout
    // unchanged.
    if (slider.getTextBoxWidth() != 0 || slider.getTextBoxHeight() != 0 || slider.isTwoValue()
        || slider.isThreeValue())
        return layout;

    const auto hasTextBox = slider.getTextBoxPosition() != juce::Slider::NoTextBox;
    // For vertical styles this height also sets the strip reserved at the top. For example, box 18
    // and radius 7 reserve 31 px, never more than the whole slider.
    const auto boxHeight = hasTextBox ? juce::roundToInt (getValueBoxSize (slider.getWidth(), slider.getHeight()).y)
                                      : layout.textBoxBounds.getHeight();

    // Room above the highest thumb position for the box.
    if (style == juce::Slider::LinearVertical || style == juce::Slider::LinearBarVertical)
        layout.sliderBounds.removeFromTop (
            juce::jmin (boxHeight + getSliderThumbRadius (slider) + 6, layout.sliderBounds.getHeight()));

    // The slider places its text box at these bounds, so the editable box lands where the bubble
    // is drawn beside the thumb.
    if (hasTextBox)
        layout.textBoxBounds = valueBoxAtPosition (*this, slider,
                                                   positionInTravel (slider, layout.sliderBounds, slider.getValue()));

    return layout;
}

juce::Label* LookAndFeel_Global::createSliderTextBox (juce::Slider& slider)
{
    // The slider takes ownership of the returned label, as JUCE's createSliderTextBox expects.
    auto* label = new ValueBoxLabel (slider);
    const auto bar = isBarStyle (slider.getSliderStyle());
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);
    const auto background = slider.findColour (juce::Slider::textBoxBackgroundColourId);
    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);

    label->setJustificationType (juce::Justification::centred);
    label->setKeyboardType (juce::TextInputTarget::decimalKeyboard);
    label->setColour (juce::Label::textColourId, textColour);
    // Bar styles get a transparent label and an editor background at about 70% alpha. Other styles
    // get opaque backgrounds.
    label->setColour (juce::Label::backgroundColourId, bar ? juce::Colours::transparentBlack : background);
    label->setColour (juce::Label::outlineColourId, outline);
    label->setColour (juce::TextEditor::textColourId, textColour);
    label->setColour (juce::TextEditor::backgroundColourId,
                      background.withAlpha (static_cast<juce::uint8> (bar ? 0xB3 : 0xFF)));
    label->setColour (juce::TextEditor::outlineColourId, outline);
    label->setColour (juce::TextEditor::highlightColourId, slider.findColour (juce::Slider::textBoxHighlightColourId));
    label->setFont (label->getFont().withStyle (juce::Font::bold));
    return label;
}

//==============================================================================
void LookAndFeel_Global::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           float minSliderPos, float maxSliderPos,
                                           juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Bar styles keep the V4 drawing. All others draw the track and then the thumbs, so the thumbs
    // lie on top.
    if (isBarStyle (style))
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                                slider);
        return;
    }

    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void LookAndFeel_Global::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float,
                                                     float minSliderPos, float maxSliderPos,
                                                     juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto fx = static_cast<float> (x);
    const auto fy = static_cast<float> (y);
    const auto fw = static_cast<float> (width);
    const auto fh = static_cast<float> (height);
    const auto cy = fy + fh * 0.5f;
    const auto cx = fx + fw * 0.5f;

    g.setColour (slider.findColour (juce::Slider::trackColourId));

    // The 5 px track reaches 2.5 px past each end, so its rounded caps stay under the thumb at
    // either extreme.
    if (slider.isHorizontal())
        g.fillRoundedRectangle (fx - 2.5f, cy - 2.5f, fw + 5.0f, 5.0f, 2.0f);
    else
        g.fillRoundedRectangle (cx - 2.5f, fy - 2.5f, 5.0f, fh + 5.0f, 2.0f);

    if (slider.isVertical())
    {
        // Marks 0 (0 dB on the faders), not the default value.
        const auto zeroY = static_cast<float> (juce::roundToInt (slider.getPositionOfValue (0.0))) + 1.5f;
        const auto mx = static_cast<float> (x + width / 2);
        g.setColour (juce::Colours::white);
        g.drawLine (mx - 7.0f, zeroY, mx + 7.0f, zeroY, 1.0f);
    }

    // The span between the thumbs is filled only for the two-value horizontal style with a
    // positive span. The gradient is stretched across the whole track, so each point's colour
    // depends on its position, not on the span.
    if (style == juce::Slider::TwoValueHorizontal && maxSliderPos > minSliderPos)
    {
        juce::ColourGradient fill;

        if (isGradientSet())
        {
            fill = gradient;
            fill.point1.x = fx;
            fill.point2.x = fx + fw;
        }
        else
        {
            const auto thumb = findColour (juce::Slider::thumbColourId);
            // Without a set gradient, the fill runs from the thumb colour to the thumb colour 40%
            // darker.
            fill = juce::ColourGradient (thumb, fx, 0.0f, thumb.darker (0.4f), fx + fw, 0.0f, false);
        }

        g.setGradientFill (fill);
        g.fillRect (minSliderPos, cy - 2.5f, maxSliderPos - minSliderPos, 5.0f);
    }
}

void LookAndFeel_Global::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                float sliderPos, float minSliderPos, float maxSliderPos,
                                                juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The thumb diameter is twice the radius, centred across the slider's height.
    const auto d = static_cast<float> (2 * getSliderThumbRadius (slider));
    const juce::Point<float> thumbSize { d, d };
    const auto thumbY = static_cast<float> (y) + (static_cast<float> (height) - d) * 0.5f;

    // Empty boxes, from rotary or too-narrow sliders, are skipped. The box size is passed as a
    // width/height point.
    const auto drawBox = [&g] (juce::Point<float> topLeft, juce::Rectangle<int> box, juce::Point<float> tip)
    {
        if (! box.isEmpty())
            drawThumbValueBox (g, topLeft, box.getBottomRight().toFloat() - box.getTopLeft().toFloat(), tip);
    };

    if (style == juce::Slider::LinearHorizontal)
    {
        drawThumbShape (g, slider, { sliderPos - d * 0.5f, thumbY }, thumbSize);
        // These are the same layout bounds that place the editable label; the bubble is drawn 2 px
        // lower.
        const auto box = getSliderLayout (slider).textBoxBounds;
        drawBox (box.getTopLeft().toFloat().translated (0.0f, 2.0f), box, tipBesideBox (box, sliderPos));
    }
    else if (style == juce::Slider::LinearVertical)
    {
        drawThumbShape (g, slider, { static_cast<float> (x) + (static_cast<float> (width) - d) * 0.5f, sliderPos - d * 0.5f },
                        thumbSize);
        const auto box = getSliderLayout (slider).textBoxBounds;
        drawBox (box.getTopLeft().toFloat().translated (0.0f, 2.0f), box,
                 { static_cast<float> (x + width / 2), static_cast<float> (box.getBottom() + 3) });
    }
    else if (style == juce::Slider::TwoValueHorizontal)
    {
        drawThumbShape (g, slider, { minSliderPos - d * 0.5f, thumbY }, thumbSize);
        drawThumbShape (g, slider, { maxSliderPos - d * 0.5f, thumbY }, thumbSize);

        const auto minBox = getThumbValueBoxBounds (*this, slider, slider.getMinValue());
        auto minTip = tipBesideBox (minBox, minSliderPos);
        auto minTopLeft = minBox.getTopLeft().toFloat();

        if (dynamic_cast<SliderMinMax*> (&slider) != nullptr)
        {
            // The minimum's box goes below the slider, so the two boxes never overlap.
            minTopLeft.y += static_cast<float> (minBox.getHeight()) + d + 3.0f;
            minTip.y = minTopLeft.y - 3.0f;
        }

        drawBox (minTopLeft, minBox, minTip);

        const auto maxBox = getThumbValueBoxBounds (*this, slider, slider.getMaxValue());
        drawBox (maxBox.getTopLeft().toFloat().translated (0.0f, 2.0f), maxBox, tipBesideBox (maxBox, maxSliderPos));
    }
    else
    {
        juce::LookAndFeel_V2::drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                     style, slider);
    }
}

void LookAndFeel_Global::drawThumbShape (juce::Graphics& g, juce::Slider& slider, juce::Point<float> topLeft,
                                         juce::Point<float> size)
{
    const juce::Rectangle<float> thumb (topLeft.x, topLeft.y, size.x, size.y);
    auto fill = makeKnobGradient (thumb.getBottomLeft(), thumb.getTopRight());

    // Extra stops darken the first colour at 25% and repeat the end colour at 70%, so the last 30%
    // of the thumb is flat.
    fill.addColour (0.25, fill.getColour (0).darker (0.4f));
    fill.addColour (static_cast<double> (0.7f), fill.getColourAtPosition (1.0));

    // When the slider is disabled, every stop keeps 70% of its alpha, so the whole thumb fades
    // evenly.
    if (! slider.isEnabled())
        for (int i = 0; i < fill.getNumColours(); ++i)
        {
            const auto colour = fill.getColour (i);
            const auto alpha = juce::jmin (255, juce::roundToInt (colour.getAlpha() * 0.7f));
            fill.setColour (i, colour.withAlpha (static_cast<juce::uint8> (alpha)));
        }

    // A white disc under the gradient disc, inset by 1.5 px, leaves a white rim.
    g.setColour (juce::Colours::white);
    g.fillEllipse (thumb);
    g.setGradientFill (fill);
    g.fillEllipse (thumb.reduced (1.5f));
}

void LookAndFeel_Global::drawThumbValueBox (juce::Graphics& g, juce::Point<float> topLeft, juce::Point<float> size,
                                            juce::Point<float> arrowTip)
{
    const juce::Rectangle<float> body (topLeft.x, topLeft.y, size.x, size.y);

    juce::Path bubble;
    // The body has 3 px corners and an arrow 3 px wide at its base toward arrowTip, kept within 3
    // px around the body.
    bubble.addBubble (body, body.expanded (3.0f), arrowTip, 3.0f, 3.0f);

    // A faint black copy is drawn first, and the box colour is drawn 1.5 px higher, so the shadow
    // shows along the bottom.
    g.setColour (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x26)));
    g.fillPath (bubble);

    bubble.applyTransform (juce::AffineTransform::translation (0.0f, -1.5f));
    g.setColour (Palette::valueBox);
    g.fillPath (bubble);
}

} // namespace tk::vx
