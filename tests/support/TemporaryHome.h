#pragma once

#include <juce_core/juce_core.h>

namespace tk::vx::test
{
/** Points HOME, the XDG folders and the all-users root at new folders below a fresh temporary
    folder (named prefix + a random suffix), so nothing touches the real user or system folders.
    Returns that temporary folder; the caller decides whether to remove it at exit.
*/
juce::File redirectHomeToTemporaryFolder (const juce::String& prefix);
} // namespace tk::vx::test
