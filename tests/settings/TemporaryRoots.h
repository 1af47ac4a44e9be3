/*
 * Test fixtures that point every settings root at a throwaway folder. ScopedEnvironmentVariable
 * sets or removes one environment variable for its lifetime and restores the earlier state when
 * destroyed. TemporaryRoots creates a fresh random folder for each test and redirects the two XDG
 * roots and the system root into it. It also exposes the folders the tests expect the settings
 * files in, and deletes everything in TearDown. The roots are redirected before any test body
 * runs.
 */
#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace tk::vx::test
{
/** Sets (or, with nullptr, removes) an environment variable and puts the old value back. */
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* variableName, const char* value)
        : name (variableName)
    {
        // The old value is copied into a std::string before apply, because setenv may replace the
        // storage that getenv's pointer refers to.
        if (const auto* old = std::getenv (variableName))
            previous = std::string (old);

        apply (value);
    }

    // An empty previous means the variable was unset, so it is removed again rather than set to an
    // empty string.
    ~ScopedEnvironmentVariable() { apply (previous ? previous->c_str() : nullptr); }

private:
    void apply (const char* value)
    {
        if (value != nullptr)
            ::setenv (name.c_str(), value, 1);
        else
            ::unsetenv (name.c_str());

        // Re-reads TZ so that local time conversions use the new zone at once; the time tests
        // depend on this when they switch zones.
        if (name == "TZ")
            ::tzset();
    }

    std::string name;
    std::optional<std::string> previous;
};

/** Each test gets empty per-user and all-users roots in a fresh temporary folder. */
class TemporaryRoots : public ::testing::Test
{
protected:
    static juce::File makeRoot()
    {
        // The random 64-bit hex suffix gives each fixture its own folder, so leftovers from
        // another test or run cannot leak in.
        auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quorvenda-settings-test-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        folder.createDirectory();
        return folder;
    }

    void TearDown() override { root.deleteRecursively(); }

    // Members initialise in declaration order, and the three variables below read root, so root
    // must stay declared first.
    juce::File root = makeRoot();
    ScopedEnvironmentVariable config { "XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName().toRawUTF8() };
    ScopedEnvironmentVariable data { "XDG_DATA_HOME", root.getChildFile ("data").getFullPathName().toRawUTF8() };
    ScopedEnvironmentVariable system { "QUORVENDA_SYSTEM_ROOT", root.getChildFile ("system").getFullPathName().toRawUTF8() };

    // These paths must match where the settings code places a maker's folder under each redirected
    // root.
    const juce::File userSettingsFolder = root.getChildFile ("config/Tarnwick");
    const juce::File allUsersSettingsFolder = root.getChildFile ("system/var/lib/Tarnwick");
};
} // namespace tk::vx::test
