#pragma once

// Byte-level builders and sample trees in JUCE's binary ValueTree format, shared by the
// reader tests and the program that writes the fuzzers' seed corpus.

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace tk::vx::testing
{
inline juce::MemoryBlock bytesOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

/** Writes the format by hand, so tests can state counts and sizes that no writer would. */
class TreeBytes
{
public:
    /** The bytes as given, then the terminator (no UTF-8 check, unlike juce::String). */
    TreeBytes& text (const char* zeroTerminated)
    {
        out.write (zeroTerminated, std::strlen (zeroTerminated) + 1);
        return *this;
    }

    TreeBytes& count (int value)
    {
        out.writeCompressedInt (value);
        return *this;
    }

    TreeBytes& raw (std::initializer_list<uint8_t> bytes)
    {
        for (auto b : bytes)
            out.writeByte (static_cast<char> (b));

        return *this;
    }

    TreeBytes& append (const juce::MemoryBlock& block)
    {
        out << block;
        return *this;
    }

    TreeBytes& value (const juce::var& v)
    {
        v.writeToStream (out);
        return *this;
    }

    /** An empty tree of the given type: type, no properties, no children. */
    TreeBytes& leaf (const char* type) { return text (type).count (0).count (0); }

    juce::MemoryBlock block() const { return out.getMemoryBlock(); }

private:
    juce::MemoryOutputStream out;
};

struct NamedBytes
{
    std::string name;
    juce::MemoryBlock bytes;
};

/** A state tree shaped like the plug-in's own: 14 PARAM children and two top-level flags. */
inline juce::ValueTree makeStateLikeTree()
{
    juce::ValueTree state ("Quorvenda");
    state.setProperty ("preset_current", "Factory/Vocals Up", nullptr);
    state.setProperty ("soft_bypass", 0, nullptr);

    const char* ids[] = { "Center Prominence", "Level Trim", "Center Width", "Center Bandpass Low",
                          "Center Bandpass Low Slope", "Center Bandpass High", "Center Bandpass High Slope",
                          "Mute Left", "Mute Center", "Mute Right", "Link LR Mutes", "Left Gain", "Center Gain",
                          "Right Gain" };
    const double values[] = { 3.5, -1.25, 0.4, 120.0, -24.0, 12000.0, -12.0, 0, 1, 0, 1, -6.0, 0.0, -100.0 };

    for (size_t i = 0; i < std::size (ids); ++i)
        state.appendChild (juce::ValueTree ("PARAM", { { "id", ids[i] }, { "value", values[i] } }), nullptr);

    return state;
}

/** Every kind of value JUCE writes, nested arrays, children, grandchildren and a string long
    enough to need a three-byte size.
*/
inline juce::ValueTree makeAllKindsTree()
{
    juce::MemoryBlock allBytes;

    for (int i = 0; i < 256; ++i)
        allBytes.append (&i, 1);

    juce::Array<juce::var> inner { 3.0, juce::var (juce::MemoryBlock ("\0x", 2)), juce::var() };
    juce::Array<juce::var> outer { 1, "two", juce::var (inner), juce::Array<juce::var>(), (juce::int64) -5 };

    juce::ValueTree tree ("Kinds");
    tree.setProperty ("void", juce::var(), nullptr);
    tree.setProperty ("int", -123456, nullptr);
    tree.setProperty ("intMax", std::numeric_limits<int>::max(), nullptr);
    tree.setProperty ("intMin", std::numeric_limits<int>::min(), nullptr);
    tree.setProperty ("true", true, nullptr);
    tree.setProperty ("false", false, nullptr);
    tree.setProperty ("double", 0.1, nullptr);
    tree.setProperty ("negativeZero", -0.0, nullptr);
    tree.setProperty ("int64", (juce::int64) 1 << 40, nullptr);
    tree.setProperty ("text", juce::String (juce::CharPointer_UTF8 ("Vocals \xc3\xa9t\xc3\xa9 \xe2\x9c\x93")), nullptr);
    tree.setProperty ("emptyText", juce::String(), nullptr);
    tree.setProperty ("binary", allBytes, nullptr);
    tree.setProperty ("emptyBinary", juce::MemoryBlock(), nullptr);
    tree.setProperty ("array", outer, nullptr);
    tree.setProperty ("longText", juce::String::repeatedString ("abc", 23000), nullptr);

    juce::ValueTree child ("Child", { { "a", 1 }, { "b", "x" } });
    child.appendChild (juce::ValueTree ("Grandchild", { { "c", 2.5 } }), nullptr);
    tree.appendChild (child, nullptr);
    tree.appendChild (juce::ValueTree ("Empty"), nullptr);
    return tree;
}

/** Trees nested `levels` deep (the root counts as one level). */
inline juce::MemoryBlock nestedTrees (int levels)
{
    TreeBytes bytes;

    for (int i = 1; i < levels; ++i)
        bytes.text ("T").count (0).count (1);

    return bytes.leaf ("T").block();
}

/** A root tree whose one property holds `levels` arrays nested in each other, the innermost
    holding one void value. Each array's size field matches its content.
*/
inline juce::MemoryBlock nestedArrays (int levels)
{
    const auto compressedIntBytes = [] (size_t value)
    {
        size_t n = 1;

        for (; value > 0; value >>= 8)
            ++n;

        return n;
    };

    std::vector<size_t> contentBytes (static_cast<size_t> (levels) + 1);
    size_t encoded = 1; // the innermost void value

    for (int level = 1; level <= levels; ++level)
    {
        contentBytes[(size_t) level] = 2 + encoded; // element count 1, then the inner value
        encoded = compressedIntBytes (contentBytes[(size_t) level] + 1) + 1 + contentBytes[(size_t) level];
    }

    TreeBytes bytes;
    bytes.text ("T").count (1).text ("p");

    for (int level = levels; level >= 1; --level)
        bytes.count ((int) contentBytes[(size_t) level] + 1).raw ({ 7 }).count (1);

    return bytes.raw ({ 0 }).count (0).block();
}

/** A root tree carrying `numEntries` trees and properties in all. */
inline juce::MemoryBlock treeWithEntries (int numEntries)
{
    TreeBytes bytes;
    bytes.text ("T").count (numEntries - 1);

    for (int i = 1; i < numEntries; ++i)
        bytes.text (("p" + std::to_string (i)).c_str()).count (0);

    return bytes.count (0).block();
}

/** Well-formed data built from real trees by JUCE's writer. */
inline std::vector<NamedBytes> realTreeSamples()
{
    return { { "state", bytesOf (makeStateLikeTree()) },
             { "all_kinds", bytesOf (makeAllKindsTree()) },
             { "single_leaf", bytesOf (juce::ValueTree ("Quorvenda")) } };
}

/** A malformed input beside the well-formed input it was made from, so a test can show the
    refusal comes from the one defect.
*/
struct CorruptedSample
{
    std::string name;
    juce::MemoryBlock wellFormed;
    juce::MemoryBlock corrupt;
};

inline std::vector<CorruptedSample> corruptedSamples()
{
    constexpr int huge = 0x7fffffff;
    const auto withPropertyCount = [] (int n) { return TreeBytes().text ("T").count (n).text ("p").count (0).count (0).block(); };
    const auto withChildCount = [] (int n) { return TreeBytes().text ("T").count (0).count (n).leaf ("C").block(); };
    // A tree with one property "p" whose value is given raw: its compressed size, marker, content.
    const auto withValue = [] (std::initializer_list<uint8_t> value)
    { return TreeBytes().text ("T").count (1).text ("p").raw (value).count (0).block(); };
    const auto withPropertyName = [] (const char* name) { return TreeBytes().text ("T").count (1).text (name).count (0).count (0).block(); };
    const auto withChildType = [] (const char* type) { return TreeBytes().text ("T").count (0).count (1).leaf (type).block(); };

    return {
        { "huge property count", withPropertyCount (1), withPropertyCount (huge) },
        { "property count one too many", withPropertyCount (1), withPropertyCount (2) },
        { "huge child count", withChildCount (1), withChildCount (huge) },
        { "child count one too many", withChildCount (1), withChildCount (2) },
        { "huge string size", withValue ({ 1, 3, 5, 'a', 0 }), withValue ({ 4, 0xff, 0xff, 0xff, 0x7f, 5, 'a', 0 }) },
        { "huge binary size", withValue ({ 1, 3, 8, 1, 2 }), withValue ({ 4, 0xff, 0xff, 0xff, 0x7f, 8, 1, 2 }) },
        { "string size past the end", withValue ({ 1, 3, 5, 'a', 0 }), withValue ({ 1, 40, 5, 'a', 0 }) },
        { "huge array count", withValue ({ 1, 4, 7, 1, 1, 0 }), withValue ({ 1, 7, 7, 4, 0xff, 0xff, 0xff, 0x7f, 0 }) },
        { "array size short of its elements", withValue ({ 1, 5, 7, 1, 2, 0, 0 }), withValue ({ 1, 4, 7, 1, 2, 0, 0 }) },
        { "array size beyond its elements", withValue ({ 1, 4, 7, 1, 1, 0 }), withValue ({ 1, 5, 7, 1, 1, 0 }) },
        { "int with size 3", withValue ({ 1, 5, 1, 1, 2, 3, 4 }), withValue ({ 1, 3, 1, 1, 2, 3, 4 }) },
        { "double with size 10", withValue ({ 1, 9, 4, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f }), withValue ({ 1, 10, 4, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f }) },
        { "bool with a payload", withValue ({ 1, 1, 2 }), withValue ({ 1, 2, 2, 0 }) },
        { "compressed int of 5 bytes", withValue ({ 4, 5, 0, 0, 0, 1, 7, 0, 0, 0 }), withValue ({ 5, 5, 0, 0, 0, 0, 1, 7, 0, 0, 0 }) },
        { "compressed int of 127 bytes", withPropertyCount (1), TreeBytes().text ("T").raw ({ 0x7f, 1 }).text ("p").count (0).count (0).block() },
        { "negative property count", withPropertyCount (1), TreeBytes().text ("T").raw ({ 0x81, 1 }).text ("p").count (0).count (0).block() },
        { "negative zero child count", TreeBytes().text ("T").count (0).raw ({ 0 }).block(), TreeBytes().text ("T").count (0).raw ({ 0x80 }).block() },
        { "negative value size", withValue ({ 1, 1, 2 }), withValue ({ 0x81, 1, 2 }) },
        { "count above INT_MAX", TreeBytes().text ("T").count (0).raw ({ 4, 0, 0, 0, 0 }).block(),
          TreeBytes().text ("T").count (0).raw ({ 4, 0, 0, 0, 0x80 }).block() },
        { "empty property name", withPropertyName ("p"), withPropertyName ("") },
        { "repeated property name", TreeBytes().text ("T").count (2).text ("p").count (0).text ("q").count (0).count (0).block(),
          TreeBytes().text ("T").count (2).text ("p").count (0).text ("p").count (0).count (0).block() },
        { "empty child type", withChildType ("C"), withChildType ("") },
        { "overlong character in a property name", withPropertyName ("a\xc3\xa9"), withPropertyName ("a\xc1\xa9") },
        { "encoded zero in a property name", withPropertyName ("id"), withPropertyName ("id\xc0\x80") },
        { "surrogate in a child type", withChildType ("\xe2\x9c\x93"), withChildType ("\xed\xa0\x80") },
        { "character above U+10FFFF in a child type", withChildType ("\xf4\x8f\xbf\xbf"), withChildType ("\xf4\x90\x80\x80") },
        { "stray continuation byte in a string value", withValue ({ 1, 4, 5, 0xc3, 0xa9, 0 }), withValue ({ 1, 4, 5, 0xa9, 0xc3, 0 }) },
        { "unterminated type", TreeBytes().leaf ("T").block(), TreeBytes().raw ({ 'T' }).block() },
        { "trees nested 33 levels", nestedTrees (32), nestedTrees (33) },
        { "trees nested 100000 levels", nestedTrees (32), nestedTrees (100000) },
        { "arrays nested 32 levels below the root", nestedArrays (31), nestedArrays (32) },
        { "arrays nested 100000 levels", nestedArrays (31), nestedArrays (100000) },
        { "8193 trees and properties", treeWithEntries (8192), treeWithEntries (8193) },
    };
}

} // namespace tk::vx::testing
