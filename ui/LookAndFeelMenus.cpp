// Popup menus, tabs, the corner resizer and call-out boxes.
#include "ui/LookAndFeel_Global.h"

#include "ui/Palette.h"

#include <BinaryData.h>

namespace tk::vx
{

namespace
{
const juce::Colour backTabFaceColour { 0xff1b303f };

void drawTabIcon (juce::Graphics& g, const char* resourceName, juce::Rectangle<float> area)
{
    // The image fills a square at the left of area, with side equal to the area's height. A
    // missing resource or an undecodable image draws nothing.
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);

    if (data == nullptr || size <= 0)
        return;

    const auto image = juce::ImageCache::getFromMemory (data, size);

    if (image.isValid())
        g.drawImage (image, area.removeFromLeft (area.getHeight()), juce::RectanglePlacement::centred);
}
} // namespace

void LookAndFeel_Global::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    // The border colour shows as a 1.5 px rim around the fill.
    g.setColour (Palette::popupBorder);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 1.0f);
    g.setColour (Palette::popupFill);
    g.fillRoundedRectangle (1.5f, 1.5f, w - 3.0f, h - 3.0f, 1.0f);
}

void LookAndFeel_Global::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                            const juce::String& text, const juce::String& shortcutKeyText,
                                            const juce::Drawable* icon, const juce::Colour* textColour)
{
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();

    if (isSeparator)
    {
        // A separator is a single line across the row's full width at its vertical middle.
        const auto lineY = static_cast<float> (y + h / 2);
        g.setColour (Palette::popupBorder);
        g.drawLine (static_cast<float> (x), lineY, static_cast<float> (x + w), lineY, 1.5f);
        return;
    }

    const auto textCol = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);

    // Only active rows get the highlight. It extends 1 px above and below the row and sits 1 px in
    // from each side, and jmax keeps its size from going negative. Inactive rows draw at half
    // alpha.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (x + 1, y - 1, juce::jmax (w - 2, 0), juce::jmax (h + 2, 0));
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textCol.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    auto r = area.reduced (1);
    // The side margin is w / 20, capped at 5. For example, an 80 px row gets 4 and a 200 px row
    // gets 5.
    r = r.reduced (juce::jmin (5, w / 20), 0);

    auto font = getPopupMenuFont();
    // The font is shrunk to at most the inner row height / 1.3. For example, a 24 px item reduced
    // to 22 allows about 16.9 px.
    const auto maxFontHeight = static_cast<float> (r.getHeight()) / 1.3f;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    g.setFont (font);

    // This left column is reserved even with no icon or tick, so all texts line up. An icon adds a
    // further gap of half that width.
    auto iconArea = r.removeFromLeft (juce::roundToInt (maxFontHeight));

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea.toFloat(),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        r.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));
    }
    else if (isTicked)
    {
        // A unit-size tick is scaled into the middle half of the icon column and stroked in the
        // current text or highlight colour.
        const auto tick = getTickShape (1.0f);
        const auto tickArea = iconArea.reduced (iconArea.getWidth() / 4, 0).toFloat();
        juce::AffineTransform placement;

        if (! tick.getBounds().isEmpty() && ! tickArea.isEmpty())
            placement = tick.getTransformToScaleToFit (tickArea, true);

        g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                      placement);
    }

    if (hasSubMenu)
    {
        // The submenu arrow is a chevron 60% of the font's ascent high. Its width is taken off the
        // right of the text area.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto arrowX = static_cast<float> (r.removeFromRight (static_cast<int> (arrowH)).getX());
        const auto centreY = static_cast<float> (r.getCentreY());

        juce::Path arrow;
        arrow.startNewSubPath (arrowX, centreY - arrowH * 0.5f);
        arrow.lineTo (arrowX + 0.6f * arrowH, centreY);
        arrow.lineTo (arrowX, centreY + arrowH * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    // The label and the shortcut share the same rectangle. The shortcut is right-aligned at 75%
    // height and 95% horizontal scale, and can draw over a long label.
    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void LookAndFeel_Global::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                    int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    juce::LookAndFeel_V4::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth,
                                                     idealHeight);
    // Only the width comes from V4. Separators are always 1 px high and items 24 px, whatever
    // standard height is passed.
    idealHeight = isSeparator ? 1 : 24;
}

// Corner resizers and call-out box backgrounds draw nothing, and call-out boxes get a zero border.
void LookAndFeel_Global::drawCornerResizer (juce::Graphics&, int, int, bool, bool) {}

void LookAndFeel_Global::drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&,
                                                   juce::Image&)
{
}

int LookAndFeel_Global::getCallOutBoxBorderSize (const juce::CallOutBox&) { return 0; }

//==============================================================================
int LookAndFeel_Global::getTabButtonOverlap (int) { return 1; }

int LookAndFeel_Global::getTabButtonBestWidth (juce::TabBarButton& button, int)
{
    auto& bar = button.getTabbedButtonBar();
    // Each tab gets an equal share of the bar plus 2 px. For example, a 300 px bar with three tabs
    // gives 102 each. jmax avoids dividing by zero when there are no tabs.
    return bar.getWidth() / juce::jmax (1, bar.getNumTabs()) + 2;
}

void LookAndFeel_Global::drawTabbedButtonBarBackground (juce::TabbedButtonBar& bar, juce::Graphics& g)
{
    const auto bottom = static_cast<float> (bar.getHeight() - 1);
    g.setColour (juce::Colours::white);
    g.drawLine (0.0f, bottom, static_cast<float> (bar.getWidth()), bottom, 2.0f);
}

void LookAndFeel_Global::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                        bool isMouseDown)
{
    const auto active = button.getActiveArea().toFloat();
    const auto front = button.getToggleState();

    // A rounded rectangle with a plain rectangle from 3 px down gives a shape rounded only at the
    // top. The face inside it is inset 2 px, so back tabs show a 2 px outline around a dark face,
    // while the front tab is all white.
    g.setColour (front ? juce::Colours::white : button.findColour (juce::TabbedButtonBar::tabOutlineColourId));
    g.fillRoundedRectangle (active, 3.0f);
    g.fillRect (active.getX(), active.getY() + 3.0f, active.getWidth(), juce::jmax (active.getHeight() - 3.0f, 0.0f));

    const juce::Rectangle<float> inner (active.getX() + 2.0f, active.getY() + 2.0f,
                                        juce::jmax (active.getWidth() - 4.0f, 0.0f),
                                        juce::jmax (active.getHeight() - 4.0f, 0.0f));
    g.setColour (front ? juce::Colours::white : backTabFaceColour);
    g.fillRoundedRectangle (inner, 3.0f);
    g.fillRect (inner.getX(), active.getY() + 5.0f, inner.getWidth(), juce::jmax (inner.getHeight() - 3.0f, 0.0f));

    // The alpha is 0.3 when disabled, 1 when hovered or pressed, and 0.8 otherwise. A colour
    // specified on the bar, or else on this look and feel, replaces this colour outright, alpha
    // included.
    auto textColour = button.findColour (juce::TabbedButtonBar::tabTextColourId)
                          .withMultipliedAlpha (! button.isEnabled() ? 0.3f : (isMouseOver || isMouseDown ? 1.0f : 0.8f));

    if (auto* bar = button.findParentComponentOfClass<juce::TabbedButtonBar>())
    {
        const auto colourId = front ? juce::TabbedButtonBar::frontTextColourId : juce::TabbedButtonBar::tabTextColourId;

        if (bar->isColourSpecified (colourId))
            textColour = bar->findColour (colourId);
        else if (isColourSpecified (colourId))
            textColour = findColour (colourId);
    }

    const auto orientation = button.getTabbedButtonBar().getOrientation();
    const auto sideways = orientation == juce::TabbedButtonBar::TabsAtLeft
                          || orientation == juce::TabbedButtonBar::TabsAtRight;
    const auto textArea = button.getTextArea().toFloat();
    // Side tabs lay their text out along the height and then rotate it. Left tabs turn -90° about
    // the bottom-left, so the text reads upwards; right tabs turn +90° about the top-right, so it
    // reads downwards.
    const auto length = sideways ? textArea.getHeight() : textArea.getWidth();
    const auto depth = sideways ? textArea.getWidth() : textArea.getHeight();

    auto font = juce::Font().withPointHeight (9.0f).boldened();
    font.setUnderline (button.hasKeyboardFocus (false));

    juce::AttributedString string;
    string.setJustification (juce::Justification::centred);
    string.setWordWrap (juce::AttributedString::byWord);
    string.append (button.getButtonText().trim(), font, textColour);

    juce::TextLayout layout;
    layout.createLayout (string, length);

    auto transform = juce::AffineTransform::translation (textArea.getX(), textArea.getY());

    if (orientation == juce::TabbedButtonBar::TabsAtLeft)
        transform = juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi)
                        .translated (textArea.getX(), textArea.getBottom());
    else if (orientation == juce::TabbedButtonBar::TabsAtRight)
        transform = juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                        .translated (textArea.getRight(), textArea.getY());

    {
        // The saved state confines the rotation to the text, so the icons below are drawn
        // unrotated.
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (transform);
        layout.draw (g, { 0.0f, 0.0f, length, depth });
    }

    juce::StringArray tokens;
    tokens.addTokens (button.getName(), ";", "");

    // Both icons use the same square at the left of the active area, so a tab marked both solo and
    // linked gets them stacked.
    if (tokens.contains ("solo"))
        drawTabIcon (g, "iconsolo_png", active);
    if (tokens.contains ("linked"))
        drawTabIcon (g, "iconlink_png", active);
}

} // namespace tk::vx
