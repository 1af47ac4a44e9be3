/*
 * Checks the editor's palette against fixed values. Each named colour must match its ARGB
 * constant, each gradient entry must match a fixed list, and only gradient entries 4 and 6 may be
 * equal. The product gradient must repeat the palette gradient's first four entries.
 */
#include "product_ui/ProductGradient.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using tk::vx::Palette;

TEST (Palette, NamedColoursHaveTheirValues)
{
    const std::pair<juce::Colour, juce::uint32> cases[] = {
        { Palette::background, 0xff02243b },  { Palette::backgroundDark, 0xff021929 },
        { Palette::panel, 0xff1e2f3b },       { Palette::accent, 0xff147ec1 },
        { Palette::valueBox, 0xff233743 },    { Palette::popupFill, 0xff223039 },
        { Palette::popupBorder, 0xff4e5961 },
    };

    // On a mismatch the expected value is printed in hex, so the failing colour can be found in
    // the list.
    for (const auto& [colour, argb] : cases)
        EXPECT_EQ (colour.getARGB(), argb) << juce::String::toHexString ((int) argb);
}

TEST (Palette, GradientEntriesAreDistinctExceptTheRepeatedBlue)
{
    const juce::uint32 expected[] = { 0xff7b2168, 0xffc01d6c, 0xffa92096, 0xffff196b,
                                      0xff4200ff, 0xff36fff5, 0xff4200ff, 0xff2ecef8 };

    for (size_t i = 0; i < Palette::gradient.size(); ++i)
        EXPECT_EQ (Palette::gradient[i].getARGB(), expected[i]) << "entry " << i;

    // Every unordered pair is checked once, with j above i. Equality is expected exactly when i is
    // 4 and j is 6, so any other repeat fails, and so do entries 4 and 6 if they differ.
    for (size_t i = 0; i < Palette::gradient.size(); ++i)
        for (size_t j = i + 1; j < Palette::gradient.size(); ++j)
            EXPECT_EQ (Palette::gradient[i] == Palette::gradient[j], i == 4 && j == 6) << i << " vs " << j;
}

TEST (Palette, ProductGradientIsTheFirstFourEntries)
{
    // ASSERT stops the test here if the size is not 4, so the loop never indexes past the product
    // gradient's end.
    ASSERT_EQ (tk::vx::quorvenda::productGradient.size(), 4u);

    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (tk::vx::quorvenda::productGradient[i], Palette::gradient[i]) << "entry " << i;
}
