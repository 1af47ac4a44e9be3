#include <BinaryData.h>

#include <gtest/gtest.h>

TEST (ResourceLookup, UnknownNullAndEmptyNamesGiveNullAndZero)
{
    // The look and feel asks for the first two for its tab icons; the table holds neither.
    const char* const names[] = { "iconsolo_png", "iconlink_png", "", nullptr, "logo_pngx", "LOGO_PNG", "logo.png" };

    for (const auto* name : names)
    {
        int size = 123;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr) << (name != nullptr ? name : "(null)");
        EXPECT_EQ (size, 0) << (name != nullptr ? name : "(null)");
    }
}

// Bytes from 0x80 count as -128..-1 in the hash h = 31 h + c, and only the hash is compared:
// "lo" gives 31 * 108 + 111 = 3459 and "p\xF3" gives 31 * 112 - 13 = 3459, so this other name
// finds the logo. Taking the byte as 243 would give 3715 and find nothing.
TEST (ResourceLookup, HighBytesHashAsNegativeAndOnlyTheHashIsCompared)
{
    int size = 0;
    EXPECT_EQ (BinaryData::getNamedResource ("p\xF3go_png", size), BinaryData::logo_png);
    EXPECT_EQ (size, BinaryData::logo_pngSize);
}
