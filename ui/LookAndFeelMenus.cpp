// Popup menus, tabs, the corner resizer and call-out boxes.
#include "ui/LookAndFeel_Global.h"

namespace tk::vx
{

void LookAndFeel_Global::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    juce::LookAndFeel_V4::drawPopupMenuBackground (g, width, height);
}

void LookAndFeel_Global::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                            const juce::String& text, const juce::String& shortcutKeyText,
                                            const juce::Drawable* icon, const juce::Colour* textColour)
{
    juce::LookAndFeel_V4::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                             text, shortcutKeyText, icon, textColour);
}

void LookAndFeel_Global::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                    int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    juce::LookAndFeel_V4::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth,
                                                     idealHeight);
}

void LookAndFeel_Global::drawCornerResizer (juce::Graphics&, int, int, bool, bool) {}

int LookAndFeel_Global::getTabButtonOverlap (int) { return 1; }

int LookAndFeel_Global::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
{
    return juce::LookAndFeel_V4::getTabButtonBestWidth (button, tabDepth);
}

void LookAndFeel_Global::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                        bool isMouseDown)
{
    juce::LookAndFeel_V4::drawTabButton (button, g, isMouseOver, isMouseDown);
}

void LookAndFeel_Global::drawTabbedButtonBarBackground (juce::TabbedButtonBar& bar, juce::Graphics& g)
{
    juce::LookAndFeel_V4::drawTabbedButtonBarBackground (bar, g);
}

void LookAndFeel_Global::drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&,
                                                   juce::Image&)
{
}

int LookAndFeel_Global::getCallOutBoxBorderSize (const juce::CallOutBox&) { return 0; }

} // namespace tk::vx
