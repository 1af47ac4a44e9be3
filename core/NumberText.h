#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace tk::vx
{
/** Reads the number at the start of a text (after white space and an optional sign), ignoring
    whatever follows it, without depending on the C locale.

    A text that starts with no number reads as 0, as juce::String::getDoubleValue does. A number
    beyond the range of a double gives nothing. JUCE's own reading overflows a signed integer
    (undefined behaviour) on long exponents, so text from outside the plug-in goes through here.
    "inf" and "nan" read as themselves; callers decide what a non-finite number means.
*/
std::optional<double> readLeadingNumber (const juce::String& text);
} // namespace tk::vx
