#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>

// The test runner must have moved HOME away from the real one before any test runs.
TEST (TestEnvironment, HomeIsATemporaryFolder)
{
    const juce::File home (juce::String (std::getenv ("HOME")));
    EXPECT_TRUE (home.isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory)));
    EXPECT_EQ (juce::File ("~").getFullPathName(), home.getFullPathName());
}
