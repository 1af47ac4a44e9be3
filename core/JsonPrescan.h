#pragma once

#include <juce_core/juce_core.h>

namespace tk::vx
{
/** Whether juce::JSON::parse can read a text from outside the plug-in without undefined
    behaviour, checked in one pass before the text reaches it.

    JUCE's parser recurses once per nesting level, adds up a number's integer digits in a signed
    64-bit integer and its exponent's digits in an int, all without a bound, and after a '-' takes
    whatever character follows for a digit. So this refuses nesting deeper than 32 levels,
    single-quoted strings (the parser takes them, which would hide the rest of the text from this
    scan) and every number that is not a plain JSON number (RFC 8259: no leading '.', no
    leading zeros, digits after '.' and after 'e') with at most 18 integer digits and at most 4
    exponent digits after the exponent's leading zeros. Fractions may be of any length: the
    parser keeps only their first digits. Whatever passes may still be invalid JSON, which the
    parser then refuses.
*/
bool isSafeForJsonParser (const juce::String& text);
} // namespace tk::vx
