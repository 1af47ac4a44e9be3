// Renders every embedded image (at full size and at the size the editor shows it) and a line of
// each typeface onto the editor background, and saves it beside the test program for review.
#include "ResourceTable.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <iostream>

namespace
{
// An unknown resource name gives an invalid image, which draws nothing, so a missing resource
// shows as a gap on the sheet.
juce::Image imageOf (const char* name)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (name, size);
    return data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
}

// With no width the image is drawn at its own size at (x, y); otherwise it is scaled to fit the
// box with its proportions kept and centred in it.
void drawAt (juce::Graphics& g, const char* name, float x, float y, float w = 0.0f, float h = 0.0f)
{
    const auto image = imageOf (name);
    g.setOpacity (1.0f); // images take the current colour's alpha
    if (w <= 0.0f)
        g.drawImageAt (image, (int) x, (int) y);
    else
        g.drawImage (image, { x, y, w, h }, juce::RectanglePlacement::centred);
}

// Both slope arrays share one order, so index i pairs an image with its pressed form.
const char* const slopeNames[] = { "slope_low18_png", "slope_low12_png", "slope_low6_png", "slope_high6_png", "slope_high12_png", "slope_high18_png" };
const char* const slopeDownNames[] = { "slope_low18_down_png", "slope_low12_down_png", "slope_low6_down_png",
                                       "slope_high6_down_png", "slope_high12_down_png", "slope_high18_down_png" };

void drawFullSize (juce::Graphics& g)
{
    drawAt (g, "logo_png", 20, 20);
    // The right-hand column of small icons starts at x 960, each one 16 px after the previous
    // image's width.
    float x = 960;
    for (const auto* name : { "softbypass_off_png", "softbypass_on_png", "undo_png", "redo_png", "update_png", "link_png" })
    {
        const auto image = imageOf (name);
        g.drawImageAt (image, (int) x, 40);
        x += (float) image.getWidth() + 16;
    }

    // Normal slope images start at x 20 and pressed ones at x 500, 76 px apart on the same row.
    for (int i = 0; i < 6; ++i)
    {
        drawAt (g, slopeNames[i], 20.0f + (float) i * 76, 170);
        drawAt (g, slopeDownNames[i], 500.0f + (float) i * 76, 170);
    }

    x = 20;
    for (const auto* name : { "tickbox_off_png", "tickbox_on_png", "bubble_png", "valuetag_png", "dot_png" })
    {
        const auto image = imageOf (name);
        g.drawImageAt (image, (int) x, 275);
        x += (float) image.getWidth() + 20;
    }

    // The long bars, shortened to fit the sheet.
    x = 1000;
    // Each bar keeps its width but is stretched to 348 px tall, distorting it.
    for (const auto* name : { "bar_vertical_a_png", "bar_vertical_b_png", "bar_vertical_c_png", "bar_vertical_d_png" })
    {
        const auto image = imageOf (name);
        g.setOpacity (1.0f);
        g.drawImage (image, { x, 275.0f, (float) image.getWidth(), 348.0f }, juce::RectanglePlacement::stretchToFit);
        x += (float) image.getWidth() + 12;
    }
    drawAt (g, "bar_horizontal_a_png", 20, 390);
    drawAt (g, "bar_horizontal_b_png", 20, 410);
}

// At the sizes and on the grounds the editor gives them.
void drawEditorSize (juce::Graphics& g, float top)
{
    g.setColour (juce::Colours::lightgrey);
    g.setFont (13.0f);
    g.drawText ("as the editor shows them", 20, (int) top - 20, 300, 16, juce::Justification::left);

    // The logo box is 228.5 × 32, and the image is fitted inside it with its proportions kept.
    drawAt (g, "logo_png", 20, top, 228.5f, 32);
    drawAt (g, "softbypass_off_png", 280, top + 5, 22, 22);
    drawAt (g, "softbypass_on_png", 310, top + 5, 22, 22);
    drawAt (g, "undo_png", 350, top + 8, 16, 16);
    drawAt (g, "redo_png", 374, top + 8, 16, 16);
    drawAt (g, "update_png", 398, top + 8, 16, 16);

    // A white rounded rectangle under an accent one inset by 1.5 px leaves a thin white border
    // around the link image.
    const juce::Rectangle<float> link { 430, top + 6, 40, 20 };
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (link, 8.0f);
    g.setColour (tk::vx::Palette::accent);
    g.fillRoundedRectangle (link.reduced (1.5f), 8.0f);
    drawAt (g, "link_png", link.getX() + 4, link.getY() + 2, 32, 16);

    g.setColour (tk::vx::Palette::panel.withAlpha ((juce::uint8) 0x4C));
    g.fillRoundedRectangle ({ 20, top + 50, 450, 44 }, 3.0f);
    for (int i = 0; i < 6; ++i)
    {
        // The low slopes start at x 28 and the high ones at x 330, 40 px apart: i = 4 gives 330 +
        // 40 = 370.
        const auto x = (float) (i < 3 ? 28 + i * 40 : 330 + (i - 3) * 40);
        // Indices 1 and 5 show the pressed images, so both states appear in the panel.
        drawAt (g, i == 1 || i == 5 ? slopeDownNames[i] : slopeNames[i], x, top + 58, 32, 28);
    }

    drawAt (g, "tickbox_off_png", 500, top + 10, 15, 15);
    drawAt (g, "tickbox_on_png", 524, top + 10, 15, 15);
    drawAt (g, "bubble_png", 560, top, 52, 30);
    drawAt (g, "valuetag_png", 630, top + 2, 60, 22);
}

void drawTypefaces (juce::Graphics& g, float top)
{
    using namespace BinaryData;
    // Each entry pairs an embedded font's bytes with their size.
    const std::pair<const char*, int> faces[] = {
        { ManropeRegular_ttf, ManropeRegular_ttfSize },   { ComfortaaRegular_ttf, ComfortaaRegular_ttfSize },
        { TarnwickRegular_ttf, TarnwickRegular_ttfSize }, { TarnwickBold_ttf, TarnwickBold_ttfSize },
        { RozezMedium_ttf, RozezMedium_ttfSize },         { RozezBold_ttf, RozezBold_ttfSize },
    };
    const auto sample = juce::String::fromUTF8 ("CENTER BANDPASS EQ  Center Prominence +1.50 dB  12.0 kHz  AVATAR Wave  \xc3\x84\xc3\xa9\xc3\xb8\xc3\xbc \xe2\x80\xa6");

    g.setColour (juce::Colours::white);
    for (size_t i = 0; i < std::size (faces); ++i)
    {
        // The typeface is built from the embedded bytes, not looked up among installed fonts.
        const auto typeface = juce::Typeface::createSystemTypefaceFor (faces[i].first, (size_t) faces[i].second);
        const juce::Font font (typeface);
        // One row per face, 34 px apart: a grey 14 px label with the face's name and style, then
        // the sample at 20 px.
        const auto y = top + (float) i * 34;
        g.setFont (font.withHeight (14.0f));
        g.setColour (juce::Colours::lightgrey);
        g.drawText (typeface->getName() + " " + typeface->getStyle(), 20, (int) y, 160, 24, juce::Justification::centredLeft);
        g.setFont (font.withHeight (20.0f));
        g.setColour (juce::Colours::white);
        g.drawText (sample, 190, (int) y, 760, 24, juce::Justification::centredLeft);
    }
}
} // namespace

TEST (ContactSheet, RendersEveryImageAndTypeface)
{
    const int width = 1440, height = 1300;
    // A cleared ARGB image the size of the sheet.
    juce::Image sheet (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (tk::vx::Palette::background);
        drawFullSize (g);
        drawEditorSize (g, 470);
        drawTypefaces (g, 620);
        // The help image is fitted into the lower right corner beside the typeface rows.
        drawAt (g, "help_png", 970, 660, 455, 615);
    }

    // Written beside the test executable so it is easy to find after a run.
    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("resources-contact-sheet.png");
    // Deleted first because FileOutputStream would append to an old sheet.
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    }
    std::cout << "contact sheet: " << file.getFullPathName() << std::endl;

    // Reading the PNG back proves it encodes correctly at the full 1440 × 1300.
    const auto reloaded = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (reloaded.isValid());
    EXPECT_EQ (reloaded.getWidth(), width);
    EXPECT_EQ (reloaded.getHeight(), height);
}
