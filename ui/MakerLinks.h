#pragma once

#include <juce_core/juce_core.h>

namespace tk::vx
{
/** The account page of the maker's website, on the host that serves the update feed. */
juce::URL makerWebsiteAddress();

/** The product's manual: "<product>-manual.pdf" in the maker's folder of the all-users folder. */
juce::File manualFile (const juce::String& makerName, const juce::String& productNameLowerCase);
} // namespace tk::vx
