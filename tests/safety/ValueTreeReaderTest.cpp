/*
 * Tests the checked tree reader against JUCE's own reader. Well-formed data, real or unusual, must
 * read to the same tree as JUCE reads, compared by re-serialising both. Each single-defect
 * corruption, every truncation and every non-strict UTF-8 string must be refused, and the size
 * measure must count only the tree's bytes and give 0 for corrupt input.
 */
#include "core/ValueTreeReader.h"
#include "safety/TreeSamples.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tk::vx;
using namespace tk::vx::testing;

namespace
{
// Trees are compared through their serialised bytes in hex, so property order, value types and
// children all count, and a failure shows where the bytes differ.
std::string hexOf (const juce::ValueTree& tree)
{
    const auto bytes = bytesOf (tree);
    return juce::String::toHexString (bytes.getData(), (int) bytes.getSize()).toStdString();
}

juce::ValueTree readChecked (const juce::MemoryBlock& bytes)
{
    return readValueTreeChecked (bytes.getData(), bytes.getSize());
}

juce::ValueTree readByJuce (const juce::MemoryBlock& bytes)
{
    return juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
}

// The checked reader must accept the data and give the same bytes as JUCE's reader. A refusal
// fails here even when JUCE would also refuse.
void expectSameAsJuce (const juce::MemoryBlock& bytes)
{
    const auto checked = readChecked (bytes);
    const auto byJuce = readByJuce (bytes);
    EXPECT_TRUE (checked.isValid());
    EXPECT_EQ (checked.isValid(), byJuce.isValid());
    EXPECT_EQ (hexOf (checked), hexOf (byJuce));
}

struct ExpectedReading
{
    std::string name;
    juce::MemoryBlock bytes;
    juce::ValueTree expected;
};

// Seven extra bytes after the tree. Readers must stop at the tree's end, and the size measure must
// leave them out.
juce::MemoryBlock withTrailingBytes (juce::MemoryBlock block)
{
    block.append ("garbage", 7);
    return block;
}
} // namespace

TEST (ValueTreeReader, ReadsRealTreesExactlyAsWritten)
{
    for (const auto& sample : realTreeSamples())
    {
        SCOPED_TRACE (sample.name);
        expectSameAsJuce (sample.bytes);
        // Reading the bytes then writing the tree again must reproduce the input exactly.
        EXPECT_TRUE (bytesOf (readChecked (sample.bytes)) == sample.bytes);
    }
}

TEST (ValueTreeReader, ReadsUnusualButWellFormedDataAsJuceDoes)
{
    const juce::ValueTree state = makeStateLikeTree();
    // In the third case, {4, 1, 0, 0, 0} states a property count of 1 using four bytes where one
    // would do, and {3, 0, 0, 0} states zero children the same way. Both must still be read.
    const std::vector<ExpectedReading> cases {
        { "trailing bytes are ignored", withTrailingBytes (bytesOf (state)), state },
        { "undefined and unknown markers read as void",
          TreeBytes().text ("T").count (3).text ("u").raw ({ 1, 1, 9 }).text ("x").raw ({ 1, 3, 200, 1, 2 }).text ("after").value (7).count (0).block(),
          juce::ValueTree ("T", { { "u", juce::var() }, { "x", juce::var() }, { "after", 7 } }) },
        { "counts and sizes in more bytes than needed",
          TreeBytes().text ("T").raw ({ 4, 1, 0, 0, 0 }).text ("p").raw ({ 2, 5, 0, 1, 9, 0, 0, 0 }).raw ({ 3, 0, 0, 0 }).block(),
          juce::ValueTree ("T", { { "p", 9 } }) },
        { "string value without its terminator",
          TreeBytes().text ("T").count (1).text ("p").raw ({ 1, 3, 5, 'a', 'b' }).count (0).block(),
          juce::ValueTree ("T", { { "p", "ab" } }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectSameAsJuce (c.bytes);
        EXPECT_EQ (hexOf (readChecked (c.bytes)), hexOf (c.expected));
    }
}

TEST (ValueTreeReader, GivesAnInvalidTreeForTheEncodingOfOne)
{
    // Serialising an invalid tree gives bytes that both readers must turn back into an invalid
    // tree.
    const auto bytes = bytesOf (juce::ValueTree());
    EXPECT_FALSE (readByJuce (bytes).isValid());
    EXPECT_FALSE (readChecked (bytes).isValid());
}

TEST (ValueTreeReader, MeasuresTheTreeWithoutTrailingBytes)
{
    const auto tree = bytesOf (makeStateLikeTree());
    EXPECT_EQ (wellFormedValueTreeSize (tree.getData(), tree.getSize()), tree.getSize());

    const auto padded = withTrailingBytes (tree);
    EXPECT_EQ (wellFormedValueTreeSize (padded.getData(), padded.getSize()), tree.getSize());
}

// Each corrupt input differs from a well-formed one by a single defect; the well-formed one
// must read as JUCE reads it, the corrupt one must be refused (without reserving what its
// counts claim, and without recursing as deep as it nests).
TEST (ValueTreeReader, RefusesEachCorruptionOfAWellFormedTree)
{
    for (const auto& sample : corruptedSamples())
    {
        SCOPED_TRACE (sample.name);
        expectSameAsJuce (sample.wellFormed);
        EXPECT_FALSE (readChecked (sample.corrupt).isValid());
        EXPECT_EQ (wellFormedValueTreeSize (sample.corrupt.getData(), sample.corrupt.getSize()), 0u);
    }
}

TEST (ValueTreeReader, RefusesEveryTruncation)
{
    // A null pointer is refused both with size 0 and with a nonzero size.
    EXPECT_FALSE (readValueTreeChecked (nullptr, 0).isValid());
    EXPECT_FALSE (readValueTreeChecked (nullptr, 100).isValid());

    for (const auto& sample : realTreeSamples())
    {
        SCOPED_TRACE (sample.name);
        std::vector<size_t> acceptedLengths;

        // Every prefix shorter than the full data is tried, starting from zero bytes.
        for (size_t length = 0; length < sample.bytes.getSize(); ++length)
            if (readValueTreeChecked (sample.bytes.getData(), length).isValid())
                acceptedLengths.push_back (length);

        // gtest builds the failure message only when the check fails, so front() is called only
        // when the list is non-empty.
        EXPECT_TRUE (acceptedLengths.empty()) << "first accepted length " << acceptedLengths.front();
    }
}

TEST (ValueTreeReader, TakesOnlyStrictUtf8)
{
    // The accepted list includes the empty string. Each string is passed with its strlen, so none
    // holds an embedded zero byte.
    const char* accepted[] = { "", "plain", "\xc2\x80", "\xdf\xbf", "\xe0\xa0\x80", "\xed\x9f\xbf", "\xee\x80\x80",
                               "\xef\xbf\xbf", "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf" };
    const char* refused[] = { "\x80", "\xbf", "\xc0\x80", "\xc1\xbf", "\xc3", "\xc3" "A", "\xe0\x9f\xbf", "\xe2\x9c",
                              "\xed\xa0\x80", "\xed\xbf\xbf", "\xf0\x8f\xbf\xbf", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80",
                              "\xf8\x88\x80\x80\x80", "\xff" };

    for (const auto* text : accepted)
        EXPECT_TRUE (isStrictUtf8 (text, std::strlen (text))) << juce::String::toHexString (text, (int) std::strlen (text));

    for (const auto* text : refused)
        EXPECT_FALSE (isStrictUtf8 (text, std::strlen (text))) << juce::String::toHexString (text, (int) std::strlen (text));
}
