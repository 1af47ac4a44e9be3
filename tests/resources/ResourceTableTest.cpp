/*
 * Checks the embedded resources against the shared table. Each name must find its own bytes and
 * size, the generated name list must equal the table in order, and each image must decode at its
 * listed size with alpha. Each slope button's normal image must be transparent at a margin pixel
 * where its down image is opaque.
 */
#include "ResourceTable.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

using tk::vx::test::expectedResources;

TEST (EmbeddedResources, EveryResourceIsFoundByNameWithItsBytes)
{
    for (const auto& resource : expectedResources())
    {
        // Starting at -1 means a lookup that leaves size untouched fails both the size match and
        // the positive-size check.
        int size = -1;
        EXPECT_EQ (BinaryData::getNamedResource (resource.name, size), resource.data) << resource.name;
        EXPECT_EQ (size, resource.size) << resource.name;
        EXPECT_GT (size, 0) << resource.name;
    }
}

TEST (EmbeddedResources, TableHoldsExactlyTheseResourcesInOrder)
{
    const auto& expected = expectedResources();
    // ASSERT ends the test on a count mismatch, so the loop below never reads past the end of the
    // name list.
    ASSERT_EQ ((size_t) BinaryData::namedResourceListSize, expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_STREQ (BinaryData::namedResourceList[i], expected[i].name) << "entry " << i;
}

TEST (EmbeddedResources, ImagesDecodeAtTheirPixelSizes)
{
    for (const auto& resource : expectedResources())
    {
        // A width of 0 marks a typeface, which is not image data.
        if (resource.width == 0)
            continue;

        const auto image = juce::ImageFileFormat::loadFrom (resource.data, (size_t) resource.size);
        // ASSERT stops this entry before its width and height are read from an image that failed
        // to decode.
        ASSERT_TRUE (image.isValid()) << resource.name;
        EXPECT_EQ (image.getWidth(), resource.width) << resource.name;
        EXPECT_EQ (image.getHeight(), resource.height) << resource.name;
        EXPECT_TRUE (image.hasAlphaChannel()) << resource.name;
    }
}

// A slope button's normal image sits on a transparent background, its down image on a filled one.
TEST (EmbeddedResources, SlopeButtonsAreClearNormallyAndFilledWhenDown)
{
    using namespace BinaryData;
    // The normal and down arrays pair by index: entry i in each is the same slope, in the same
    // order.
    const std::pair<const char*, int> normal[] = { { slope_low18_png, slope_low18_pngSize },   { slope_low12_png, slope_low12_pngSize },
                                                   { slope_low6_png, slope_low6_pngSize },     { slope_high12_png, slope_high12_pngSize },
                                                   { slope_high18_png, slope_high18_pngSize }, { slope_high6_png, slope_high6_pngSize } };
    const std::pair<const char*, int> down[] = { { slope_low18_down_png, slope_low18_down_pngSize },   { slope_low12_down_png, slope_low12_down_pngSize },
                                                 { slope_low6_down_png, slope_low6_down_pngSize },     { slope_high12_down_png, slope_high12_down_pngSize },
                                                 { slope_high18_down_png, slope_high18_down_pngSize }, { slope_high6_down_png, slope_high6_down_pngSize } };

    for (size_t i = 0; i < 6; ++i)
    {
        const auto up = juce::ImageFileFormat::loadFrom (normal[i].first, (size_t) normal[i].second);
        const auto pressed = juce::ImageFileFormat::loadFrom (down[i].first, (size_t) down[i].second);
        ASSERT_TRUE (up.isValid() && pressed.isValid()) << "pair " << i;

        // Left margin, beside the slope symbol.
        EXPECT_EQ (up.getPixelAt (4, 40).getAlpha(), 0) << "pair " << i;
        // The point (4, 40) lies inside every slope image, since they are at least 67 pixels wide
        // and 81 high.
        EXPECT_EQ (pressed.getPixelAt (4, 40).getAlpha(), 255) << "pair " << i;
    }
}
