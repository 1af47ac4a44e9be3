/*
 * Draws a vertical fader that is also a level meter. paint converts the loudness and peak levels
 * to dB and maps them, and the fader value, through SliderdB's range to proportions of the track.
 * It then draws a fixed scale, the bar background, a gradient fill, a peak marker, stripes over
 * the fill, a translucent thumb and a rounded patch behind the value box. The levels are public
 * fields that are read only when painting.
 */
#include "ui/VUSliderdB.h"

#include "ui/Palette.h"

#include <cmath>

namespace tk::vx
{
namespace
{
constexpr float floorDb = -100.0f;

bool hasMuteToken (const juce::String& name)
{
    // The token match is case-sensitive: "main;mute" draws greys, while "main;Mute" and
    // "main;muted" do not.
    return juce::StringArray::fromTokens (name, ";", {}).contains ("mute", false);
}

juce::Colour toPerceivedGrey (juce::Colour colour)
{
    const auto r = colour.getFloatRed(), g = colour.getFloatGreen(), b = colour.getFloatBlue();
    // A weighted brightness whose weights sum to 1, so white gives 1 and black gives 0.
    const auto brightness = std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
    // Clamped to 0..255; with the 255.996 factor, a brightness of 1 gives 255.
    const auto level = brightness <= 0.0f ? 0 : brightness >= 1.0f ? 255 : static_cast<int> (brightness * 255.996f);
    return juce::Colour::greyLevel (static_cast<float> (level) / 255.0f).withAlpha (static_cast<juce::uint8> (255));
}
} // namespace

VUSliderdB::VUSliderdB (const juce::String& componentName, const juce::NormalisableRange<float>& r)
    : SliderdB (componentName, r),
      meterGradient (Palette::gradient[2], 0.0f, 0.0f, Palette::gradient[3], 0.0f, 1.0f, false)
{
    setSize (600, 400);
    setSliderStyle (juce::Slider::LinearVertical);
    setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 28);
}

VUSliderdB::~VUSliderdB() = default;

float VUSliderdB::levelToDecibels (float level) noexcept
{
    // A NaN or infinite meter value must not read as a full bar.
    if (! std::isfinite (level) || level <= 0.0f)
        return floorDb;

    // For example, 0.5 gives about -6.02 dB, and 1e-6 gives -120, which is floored to -100.
    return juce::jmax (floorDb, 20.0f * std::log10 (level));
}

void VUSliderdB::paint (juce::Graphics& g)
{
    const auto layout = getLookAndFeel().getSliderLayout (*this);
    const auto area = layout.sliderBounds.toFloat();
    const auto sx = area.getX(), sy = area.getY(), sw = area.getWidth(), sh = area.getHeight();

    // Mapped through SliderdB's own range, so the meter and the fader share one scale.
    const auto loudnessProportion = static_cast<float> (valueToProportionOfLength (levelToDecibels (loudnessLevel)));
    const auto peakProportion = static_cast<float> (valueToProportionOfLength (levelToDecibels (peakLevel)));

    // Scale, counted from the component's top edge.
    g.setFont (juce::Font (12.0f));
    g.setColour (juce::Colours::lightgrey);
    // The nine marks use eight equal steps of the track height; each label's top sits at i times
    // the step, counted from the component's top.
    const auto step = sh * 0.125f;
    static constexpr int marks[] = { 12, 6, 0, -3, -6, -12, -24, -48, -100 };

    for (int i = 0; i < 9; ++i)
    {
        const auto mark = marks[i];
        const auto text = mark == -100 ? juce::String ("-inf") : (mark > 0 ? "+" : "") + juce::String (mark);
        g.drawText (text, getWidth() / 2 + 8, static_cast<int> (static_cast<float> (i) * step), 100,
                    static_cast<int> (step), juce::Justification::topLeft, false);
    }

    // The bar sits 14 pixels left of the slider area's centre.
    const auto barWidth = 0.051f * sh;
    // The bar's width follows the track height: a 400-pixel track gives a 20.4-pixel bar.
    const auto x0 = (sw - barWidth) * 0.5f + sx - 14.0f;

    g.setColour (juce::Colour (0xff454749));
    g.fillRoundedRectangle (x0, sy, barWidth, sh, 4.0f);

    auto colours = meterGradient;
    // The gradient runs from the bar's bottom to its top, so its first colour sits at low levels.
    colours.point1.y = sy + sh;
    colours.point2.y = sy;

    if (hasMuteToken (getName()))
        for (int i = 0; i < colours.getNumColours(); ++i)
            colours.setColour (i, toPerceivedGrey (colours.getColour (i)));

    g.setGradientFill (colours);
    const auto loudnessTop = sy + (1.0f - loudnessProportion) * sh;

    if (loudnessProportion > 0.0f)
    {
        juce::Path fill;
        // Only the bottom corners are rounded, so the fill's top edge stays flat at the level.
        fill.addRoundedRectangle (x0, loudnessTop, barWidth, loudnessProportion * sh, 4.0f, 4.0f,
                                  false, false, true, true);
        g.fillPath (fill);
    }

    if (peakProportion > 0.0f)
    {
        juce::Path marker;
        // A 4-pixel band centred on the peak level, filled with the same gradient as the bar.
        marker.addRectangle (x0, sy + (1.0f - peakProportion) * sh - 2.0f, barWidth, 4.0f);
        g.fillPath (marker);
    }

    if (loudnessProportion > 0.0f)
    {
        g.setColour (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x4c)));

        // Dark 1.2-pixel stripes every 4 pixels, drawn upward from y equal to the track height and
        // stopping below the fill's top.
        for (auto y = sh; y - 1.2f > loudnessTop; y -= 4.0f)
            g.drawLine (x0, y, x0 + barWidth, y, 1.2f);
    }

    // A value that is no number has no place on the scale: no thumb rather than one at NaN.
    const auto thumbProportion = static_cast<float> (valueToProportionOfLength (getValue()));

    if (std::isfinite (thumbProportion))
    {
        g.setColour (juce::Colours::white.withAlpha (static_cast<juce::uint8> (0x7f)));
        // The thumb marker is 7 pixels tall, sits 4 pixels below its proportion's height, and
        // reaches 2 pixels past the bar on each side.
        g.fillRect (x0 - 2.0f, (1.0f - thumbProportion) * sh + 4.0f, barWidth + 4.0f, 7.0f);
    }

    g.setColour (Palette::backgroundDark);
    // The value box's text component is a child, so it draws over this patch.
    g.fillRoundedRectangle (layout.textBoxBounds.toFloat(), 8.0f);
}

void VUSliderdB::resized()
{
    juce::Slider::resized();
}
} // namespace tk::vx
