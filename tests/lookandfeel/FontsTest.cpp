/*
 * Tests which typeface, height, weight and kerning the look and feel returns for labels, buttons,
 * popups, sliders and titles, and checks its installed colour table. expectFont compares a font
 * with an ExpectedFont by typeface pointer, so the font must use the shared instance from
 * faces->faces, not merely an equal face. A non-zero point size is converted to a height through
 * that face's height-to-points factor. The label table runs one fresh label per name and shows
 * which name rules apply.
 */
#include "LookAndFeelFixture.h"

namespace tk::vx::test
{
namespace
{
using Faces = LookAndFeel_Global::SharedTypefaces;

// The expected font: face is an index into faces->faces, and kerning is the extra kerning factor.
struct ExpectedFont
{
    int face;
    float points; // 0: the face's own height of 14, no point conversion
    bool bold;
    float kerning;
};

class LookAndFeelFonts : public LookAndFeelTest
{
protected:
    void expectFont (const juce::Font& font, ExpectedFont expected, const juce::String& what)
    {
        const auto face = faces->faces[(size_t) expected.face];
        // For example, 10 points on a face whose factor is f expects a height of 10 / f, while
        // points = 0 expects exactly 14.
        const auto height = expected.points > 0.0f ? expected.points / face->getHeightToPointsFactor() : 14.0f;

        EXPECT_EQ (font.getTypefacePtr().get(), face.get()) << what;
        EXPECT_NEAR (font.getHeight(), height, 1.0e-4f) << what;
        EXPECT_EQ (font.isBold(), expected.bold) << what;
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), expected.kerning) << what;
    }
};
} // namespace

// Exact spelling matters: "bubble" gets its own font, but a trailing space or a capital B falls
// back to the label face at 14. "title name label" takes the name-label font rather than the title
// one, and the empty name falls back too.
TEST_F (LookAndFeelFonts, LabelNamesSelectTheirFontFirstRuleWinning)
{
    const ExpectedFont labelFace14 { Faces::labelFace, 0.0f, false, 0.0f };
    const std::pair<const char*, ExpectedFont> table[] = {
        { "Copyright 2026", { Faces::defaultFace, 6.0f, false, 0.0f } },
        { "copyright", labelFace14 },
        { "name label", { Faces::defaultFace, 10.0f, true, 0.1f } },
        { "title name label", { Faces::defaultFace, 10.0f, true, 0.1f } },
        { "band fcut", { Faces::defaultFace, 13.5f, true, 0.0f } },
        { "lowband", { Faces::defaultFace, 13.5f, true, 0.0f } },
        { "panel title", { Faces::defaultFace, 12.0f, true, 0.1f } },
        { "fader L", { Faces::defaultFace, 15.0f, true, 0.0f } },
        { "bubble", { Faces::defaultFace, 12.0f, true, 0.0f } },
        { "bubble ", labelFace14 },
        { "Bubble", labelFace14 },
        { "meter labelDBFS", { Faces::defaultFace, 11.0f, true, 0.0f } },
        { "labelLUFS", { Faces::defaultFace, 11.0f, true, 0.0f } },
        { "HorizontalLineWithCenterLabelName", { Faces::labelFace, 10.0f, false, 0.0f } },
        { "HorizontalLineWithCenterLabelName2", labelFace14 },
        { "", labelFace14 },
        { "channel label", labelFace14 },
        { "IntroductoryLabel", labelFace14 },
    };

    // Each name gets a fresh label, and the failure message quotes the name.
    for (const auto& [name, expected] : table)
    {
        juce::Label label (name);
        expectFont (laf->getLabelFont (label), expected, juce::String ("label \"") + name + "\"");
    }
}

// The label's own 15-point plain font must not affect the result: the "fader" rule gives 15 points
// bold, and the label keeps its own font untouched.
TEST_F (LookAndFeelFonts, LabelsDrawWithTheirRuleNotTheirOwnFont)
{
    juce::Label label ("fader", "-6.0 dB");
    const juce::Font own (15.0f, juce::Font::plain);
    label.setFont (own);

    expectFont (laf->getLabelFont (label), { Faces::defaultFace, 15.0f, true, 0.0f }, "fader");
    EXPECT_EQ (label.getFont(), own);
}

TEST_F (LookAndFeelFonts, ButtonPopupSliderAndTitleFonts)
{
    juce::TextButton button ("any");
    // The button font is 14 high and bold even though 40 is passed as the button height.
    const auto buttonFont = laf->getTextButtonFont (button, 40);
    EXPECT_EQ (buttonFont.getTypefacePtr().get(), faces->faces[Faces::defaultFace].get());
    EXPECT_FLOAT_EQ (buttonFont.getHeight(), 14.0f);
    EXPECT_TRUE (buttonFont.isBold());

    expectFont (laf->getPopupMenuFont(), { Faces::defaultFace, 13.0f, true, 0.0f }, "popup menu");

    juce::Slider slider;
    expectFont (laf->getSliderPopupFont (slider), { Faces::defaultFace, 12.0f, true, 0.0f }, "slider popup");

    // Only the title font's height, weight and kerning are checked; its typeface is not.
    const auto title = laf->getTitleFont();
    EXPECT_FLOAT_EQ (title.getHeight(), 12.0f);
    EXPECT_TRUE (title.isBold());
    EXPECT_FLOAT_EQ (title.getExtraKerningFactor(), 0.1f);
}

TEST_F (LookAndFeelFonts, DefaultFontResolvesToTheBoldFaceWhateverItsStyle)
{
    // A juce::Font without a typeface name is resolved through the default look and feel. So each
    // style, plain, bold or italic, must yield the default face.
    for (auto style : { juce::Font::plain, juce::Font::bold, juce::Font::italic })
        EXPECT_EQ (juce::Font (14.0f, style).getTypefacePtr().get(), faces->faces[Faces::defaultFace].get());

    EXPECT_EQ (faces->faces[Faces::defaultFace]->getName(), "Rozez");
    EXPECT_EQ (faces->faces[Faces::defaultFace]->getStyle(), "Bold");
    EXPECT_EQ (faces->faces[Faces::labelFace]->getStyle(), "Medium");
}

TEST_F (LookAndFeelFonts, ColourTableIsInstalled)
{
    // Colour ids paired with their exact ARGB values. Each is compared as a 32-bit integer, and
    // failures print the id in hex.
    const std::pair<int, juce::uint32> table[] = {
        { juce::Label::textColourId, 0xffd3d3d3 },
        { juce::ToggleButton::textColourId, 0xffd3d3d3 },
        { juce::TabbedComponent::backgroundColourId, 0x00000000 },
        { juce::TabbedComponent::outlineColourId, 0xffffffff },
        { juce::TabbedButtonBar::tabTextColourId, 0xff9ea3a7 },
        { juce::TabbedButtonBar::frontTextColourId, 0xff011625 },
        { juce::TabbedButtonBar::tabOutlineColourId, 0xff2b4759 },
        { juce::TabbedButtonBar::frontOutlineColourId, 0xffffffff },
        { juce::PopupMenu::backgroundColourId, 0x00ffffff },
        { juce::PopupMenu::textColourId, 0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xffffffff },
        { juce::PopupMenu::highlightedTextColourId, 0xff021928 },
        { juce::Slider::trackColourId, 0xff223039 },
        { juce::Slider::textBoxBackgroundColourId, 0x00ffffff },
        { juce::Slider::textBoxOutlineColourId, 0x00ffffff },
        { juce::Slider::textBoxTextColourId, 0xffffffff },
        { juce::Slider::textBoxHighlightColourId, 0xff708090 },
        { juce::Label::outlineWhenEditingColourId, 0x00ffffff },
        { juce::Label::backgroundWhenEditingColourId, 0x00ffffff },
        { juce::Label::textWhenEditingColourId, 0xffd3d3d3 },
        { juce::CaretComponent::caretColourId, 0xff708090 },
        { juce::TextButton::buttonColourId, 0xff021929 },
        { juce::TextButton::buttonOnColourId, 0xff808080 },
        { juce::HyperlinkButton::textColourId, 0xffffffff },
    };

    for (const auto& [id, argb] : table)
        EXPECT_EQ (laf->findColour (id).getARGB(), argb) << "colour id 0x" << juce::String::toHexString (id);

    // Components without colours of their own read them through the default look and feel.
    juce::Label label;
    EXPECT_EQ (label.findColour (juce::Label::textColourId).getARGB(), 0xffd3d3d3u);
    // The thumb colour is the product's to set.
    EXPECT_EQ (laf->findColour (juce::Slider::thumbColourId), juce::LookAndFeel_V4().findColour (juce::Slider::thumbColourId));
}

} // namespace tk::vx::test
