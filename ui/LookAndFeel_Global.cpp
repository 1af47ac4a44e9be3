/*
 * Builds the one shared look and feel: a holder of six embedded typefaces, shared by all instances
 * through a SharedResourcePointer, plus each instance's images and colour scheme, both set up at
 * construction. Two atomic counters track live typeface holders and live look-and-feel instances.
 * The destructor uses the second counter so that only the last instance to go clears the default
 * sans-serif typeface and JUCE's typeface cache, which lets the holder's faces actually be freed.
 * makeKnobGradient fills knobs, tick boxes and thumbs with the product-set gradient, or with a
 * fallback built from the thumb colour.
 */
#include "ui/LookAndFeel_Global.h"

#include "ui/Palette.h"

#include <BinaryData.h>

#include <atomic>

namespace tk::vx
{

namespace
{
// Incremented only after all six faces exist and decremented only after they are released, so a
// non-zero count means a holder with live faces.
std::atomic<int> liveTypefaceHolders { 0 };
// Counts instances so that the destructor can tell which one is the last to go.
std::atomic<int> liveLookAndFeels { 0 };

// BinaryData gives sizes as int; JUCE's call wants a size_t.
juce::Typeface::Ptr makeTypeface (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
}

juce::Image loadImage (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}
} // namespace

//==============================================================================
LookAndFeel_Global::SharedTypefaces::SharedTypefaces()
{
    // Faces are filled in enum order; the destructor releases them in the reverse order.
    faces[centuryGothic] = makeTypeface (BinaryData::ManropeRegular_ttf, BinaryData::ManropeRegular_ttfSize);
    faces[coreCircus] = makeTypeface (BinaryData::ComfortaaRegular_ttf, BinaryData::ComfortaaRegular_ttfSize);
    faces[tarnwickRegular] = makeTypeface (BinaryData::TarnwickRegular_ttf, BinaryData::TarnwickRegular_ttfSize);
    faces[tarnwickBold] = makeTypeface (BinaryData::TarnwickBold_ttf, BinaryData::TarnwickBold_ttfSize);
    faces[labelFace] = makeTypeface (BinaryData::RozezMedium_ttf, BinaryData::RozezMedium_ttfSize);
    faces[defaultFace] = makeTypeface (BinaryData::RozezBold_ttf, BinaryData::RozezBold_ttfSize);
    ++liveTypefaceHolders;
}

LookAndFeel_Global::SharedTypefaces::~SharedTypefaces()
{
    // Counting down from size() and indexing i - 1 releases the last face first without letting
    // the unsigned index wrap below zero.
    for (auto i = faces.size(); i > 0; --i)
        faces[i - 1] = nullptr;

    --liveTypefaceHolders;
}

int LookAndFeel_Global::SharedTypefaces::getNumLiveInstances() noexcept
{
    return liveTypefaceHolders.load();
}

//==============================================================================
LookAndFeel_Global::LookAndFeel_Global()
    : valueTagImage (loadImage (BinaryData::valuetag_png, BinaryData::valuetag_pngSize)),
      bubbleImage (loadImage (BinaryData::bubble_png, BinaryData::bubble_pngSize)),
      tickBoxOffImage (loadImage (BinaryData::tickbox_off_png, BinaryData::tickbox_off_pngSize)),
      tickBoxOnImage (loadImage (BinaryData::tickbox_on_png, BinaryData::tickbox_on_pngSize))
{
    ++liveLookAndFeels;
    // Makes fonts that use the default sans-serif name resolve to the shared bold face.
    setDefaultSansSerifTypeface (typefaces->faces[SharedTypefaces::defaultFace]);

    const juce::Colour labelGrey = juce::Colours::lightgrey;
    const juce::Colour clear = juce::Colours::transparentWhite;

    setColour (juce::Label::textColourId, labelGrey);
    setColour (juce::ToggleButton::textColourId, labelGrey);
    // A fully transparent tab background, so whatever lies behind the tabs shows through.
    setColour (juce::TabbedComponent::backgroundColourId, juce::Colour (0x00000000));
    setColour (juce::TabbedComponent::outlineColourId, juce::Colours::white);
    setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (0xff9ea3a7));
    setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colour (0xff011625));
    setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colour (0xff2b4759));
    setColour (juce::TabbedButtonBar::frontOutlineColourId, juce::Colours::white);
    // The popup background is left transparent here; the menu's look comes from the drawing
    // overrides.
    setColour (juce::PopupMenu::backgroundColourId, clear);
    setColour (juce::PopupMenu::textColourId, juce::Colours::white);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colours::white);
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff021928));
    setColour (juce::Slider::trackColourId, juce::Colour (0xff223039));
    setColour (juce::Slider::textBoxBackgroundColourId, clear);
    setColour (juce::Slider::textBoxOutlineColourId, clear);
    setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    setColour (juce::Slider::textBoxHighlightColourId, juce::Colours::slategrey);
    setColour (juce::Label::outlineWhenEditingColourId, clear);
    setColour (juce::Label::backgroundWhenEditingColourId, clear);
    setColour (juce::Label::textWhenEditingColourId, labelGrey);
    setColour (juce::CaretComponent::caretColourId, juce::Colours::slategrey);
    setColour (juce::TextButton::buttonColourId, Palette::backgroundDark);
    setColour (juce::TextButton::buttonOnColourId, juce::Colours::grey);
    setColour (juce::HyperlinkButton::textColourId, juce::Colours::white);
}

LookAndFeel_Global::~LookAndFeel_Global()
{
    // JUCE's typeface cache and the default look and feel keep the typefaces alive after we are
    // gone; when the last instance goes, drop both so the holder really releases them.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    // The pre-decrement returns the new count. With two instances, the first destroyed takes it
    // from 2 to 1 and skips the cleanup; the second takes it from 1 to 0 and runs it.
    if (--liveLookAndFeels == 0)
    {
        setDefaultSansSerifTypeface (nullptr);
        juce::Typeface::clearTypefaceCache();
    }
}

//==============================================================================
bool LookAndFeel_Global::isGradientSet() const
{
    // A gradient with no stops, or with only fully transparent ones, counts as unset.
    for (int i = 0; i < gradient.getNumColours(); ++i)
        if (gradient.getColour (i).getAlpha() != 0)
            return true;

    return false;
}

// The result depends on whether the product has set the gradient member.
juce::ColourGradient LookAndFeel_Global::makeKnobGradient (juce::Point<float> bottomLeft,
                                                           juce::Point<float> topRight) const
{
    if (isGradientSet())
    {
        // Works on a copy, so the member keeps its own anchor points. Only the copy's ends move to
        // the given corners, which stretches the same colour stops over each rectangle.
        auto copy = gradient;
        copy.point1 = bottomLeft;
        copy.point2 = topRight;
        return copy;
    }

    // Fallback: plain thumb colour at bottom-left, and at top-right a half mix of the thumb colour
    // with a brightened yellow, as a linear (non-radial) gradient.
    const auto thumb = findColour (juce::Slider::thumbColourId);
    const auto light = thumb.interpolatedWith (juce::Colours::yellow.brighter (0.4f), 0.5f);
    return juce::ColourGradient (light, topRight, thumb, bottomLeft, false);
}

} // namespace tk::vx
