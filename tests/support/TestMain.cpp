// Test entry point: JUCE's message manager for the whole run, and a throw-away home so
// no test reads or writes the real user or system folders.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/TemporaryHome.h"

#include <dlfcn.h>

#ifdef QUORVENDA_TSAN_SUPPRESSIONS
// Read by ThreadSanitizer before main; TSAN_OPTIONS can still override each option.
extern "C" const char* __tsan_default_options()
{
    return "halt_on_error=1:second_deadlock_stack=1:suppressions=" QUORVENDA_TSAN_SUPPRESSIONS;
}
#endif

int main (int argc, char** argv)
{
    // JUCE loads libcurl when the update check first goes online and unloads it at exit, before
    // LeakSanitizer's exit check, which then reads the unloaded library's thread-local storage and
    // crashes. Kept loaded for the whole process, it is never unloaded.
    dlopen ("libcurl.so.4", RTLD_NOW | RTLD_NODELETE);

    tk::vx::test::redirectHomeToTemporaryFolder ("quorvenda-tests-");
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    const auto result = RUN_ALL_TESTS();
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
