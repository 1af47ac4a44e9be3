/*
 * Checks a serialised juce::ValueTree before JUCE's own reader sees it. FormatChecker walks the
 * type, properties, values and children, checking every read against the end of the data and
 * counting entries and nesting levels, and reports how many bytes the tree spans.
 * wellFormedValueTreeSize runs that walk from level 1. readValueTreeChecked then gives exactly
 * those bytes to juce::ValueTree::readFromStream and keeps the tree only if that reader consumed
 * all of them. isStrictUtf8 is the rule applied to every name and to the text of each string
 * value.
 */
#include "core/ValueTreeReader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace tk::vx
{
namespace
{
// The markers that juce::var::readFromStream understands; any other marker is skipped.
enum VarMarker : uint8_t
{
    markerInt = 1,
    markerBoolTrue = 2,
    markerBoolFalse = 3,
    markerDouble = 4,
    markerString = 5,
    markerInt64 = 6,
    markerArray = 7,
    markerBinary = 8
};

// Smallest encodings, used to refuse counts the remaining bytes cannot hold before looping.
constexpr size_t minPropertyBytes = 3; // one-character name with terminator, void value
constexpr size_t minTreeBytes = 4;     // one-character type with terminator, two zero counts
constexpr size_t minVarBytes = 1;      // void value

/** Walks the bytes exactly as JUCE's reader would, with every read bounds-checked, and
    answers whether that reader would take the well-formed path from start to finish.
*/
class FormatChecker
{
public:
    FormatChecker (const uint8_t* data, size_t numBytes) noexcept : start (data), position (data), end (data + numBytes) {}

    size_t bytesRead() const noexcept { return static_cast<size_t> (position - start); }

    bool isWellFormedTree (int level)
    {
        // The nesting level is checked before the tree counts as an entry, and the tree is counted
        // before its type name is read.
        if (level > maxValueTreeNestingLevels || ! takeEntry() || ! skipNonEmptyString())
            return false;

        uint32_t numProperties = 0;

        // The count is refused before reserve, so the vector can never reserve more than the
        // remaining bytes can hold.
        if (! readCount (numProperties, minPropertyBytes))
            return false;

        std::vector<std::string_view> names;
        names.reserve (numProperties);

        for (uint32_t i = 0; i < numProperties; ++i)
        {
            // The view runs from here to just past the terminator, so every name carries its zero
            // byte, which leaves equality unchanged.
            const auto* name = reinterpret_cast<const char*> (position);

            if (! takeEntry() || ! skipNonEmptyString())
                return false;

            names.emplace_back (name, static_cast<size_t> (reinterpret_cast<const char*> (position) - name));

            if (! isWellFormedVar (level))
                return false;
        }

        // JUCE keeps one of two same-named properties, comparing the values on the way.
        std::sort (names.begin(), names.end());

        if (std::adjacent_find (names.begin(), names.end()) != names.end())
            return false;

        uint32_t numChildren = 0;

        if (! readCount (numChildren, minTreeBytes))
            return false;

        for (uint32_t i = 0; i < numChildren; ++i)
            if (! isWellFormedTree (level + 1))
                return false;

        return true;
    }

private:
    // A single counter serves the whole read, so the limit applies to the total across all trees,
    // not to each tree.
    bool takeEntry() noexcept { return ++numEntries <= maxValueTreeEntries; }

    size_t bytesLeft() const noexcept { return static_cast<size_t> (end - position); }

    bool skip (size_t numBytes) noexcept
    {
        if (numBytes > bytesLeft())
            return false;

        position += numBytes;
        return true;
    }

    // Mirrors juce::InputStream::readCompressedInt, refusing what only corrupt data holds.
    bool readCompressedInt (uint32_t& value) noexcept
    {
        if (bytesLeft() == 0)
            return false;

        const auto sizeByte = *position++;
        const auto numBytes = static_cast<size_t> (sizeByte & 0x7f);

        // A set top bit (a negative number in JUCE's encoding) or more than 4 bytes is refused.
        // The bytes 0x02 0x10 0x00 read as 16, least significant byte first.
        if ((sizeByte & 0x80) != 0 || numBytes > 4 || numBytes > bytesLeft())
            return false;

        value = 0;

        for (size_t i = 0; i < numBytes; ++i)
            value |= static_cast<uint32_t> (position[i]) << (8 * i);

        position += numBytes;
        // JUCE reads the value as an int, so anything above INT_MAX would become negative there.
        return value <= static_cast<uint32_t> (std::numeric_limits<int>::max());
    }

    bool readCount (uint32_t& count, size_t minBytesPerItem) noexcept
    {
        return readCompressedInt (count) && count <= bytesLeft() / minBytesPerItem;
    }

    bool skipNonEmptyString() noexcept
    {
        const auto* text = position;

        // Reaching end without a zero byte means the string is truncated. Length > 1 needs at
        // least one character, and the terminator is left out of the UTF-8 check.
        while (position < end)
            if (*position++ == 0)
                return position - text > 1 && isStrictUtf8 (text, static_cast<size_t> (position - 1 - text));

        return false;
    }

    // JUCE keeps the content up to its first zero byte as the string.
    bool skipStringContent (size_t numBytes) noexcept
    {
        if (numBytes > bytesLeft())
            return false;

        const auto* text = position;
        position += numBytes;
        // With no zero byte in the content, find returns position, so the whole content is
        // checked.
        const auto* terminator = std::find (text, position, uint8_t { 0 });
        return isStrictUtf8 (text, static_cast<size_t> (terminator - text));
    }

    bool isWellFormedVar (int ownerLevel) noexcept
    {
        uint32_t numBytes = 0;

        if (! readCompressedInt (numBytes))
            return false;

        if (numBytes == 0)
            return true; // void

        // numBytes counts the marker byte too, so this check also guarantees that the marker
        // exists and that contentBytes fits.
        if (numBytes > bytesLeft())
            return false;

        const auto marker = *position++;
        const auto contentBytes = static_cast<size_t> (numBytes - 1);

        switch (marker)
        {
            // For example, a size field of 5 is the marker plus 4 bytes of int.
            case markerInt:       return contentBytes == 4 && skip (4);
            case markerInt64:
            case markerDouble:    return contentBytes == 8 && skip (8);
            case markerBoolTrue:
            case markerBoolFalse: return contentBytes == 0;
            case markerString:    return skipStringContent (contentBytes);
            // Array values sit one level below the tree or array that holds them.
            case markerArray:     return isWellFormedArray (ownerLevel + 1, contentBytes);
            case markerBinary:    return skip (contentBytes);
            default:              return skip (contentBytes); // JUCE skips it and reads void
        }
    }

    bool isWellFormedArray (int level, size_t contentBytes) noexcept
    {
        if (level > maxValueTreeNestingLevels)
            return false;

        const auto* contentEnd = position + contentBytes;
        uint32_t numElements = 0;

        // Each element takes at least one byte. Elements that run past contentEnd are caught by
        // the loop, not by readCount.
        if (! readCount (numElements, minVarBytes))
            return false;

        for (uint32_t i = 0; i < numElements; ++i)
            if (position >= contentEnd || ! isWellFormedVar (level))
                return false;

        // The elements must fill the declared content exactly, with no bytes left over.
        return position == contentEnd;
    }

    const uint8_t* const start;
    const uint8_t* position;
    const uint8_t* const end;
    int numEntries = 0;
};

} // namespace

bool isStrictUtf8 (const void* data, size_t numBytes) noexcept
{
    if (numBytes == 0)
        return true;

    const auto* text = static_cast<const uint8_t*> (data);
    const auto* const textEnd = text + numBytes;

    while (text < textEnd)
    {
        const auto lead = *text++;

        if (lead < 0x80)
            continue;

        int numContinuations = 0;
        uint8_t secondMin = 0x80, secondMax = 0xbf;

        // Refused here are continuation bytes used as leads (0x80–0xbf), the overlong leads 0xc0
        // and 0xc1, and leads from 0xf5 up.
        if (lead >= 0xc2 && lead <= 0xdf)
            numContinuations = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
            numContinuations = 2;
        else if (lead >= 0xf0 && lead <= 0xf4)
            numContinuations = 3;
        else
            return false;

        if (lead == 0xe0)
            secondMin = 0xa0; // overlong
        else if (lead == 0xed)
            secondMax = 0x9f; // surrogates
        else if (lead == 0xf0)
            secondMin = 0x90; // overlong
        else if (lead == 0xf4)
            secondMax = 0x8f; // above U+10FFFF

        // Only the second byte has a narrowed range. E0 80 80 is refused because 0x80 < 0xa0; the
        // loop then checks that every continuation byte has the form 10xxxxxx.
        if (textEnd - text < numContinuations || *text < secondMin || *text > secondMax)
            return false;

        for (int i = 0; i < numContinuations; ++i)
            if ((*text++ & 0xc0) != 0x80)
                return false;
    }

    return true;
}

size_t wellFormedValueTreeSize (const void* data, size_t numBytes)
{
    // 0 means refusal, since no well-formed tree spans zero bytes.
    if (data == nullptr || numBytes == 0)
        return 0;

    FormatChecker checker (static_cast<const uint8_t*> (data), numBytes);
    return checker.isWellFormedTree (1) ? checker.bytesRead() : 0;
}

juce::ValueTree readValueTreeChecked (const void* data, size_t numBytes)
{
    const auto treeBytes = wellFormedValueTreeSize (data, numBytes);

    if (treeBytes == 0)
        return {};

    // JUCE's reader sees only the checked bytes and must take all of them, or the two disagree.
    juce::MemoryInputStream input (data, treeBytes, false);
    auto tree = juce::ValueTree::readFromStream (input);

    // If JUCE's reader stopped early, the two readers disagree about the data, so the tree is
    // dropped.
    if (input.getPosition() != static_cast<juce::int64> (treeBytes))
        return {};

    return tree;
}

} // namespace tk::vx
