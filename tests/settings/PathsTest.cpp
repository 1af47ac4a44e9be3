#include "TemporaryRoots.h"
#include "platform/Paths.h"

#include <functional>

using tk::vx::test::ScopedEnvironmentVariable;
namespace platform = tk::vx::platform;

namespace
{
struct FolderCase
{
    const char* label;
    const char* variable;
    std::function<juce::File()> folder;
    const char* belowVariable; // where the folder lies below the variable's path
    const char* belowDefault;  // where it lies when the variable is unusable: below HOME, or "/" for the system root
    bool defaultIsBelowHome;
};

const FolderCase folderCases[] = {
    { "user settings", "XDG_CONFIG_HOME", platform::userApplicationSupportFolder, "", ".config", true },
    { "user presets", "XDG_DATA_HOME", platform::userPresetsFolder, "presets", ".local/share/presets", true },
    { "all users", "QUORVENDA_SYSTEM_ROOT", platform::allUsersApplicationSupportFolder, "var/lib", "var/lib", false },
};
} // namespace

// Every root follows its variable; when the variable is missing, empty or relative (which the
// XDG rules call invalid) the folder falls back to its default.
TEST (PlatformFolders, FollowTheEnvironmentAndFallBackToDefaults)
{
    const auto redirected = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("redirected-root");
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("fake-home");
    const ScopedEnvironmentVariable fakeHome ("HOME", home.getFullPathName().toRawUTF8());

    for (const auto& c : folderCases)
    {
        SCOPED_TRACE (c.label);
        const auto fallback = c.defaultIsBelowHome ? home.getChildFile (c.belowDefault) : juce::File ("/").getChildFile (c.belowDefault);

        {
            const ScopedEnvironmentVariable set (c.variable, redirected.getFullPathName().toRawUTF8());
            EXPECT_EQ (c.folder().getFullPathName(), redirected.getChildFile (c.belowVariable).getFullPathName());
        }

        for (const char* unusable : { (const char*) nullptr, "", "relative/folder", "~/tilde" })
        {
            SCOPED_TRACE (unusable == nullptr ? "unset" : unusable);
            const ScopedEnvironmentVariable set (c.variable, unusable);
            EXPECT_EQ (c.folder().getFullPathName(), fallback.getFullPathName());
        }
    }
}

// The test main moves every root into a temporary folder, so no test reaches the real ones.
TEST (PlatformFolders, TestRunUsesTemporaryRoots)
{
    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);

    for (const auto& folder : { platform::userApplicationSupportFolder(), platform::userPresetsFolder(), platform::allUsersApplicationSupportFolder() })
        EXPECT_TRUE (folder.isAChildOf (temp)) << folder.getFullPathName();
}
