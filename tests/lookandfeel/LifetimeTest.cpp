/*
 * Checks that the typefaces shared by LookAndFeel_Global exist exactly while at least one look and
 * feel exists. It also checks that destroying the last one drops every reference that JUCE's
 * typeface and glyph caches took, and takes it off as JUCE's default. The counts assume that
 * nothing else in the process holds a LookAndFeel_Global or the shared faces when each test
 * starts.
 */
#include "LookAndFeelFixture.h"

namespace tk::vx::test
{

using Faces = LookAndFeel_Global::SharedTypefaces;

TEST (LookAndFeelLifetime, TypefacesLiveFromTheFirstToTheLastLookAndFeel)
{
    ASSERT_EQ (Faces::getNumLiveInstances(), 0);

    // A second round shows that the faces can be built again after the last release, not only
    // once.
    for (int round = 0; round < 2; ++round)
    {
        auto first = std::make_unique<LookAndFeel_Global>();
        auto second = std::make_unique<LookAndFeel_Global>();
        // Two look and feels share a single set of faces.
        EXPECT_EQ (Faces::getNumLiveInstances(), 1);

        first.reset();
        EXPECT_EQ (Faces::getNumLiveInstances(), 1);

        second.reset();
        EXPECT_EQ (Faces::getNumLiveInstances(), 0);
    }
}

TEST (LookAndFeelLifetime, LastLookAndFeelReleasesTheFacesThatJucesCachesHeld)
{
    // These own references outlive the look and feel, so their counts can still be read after it
    // is destroyed.
    juce::Typeface::Ptr defaultFace, labelFace;

    {
        auto laf = std::make_unique<LookAndFeel_Global>();
        juce::LookAndFeel::setDefaultLookAndFeel (laf.get());

        {
            // Scoped so that this extra SharedResourcePointer is gone before the count of live
            // instances is checked.
            juce::SharedResourcePointer<Faces> faces;
            defaultFace = faces->faces[Faces::defaultFace];
            labelFace = faces->faces[Faces::labelFace];
        }

        // Resolving and drawing the default font puts its face into JUCE's typeface and glyph caches.
        ASSERT_EQ (juce::Font().getTypefacePtr(), defaultFace);
        juce::Image image (juce::Image::ARGB, 80, 20, true);
        juce::Graphics g (image);
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font().boldened(), "-6.0 dB", 0.0f, 15.0f);
        glyphs.draw (g);
        // The test's pointer and the shared array account for two references, so at least two more
        // come from JUCE's caches.
        ASSERT_GT (defaultFace->getReferenceCount(), 3);
    }

    EXPECT_EQ (Faces::getNumLiveInstances(), 0);
    // JUCE's default must have moved off the destroyed object.
    EXPECT_EQ (dynamic_cast<LookAndFeel_Global*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    // A count of one means only defaultFace here still holds the face; the shared array and both
    // caches let go.
    EXPECT_EQ (defaultFace->getReferenceCount(), 1);
    EXPECT_EQ (labelFace->getReferenceCount(), 1);
    // The default font now resolves to some other face.
    EXPECT_NE (juce::Font().getTypefacePtr(), defaultFace);
}

} // namespace tk::vx::test
