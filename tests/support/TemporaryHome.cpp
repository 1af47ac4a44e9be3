/*
 * Creates a temporary folder named prefix plus a random hex suffix, makes a subfolder for each
 * variable, and sets HOME, the XDG folders and QUORVENDA_SYSTEM_ROOT to them, overwriting existing
 * values for the whole process; the XDG folders lie inside the new home.
 */
#include "support/TemporaryHome.h"

#include <cstdlib>

namespace tk::vx::test
{
juce::File redirectHomeToTemporaryFolder (const juce::String& prefix)
{
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile (prefix + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    root.createDirectory();

    const auto set = [&root] (const char* variable, const char* sub)
    {
        const auto folder = root.getChildFile (sub);
        folder.createDirectory();
        ::setenv (variable, folder.getFullPathName().toRawUTF8(), 1);
    };

    set ("HOME", "home");
    set ("XDG_CONFIG_HOME", "home/.config");
    set ("XDG_DATA_HOME", "home/.local/share");
    set ("XDG_CACHE_HOME", "home/.cache");
    set ("XDG_STATE_HOME", "home/.local/state");
    set ("QUORVENDA_SYSTEM_ROOT", "system");
    return root;
}
} // namespace tk::vx::test
