/*
 * Lists every embedded resource with the name, data pointer and byte size that the lookup should
 * give. For images it also gives the pixel size the decoder should report. The resource tests walk
 * this table to check lookup by name, the order of the generated name list and image decoding, so
 * an entry's position here is part of what is tested.
 */
#pragma once

#include <BinaryData.h>

#include <vector>

namespace tk::vx::test
{

/** One embedded resource as the editor uses it: a typeface (no pixel size) or a PNG image. */
struct ExpectedResource
{
    // The exact name expected in the generated name list and accepted by the lookup.
    const char* name;
    // Compared by address with what the lookup returns, so it must point into the generated data
    // itself.
    const char* data;
    int size;
    // Both stay 0 for typefaces, and the image test skips any entry whose width is 0. An image
    // entry therefore needs a nonzero width to be decoded at all.
    int width = 0, height = 0;
};

/** Every resource in table order: six typefaces, then the images. */
inline const std::vector<ExpectedResource>& expectedResources()
{
    using namespace BinaryData;

    // A function-local static built on the first call and shared by reference by every caller
    // afterwards. The order must match the generated name list entry for entry: the six typefaces
    // first, then the images, with each slope image followed by its down image at the same size.
    static const std::vector<ExpectedResource> table {
        { "ManropeRegular_ttf", ManropeRegular_ttf, ManropeRegular_ttfSize },
        { "ComfortaaRegular_ttf", ComfortaaRegular_ttf, ComfortaaRegular_ttfSize },
        { "TarnwickRegular_ttf", TarnwickRegular_ttf, TarnwickRegular_ttfSize },
        { "TarnwickBold_ttf", TarnwickBold_ttf, TarnwickBold_ttfSize },
        { "RozezMedium_ttf", RozezMedium_ttf, RozezMedium_ttfSize },
        { "RozezBold_ttf", RozezBold_ttf, RozezBold_ttfSize },
        { "logo_png", logo_png, logo_pngSize, 914, 128 },
        { "softbypass_off_png", softbypass_off_png, softbypass_off_pngSize, 62, 66 },
        { "softbypass_on_png", softbypass_on_png, softbypass_on_pngSize, 62, 66 },
        { "undo_png", undo_png, undo_pngSize, 59, 27 },
        { "redo_png", redo_png, redo_pngSize, 59, 27 },
        { "update_png", update_png, update_pngSize, 20, 20 },
        { "link_png", link_png, link_pngSize, 32, 32 },
        { "slope_low18_png", slope_low18_png, slope_low18_pngSize, 68, 81 },
        { "slope_low18_down_png", slope_low18_down_png, slope_low18_down_pngSize, 68, 81 },
        { "slope_low12_png", slope_low12_png, slope_low12_pngSize, 67, 81 },
        { "slope_low12_down_png", slope_low12_down_png, slope_low12_down_pngSize, 67, 81 },
        { "slope_low6_png", slope_low6_png, slope_low6_pngSize, 67, 81 },
        { "slope_low6_down_png", slope_low6_down_png, slope_low6_down_pngSize, 67, 81 },
        { "slope_high12_png", slope_high12_png, slope_high12_pngSize, 67, 81 },
        { "slope_high12_down_png", slope_high12_down_png, slope_high12_down_pngSize, 67, 81 },
        { "slope_high18_png", slope_high18_png, slope_high18_pngSize, 68, 81 },
        { "slope_high18_down_png", slope_high18_down_png, slope_high18_down_pngSize, 68, 81 },
        { "slope_high6_png", slope_high6_png, slope_high6_pngSize, 67, 81 },
        { "slope_high6_down_png", slope_high6_down_png, slope_high6_down_pngSize, 67, 81 },
        { "tickbox_off_png", tickbox_off_png, tickbox_off_pngSize, 89, 89 },
        { "tickbox_on_png", tickbox_on_png, tickbox_on_pngSize, 89, 89 },
        { "bubble_png", bubble_png, bubble_pngSize, 195, 113 },
        { "valuetag_png", valuetag_png, valuetag_pngSize, 164, 61 },
        { "bar_vertical_a_png", bar_vertical_a_png, bar_vertical_a_pngSize, 18, 1522 },
        { "bar_vertical_b_png", bar_vertical_b_png, bar_vertical_b_pngSize, 54, 1522 },
        { "bar_vertical_c_png", bar_vertical_c_png, bar_vertical_c_pngSize, 20, 348 },
        { "bar_vertical_d_png", bar_vertical_d_png, bar_vertical_d_pngSize, 20, 348 },
        { "bar_horizontal_a_png", bar_horizontal_a_png, bar_horizontal_a_pngSize, 1169, 13 },
        { "bar_horizontal_b_png", bar_horizontal_b_png, bar_horizontal_b_pngSize, 1167, 14 },
        { "dot_png", dot_png, dot_pngSize, 54, 53 },
        { "help_png", help_png, help_pngSize, 910, 1230 },
    };
    // Returns a reference, not a copy, so the table lives until the program ends.
    return table;
}

} // namespace tk::vx::test
