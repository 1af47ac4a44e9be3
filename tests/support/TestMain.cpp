// Test entry point: JUCE's message manager for the whole run, and a throw-away home so
// no test reads or writes the real user or system folders.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
void redirectHomeToTemporaryFolder()
{
    auto root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("quorvenda-tests-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    root.createDirectory();

    const auto set = [&root] (const char* variable, const char* sub)
    {
        auto folder = root.getChildFile (sub);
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
} // namespace

int main (int argc, char** argv)
{
    redirectHomeToTemporaryFolder();
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    const auto result = RUN_ALL_TESTS();
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
