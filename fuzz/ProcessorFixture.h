#pragma once

// One test processor per fuzz process, in a temporary home, with JUCE's message manager.

#include "support/TestProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tk::vx::fuzz
{
/** Created at the first call, in a temporary home; destroyed, with JUCE's message manager,
    when the process exits.
*/
test::TestProcessor& fuzzedProcessor();

/** The host's view of the state: what getStateInformation writes. */
juce::MemoryBlock savedState (test::TestProcessor&);

/** Every parameter finite and within its range, and the saved state a product tree that the
    checked reader takes back.
*/
void checkStateIsSound (test::TestProcessor&);

/** The raw values of all parameters, for comparing before and after. */
std::vector<float> parameterValues (test::TestProcessor&);
} // namespace tk::vx::fuzz
