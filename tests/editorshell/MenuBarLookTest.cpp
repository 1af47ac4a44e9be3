// The shared look and feel's two rules for buttons whose parent is the menu bar.
#include "EditorFixture.h"

namespace tk::vx::test
{
namespace
{
class MenuBarLook : public EditorFixture
{
};
} // namespace

// Buttons in the bar are drawn without a background and with a 13-pixel font.
TEST_F (MenuBarLook, BarButtonsHaveSmallFontAndNoBackground)
{
    auto editor = makeEditor (*plugin);
    auto& bar = mainOf (*editor).menuBar;
    auto& inBar = dynamic_cast<juce::TextButton&> (buttonNamed (bar, "button a b copy"));
    juce::TextButton elsewhere ("elsewhere");
    mainOf (*editor).addAndMakeVisible (elsewhere);
    elsewhere.setBounds (0, 0, inBar.getWidth(), inBar.getHeight());

    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (inBar, 16).getHeight(), 13.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (elsewhere, 16).getHeight(), 14.0f);

    const auto backgroundAlpha = [&] (juce::Button& button)
    {
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, false, false);
        return image.getPixelAt (button.getWidth() / 2, button.getHeight() / 2).getAlpha();
    };

    EXPECT_EQ (backgroundAlpha (inBar), 0);
    EXPECT_GT (backgroundAlpha (elsewhere), 0);
}
} // namespace tk::vx::test
