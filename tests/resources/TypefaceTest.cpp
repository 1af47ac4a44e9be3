/*
 * Loads each embedded typeface from memory. It checks that the faces with their own family names
 * report the family and style given here, and that they kern "AV" to narrower than its letters. It
 * also checks that every face yields one glyph per character of a sample of the product's text,
 * and an outline for each glyph that is not whitespace.
 */
#include <BinaryData.h>

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
// Builds the typeface straight from the embedded bytes, so the test does not depend on fonts
// installed on the machine.
juce::Typeface::Ptr load (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

// Width of a pair minus the widths of its letters: negative when the face kerns the pair.
float pairKerning (const juce::Font& font, const juce::String& pair)
{
    // For example, if "AV" measures 130 while "A" is 70 and "V" is 68, the result is 130 - 70 - 68
    // = -8, which passes the test's bound of -1.
    return font.getStringWidthFloat (pair) - font.getStringWidthFloat (pair.substring (0, 1))
           - font.getStringWidthFloat (pair.substring (1));
}
} // namespace

TEST (EmbeddedTypefaces, RenamedFacesReportTheirFamilyAndStyle)
{
    using namespace BinaryData;
    const struct
    {
        const char* data;
        int size;
        const char* family;
        const char* style;
    } faces[] = {
        { TarnwickRegular_ttf, TarnwickRegular_ttfSize, "Tarnwick", "Regular" },
        { TarnwickBold_ttf, TarnwickBold_ttfSize, "Tarnwick", "Bold" },
        { RozezMedium_ttf, RozezMedium_ttfSize, "Rozez", "Medium" },
        { RozezBold_ttf, RozezBold_ttfSize, "Rozez", "Bold" },
    };

    for (const auto& face : faces)
    {
        const auto typeface = load (face.data, face.size);
        // ASSERT leaves the test before a null typeface is dereferenced below.
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), face.family);
        EXPECT_EQ (typeface->getStyle(), face.style);

        // The editor's text is kerned only through the faces' 'kern' tables.
        const juce::Font font (typeface);
        // At height 100, the pair must come out more than one unit narrower than its two letters
        // measured apart.
        EXPECT_LT (pairKerning (font.withHeight (100.0f), "AV"), -1.0f) << face.family << " " << face.style;
    }
}

TEST (EmbeddedTypefaces, EveryFaceLoadsAndDrawsTheProductsText)
{
    using namespace BinaryData;
    const std::pair<const char*, int> faces[] = {
        { ManropeRegular_ttf, ManropeRegular_ttfSize }, { ComfortaaRegular_ttf, ComfortaaRegular_ttfSize },
        { TarnwickRegular_ttf, TarnwickRegular_ttfSize }, { TarnwickBold_ttf, TarnwickBold_ttfSize },
        { RozezMedium_ttf, RozezMedium_ttfSize }, { RozezBold_ttf, RozezBold_ttfSize },
    };
    // The text mixes capitals, digits, punctuation and multi-byte UTF-8 characters, so a face
    // missing any of them is caught.
    const auto text = juce::String::fromUTF8 ("CENTER BANDPASS EQ +1.50 dB 12.0 kHz \xc3\x84\xc3\xa9\xc3\xb8 Check for Updates\xe2\x80\xa6");

    for (size_t i = 0; i < std::size (faces); ++i)
    {
        const auto typeface = load (faces[i].first, faces[i].second);
        ASSERT_NE (typeface, nullptr);
        // Failures number faces from 1, in the order of the list above.
        EXPECT_FALSE (typeface->getName().isEmpty()) << "face " << i + 1;

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (typeface).withHeight (20.0f), text, 0.0f, 0.0f);
        // A glyph count equal to the character count means no character was dropped or merged.
        // ASSERT stops before glyphs are indexed if that fails.
        ASSERT_EQ (glyphs.getNumGlyphs(), text.length()) << "face " << i + 1;

        for (int g = 0; g < glyphs.getNumGlyphs(); ++g)
        {
            const auto& glyph = glyphs.getGlyph (g);
            // Spaces are skipped because they have no outline.
            if (glyph.isWhitespace())
                continue;

            juce::Path outline;
            glyph.createPath (outline);
            // An empty path means the face has no drawing for that character.
            EXPECT_FALSE (outline.isEmpty()) << "face " << i + 1 << " character " << (int) glyph.getCharacter();
        }
    }
}
