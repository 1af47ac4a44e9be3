#include "core/ValueTreeReader.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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

/** Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. JUCE decodes other
    bytes into different characters, and then writes a name back with a length that no longer
    matches its bytes, leaving the next save unreadable.
*/
bool isUtf8 (const uint8_t* text, const uint8_t* textEnd) noexcept
{
    while (text < textEnd)
    {
        const auto lead = *text++;

        if (lead < 0x80)
            continue;

        int numContinuations = 0;
        uint8_t secondMin = 0x80, secondMax = 0xbf;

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

        if (textEnd - text < numContinuations || *text < secondMin || *text > secondMax)
            return false;

        for (int i = 0; i < numContinuations; ++i)
            if ((*text++ & 0xc0) != 0x80)
                return false;
    }

    return true;
}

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

    bool isWellFormedTree (int level) noexcept
    {
        if (level > maxValueTreeNestingLevels || ! takeEntry() || ! skipNonEmptyString())
            return false;

        uint32_t numProperties = 0;

        if (! readCount (numProperties, minPropertyBytes))
            return false;

        for (uint32_t i = 0; i < numProperties; ++i)
            if (! takeEntry() || ! skipNonEmptyString() || ! isWellFormedVar (level))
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

        if ((sizeByte & 0x80) != 0 || numBytes > 4 || numBytes > bytesLeft())
            return false;

        value = 0;

        for (size_t i = 0; i < numBytes; ++i)
            value |= static_cast<uint32_t> (position[i]) << (8 * i);

        position += numBytes;
        return value <= static_cast<uint32_t> (std::numeric_limits<int>::max());
    }

    bool readCount (uint32_t& count, size_t minBytesPerItem) noexcept
    {
        return readCompressedInt (count) && count <= bytesLeft() / minBytesPerItem;
    }

    bool skipNonEmptyString() noexcept
    {
        const auto* text = position;

        while (position < end)
            if (*position++ == 0)
                return position - text > 1 && isUtf8 (text, position - 1);

        return false;
    }

    // JUCE keeps the content up to its first zero byte as the string.
    bool skipStringContent (size_t numBytes) noexcept
    {
        if (numBytes > bytesLeft())
            return false;

        const auto* text = position;
        position += numBytes;
        const auto* terminator = std::find (text, position, uint8_t { 0 });
        return isUtf8 (text, terminator);
    }

    bool isWellFormedVar (int ownerLevel) noexcept
    {
        uint32_t numBytes = 0;

        if (! readCompressedInt (numBytes))
            return false;

        if (numBytes == 0)
            return true; // void

        if (numBytes > bytesLeft())
            return false;

        const auto marker = *position++;
        const auto contentBytes = static_cast<size_t> (numBytes - 1);

        switch (marker)
        {
            case markerInt:       return contentBytes == 4 && skip (4);
            case markerInt64:
            case markerDouble:    return contentBytes == 8 && skip (8);
            case markerBoolTrue:
            case markerBoolFalse: return contentBytes == 0;
            case markerString:    return skipStringContent (contentBytes);
            case markerArray:     return isWellFormedArray (ownerLevel + 1, contentBytes);
            default:              return skip (contentBytes); // binary, or skipped by JUCE
        }
    }

    bool isWellFormedArray (int level, size_t contentBytes) noexcept
    {
        if (level > maxValueTreeNestingLevels)
            return false;

        const auto* contentEnd = position + contentBytes;
        uint32_t numElements = 0;

        if (! readCount (numElements, minVarBytes))
            return false;

        for (uint32_t i = 0; i < numElements; ++i)
            if (position >= contentEnd || ! isWellFormedVar (level))
                return false;

        return position == contentEnd;
    }

    const uint8_t* const start;
    const uint8_t* position;
    const uint8_t* const end;
    int numEntries = 0;
};

} // namespace

size_t wellFormedValueTreeSize (const void* data, size_t numBytes) noexcept
{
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

    if (input.getPosition() != static_cast<juce::int64> (treeBytes))
        return {};

    return tree;
}

} // namespace tk::vx
