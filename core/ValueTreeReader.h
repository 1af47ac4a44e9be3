#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>

namespace tk::vx
{
/** Deepest nesting that readValueTreeChecked accepts: the root tree is level 1, and every
    child tree and every array value sits one level below its owner.
*/
constexpr int maxValueTreeNestingLevels = 32;

/** Most trees plus properties that readValueTreeChecked accepts in one read. Every type and
    property name becomes a juce::Identifier in JUCE's global string pool, whose sorted insert
    makes JUCE's reader quadratic in the number of distinct names (100000 of them, under 1 MB,
    take seconds); the plug-in's own state holds about 50.
*/
constexpr int maxValueTreeEntries = 8192;

/** Reads a tree written by juce::ValueTree::writeToStream from outside input (host state,
    preset files) without trusting any count or size in it.

    For well-formed data the result is exactly what juce::ValueTree::readFromData returns.
    Anything else gives an invalid tree, where JUCE's own reader would reserve memory for
    counts the data cannot hold, read past the end, recurse without limit, or return a
    half-read tree. Refused are:
    - data that ends inside the tree (a missing string terminator included);
    - a compressed integer with more than 4 bytes, with its sign bit set, or above INT_MAX
      (every integer of the format is a count or a size);
    - a count of properties, children or array elements that the remaining bytes cannot hold;
    - an empty type name (the root's empty type is JUCE's own encoding of an invalid tree),
      an empty property name;
    - text that is not strict UTF-8 (type and property names, string values up to their first
      zero byte): JUCE's string code steps over a truncated sequence past the end of the text,
      and writes such a name back with a wrong length, corrupting the next save;
    - a property name that appears twice in one tree (JUCE's writer never repeats one);
    - a value whose size field disagrees with its content (int 4, int64 and double 8, bool 0
      bytes after the marker, an array exactly its elements);
    - nesting deeper than maxValueTreeNestingLevels;
    - more than maxValueTreeEntries trees and properties in all.
    Values with a marker that JUCE does not read (the "undefined" marker among them) become
    void after their declared bytes are skipped, as JUCE does. Bytes after a complete tree are
    ignored, as JUCE does: older writers could leave them at the end of a preset file.

    Time and memory grow with numBytes, never with the counts in the data. Any thread but the
    audio thread (it allocates).
*/
juce::ValueTree readValueTreeChecked (const void* data, size_t numBytes);

/** The number of bytes that the well-formed tree at the start of the data spans (trailing
    bytes not counted), or 0 when readValueTreeChecked would refuse the data.
*/
size_t wellFormedValueTreeSize (const void* data, size_t numBytes);

/** True when the bytes are strict UTF-8: no overlong forms, no surrogates, nothing above
    U+10FFFF, no truncated sequence. The rule readValueTreeChecked applies to text; check other
    outside text with it before it becomes a juce::String.
*/
bool isStrictUtf8 (const void* data, size_t numBytes) noexcept;

} // namespace tk::vx
