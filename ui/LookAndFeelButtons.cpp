// Buttons, toggles, switches and tick boxes.
#include "ui/LookAndFeel_Global.h"

#include "ui/Palette.h"

namespace tk::vx
{

namespace
{
const juce::Colour switchTrackColour { 0xff2d4757 };

// Names hold ";"-separated tokens. For example, "button a b;A" gives "button a b" and "A": the
// first token selects a drawing, and the rest act as flags.
juce::StringArray nameTokens (const juce::Component& component)
{
    juce::StringArray tokens;
    tokens.addTokens (component.getName(), ";", "");
    return tokens;
}

juce::Colour withAlphaScaled (juce::Colour colour, float factor)
{
    // Clamping at 255 keeps factors above 1 from overflowing the byte. For example, alpha 200
    // scaled by 0.5 gives 100.
    const auto alpha = juce::jmin (255, juce::roundToInt (colour.getAlpha() * factor));
    return colour.withAlpha (static_cast<juce::uint8> (alpha));
}
} // namespace

juce::Path LookAndFeel_Global::getTickShape (float height)
{
    juce::Path tick;
    // The tick lives in a square of side height, from (0.25h, 0.5h) down to (0.5h, 0.75h) and up
    // to (0.75h, 0.25h). Callers rescale it to their own box.
    tick.startNewSubPath (0.25f * height, 0.5f * height);
    tick.lineTo (0.5f * height, 0.75f * height);
    tick.lineTo (0.75f * height, 0.25f * height);
    return tick;
}

void LookAndFeel_Global::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                               const juce::Colour& backgroundColour, bool, bool)
{
    // Menu bar buttons get no background at all, only their text.
    if (isInMainMenuBar (button))
        return;

    const auto bounds = button.getLocalBounds().toFloat();
    const auto on = button.getToggleState();

    // A link button has a white 1.5 px rim with 8 px corners, filled with the accent colour while
    // toggled on.
    if (button.getName() == "link button")
    {
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (bounds, 8.0f);
        g.setColour (on ? Palette::accent : backgroundColour);
        g.fillRoundedRectangle (bounds.reduced (1.5f), 8.0f);
        return;
    }

    // A toggled-on button has no white rim. Its gradient runs from a darkened colour at (0, w) to
    // the plain colour at (w, 0), using the width for both axes.
    if (on)
    {
        const auto w = bounds.getWidth();
        const auto dark = backgroundColour.overlaidWith (Palette::backgroundDark.withAlpha (static_cast<juce::uint8> (0xCC)));
        g.setGradientFill (juce::ColourGradient (dark, 0.0f, w, backgroundColour, w, 0.0f, false));
        g.fillRoundedRectangle (bounds, 4.0f);
        return;
    }

    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (bounds, 4.0f);
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (bounds.reduced (1.5f), 4.0f);
}

void LookAndFeel_Global::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                                         bool isButtonDown)
{
    const auto tokens = nameTokens (button);

    // Only buttons whose first name token is "button a b" get the A | B drawing; all others fall
    // back to the V2 text.
    if (tokens.isEmpty() || tokens[0] != "button a b")
    {
        juce::LookAndFeel_V2::drawButtonText (g, button, isMouseOverButton, isButtonDown);
        return;
    }

    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);

    const auto colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                                   : juce::TextButton::textColourOffId);
    const auto h = button.getHeight();
    // The vertical indent is 30% of the height, capped at 4 px. For example, a 10 px button gets
    // 3.
    const auto yIndent = juce::jmin (4, juce::roundToInt (h * 0.3f));
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // For example, a 14 px font gives a fontHeight of 8 and a left indent of 14. The remaining
    // width is split into three equal columns for "A", "|" and "B".
    const auto leftIndent = juce::roundToInt (fontHeight * 1.8f);
    const auto available = button.getWidth() - leftIndent;

    if (available < 3)
        return;

    const auto column = available / 3;
    const auto enabled = button.isEnabled();
    // A letter is drawn at full alpha only when the button is enabled and its name has that letter
    // as a token; otherwise it is drawn at half alpha. The bar is always drawn at half alpha.
    const auto letterFactor = [&] (const char* letter) { return enabled && tokens.contains (letter) ? 1.0f : 0.5f; };

    const std::array<std::pair<const char*, float>, 3> parts { { { "A", letterFactor ("A") },
                                                                 { "|", 0.5f },
                                                                 { "B", letterFactor ("B") } } };

    for (size_t i = 0; i < parts.size(); ++i)
    {
        g.setColour (withAlphaScaled (colour, parts[i].second));
        g.drawFittedText (parts[i].first, leftIndent + static_cast<int> (i) * column, yIndent, column, h - 2 * yIndent,
                          juce::Justification::centred, 2);
    }
}

void LookAndFeel_Global::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOverButton,
                                           bool isButtonDown)
{
    const auto w = static_cast<float> (button.getWidth());
    const auto h = static_cast<float> (button.getHeight());

    if (button.getName().startsWith ("switch"))
    {
        // The square knob of side min(w, h) sits at the left when off and at the right when on,
        // over the dark track.
        const auto s = juce::jmin (w, h);
        const auto knobX = button.getToggleState() ? w - s : 0.0f;

        g.setColour (switchTrackColour);
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 2.0f);
        g.setGradientFill (makeKnobGradient ({ knobX, s }, { knobX + s, 0.0f }));
        g.fillRoundedRectangle (knobX, 0.0f, s, s, 2.0f);
        return;
    }

    g.setFont (juce::Font (11.0f, juce::Font::plain).boldened());

    if (button.hasKeyboardFocus (true))
    {
        g.setColour (button.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (0.0f, 0.0f, w, h, 1.0f);
    }

    // A 15 px box, 4 px from the left and centred vertically. The label starts at x 25, just past
    // it.
    drawTickBox (g, button, 4.0f, (h - 15.0f) * 0.5f, 15.0f, 15.0f, button.getToggleState(), button.isEnabled(),
                 isMouseOverButton, isButtonDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));

    if (! button.isEnabled())
        g.setOpacity (0.5f);

    g.drawFittedText (button.getButtonText(), 25, 0, button.getWidth() - 27, button.getHeight(),
                      juce::Justification::centredLeft, 10);
}

void LookAndFeel_Global::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                      bool ticked, bool, bool, bool)
{
    const juce::Rectangle<float> box (x, y, w, h);

    // An unticked box is only a white outline. A ticked one gets the knob gradient and a white
    // tick.
    if (! ticked)
    {
        g.setColour (juce::Colours::white);
        g.drawRoundedRectangle (box, 3.0f, 1.5f);
        return;
    }

    g.setGradientFill (makeKnobGradient ({ x, y + h }, { x + w, y }));
    g.fillRoundedRectangle (box, 3.0f);

    const auto tick = getTickShape (h);
    // The inset is h / 3.3 on each side. For example, a 15 px box leaves a 6 px square for the
    // tick.
    const auto target = box.reduced (h / 3.3f);
    juce::AffineTransform placement;

    // Scaling is skipped when either rectangle is empty, and the tick is then stroked with the
    // identity transform.
    if (! tick.getBounds().isEmpty() && ! target.isEmpty())
        placement = tick.getTransformToScaleToFit (target, true);

    g.setColour (juce::Colours::white);
    g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  placement);
}

} // namespace tk::vx
