// The fonts the look and feel hands out, chosen by component name.
#include "ui/LookAndFeel_Global.h"

namespace tk::vx
{

namespace
{
juce::Font boldDefault (float pointHeight, float kerning = 0.0f)
{
    // The default typeface in bold at a point height, with optional extra letter spacing.
    auto font = juce::Font().boldened().withPointHeight (pointHeight);
    font.setExtraKerningFactor (kerning);
    return font;
}
} // namespace

juce::Font LookAndFeel_Global::makeLabelFaceFont() const
{
    // Made from the pointer: a face loaded from memory is not found by its family name.
    return juce::Font (typefaces->faces[SharedTypefaces::labelFace]);
}

juce::Font LookAndFeel_Global::getLabelFont (juce::Label& label)
{
    const auto name = label.getName();

    // The checks run in order and most are substring matches, so the first hit wins. For example,
    // "band title" gets the band font. Unmatched names get the label face at its default size.
    if (name.contains ("Copyright"))
        return juce::Font().withPointHeight (6.0f);
    if (name.contains ("name label"))
        return boldDefault (10.0f, 0.1f);
    if (name.contains ("band"))
        return boldDefault (defaultFontHeight * 0.9f);
    if (name.contains ("title"))
        return boldDefault (12.0f, 0.1f);
    if (name.contains ("fader"))
        return boldDefault (defaultFontHeight);
    if (name == "bubble")
        return boldDefault (12.0f);
    if (name.contains ("labelDBFS") || name.contains ("labelLUFS"))
        return boldDefault (11.0f);
    if (name == "HorizontalLineWithCenterLabelName")
        return makeLabelFaceFont().withPointHeight (10.0f);

    return makeLabelFaceFont();
}

juce::Font LookAndFeel_Global::getTextButtonFont (juce::TextButton& button, int /*buttonHeight*/)
{
    // The button height is ignored: menu bar buttons use 13 px and all other buttons use 14 px.
    return juce::Font().boldened().withHeight (isInMainMenuBar (button) ? 13.0f : 14.0f);
}

juce::Font LookAndFeel_Global::getPopupMenuFont()
{
    return juce::Font().withPointHeight (13.0f).withStyle (juce::Font::bold);
}

juce::Font LookAndFeel_Global::getSliderPopupFont (juce::Slider&)
{
    // A temporary label named "bubble" makes slider popups use the same font as the "bubble" label
    // case.
    juce::Label bubble ("bubble");
    return getLabelFont (bubble);
}

juce::Font LookAndFeel_Global::getTitleFont()
{
    auto font = juce::Font (12.0f, juce::Font::bold);
    font.setExtraKerningFactor (0.1f);
    return font;
}

} // namespace tk::vx
