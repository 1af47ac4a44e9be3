#include "FuzzSupport.h"

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>

namespace tk::vx::fuzz
{
void fail (const char* file, int line, const char* condition)
{
    std::fprintf (stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

void redirectHomeToTemporaryFolder()
{
    // Removed again when the process ends normally.
    static const struct TemporaryRoot
    {
        ~TemporaryRoot() { folder.deleteRecursively(); }
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("quorvenda-fuzz-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    } temporaryRoot;

    const auto& root = temporaryRoot.folder;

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
}
} // namespace tk::vx::fuzz
