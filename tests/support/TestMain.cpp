// Test entry point: JUCE's message manager for the whole run, and a throw-away home so
// no test reads or writes the real user or system folders.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/TemporaryHome.h"

int main (int argc, char** argv)
{
    tk::vx::test::redirectHomeToTemporaryFolder ("quorvenda-tests-");
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    const auto result = RUN_ALL_TESTS();
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
