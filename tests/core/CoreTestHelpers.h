#pragma once

#include "support/TestProcessor.h"

#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tk::vx::test
{
// Parameter indices used by these tests.
constexpr int prominence = 0;
constexpr int width = 2;
constexpr int lowSlope = 4;
constexpr int bandpassHigh = 5;
constexpr int highSlope = 6;
constexpr int linkMutes = 10;
constexpr int leftGain = 11;
constexpr int rightGain = 13;

/** Sets a raw value and flushes it into the state tree, as the parameter tree's timer would. */
inline void edit (TestProcessor& processor, int index, float raw)
{
    processor.setRawValue (index, raw);
    processor.parameters.copyState();
}

inline juce::MemoryBlock saveHostState (IPlugin& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline juce::MemoryBlock treeBytes (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream stream;
    tree.writeToStream (stream);
    return stream.getMemoryBlock();
}

/** Records the listener callbacks (and whatever else a test appends) in order. */
struct RecordingListener : IPlugin::Listener
{
    explicit RecordingListener (std::vector<std::string>& log, std::string nameToUse = {})
        : events (log), name (std::move (nameToUse)) {}

    void stateFlagsChanged() override
    {
        events.push_back (name + "flags");
        if (onFlags != nullptr)
            onFlags();
    }

    void stateReplaced() override
    {
        events.push_back (name + "replaced");
        if (onReplaced != nullptr)
            onReplaced();
    }

    std::vector<std::string>& events;
    std::string name;
    std::function<void()> onFlags, onReplaced;
};

/** A processor whose preset folder is a fresh folder of its own (removed afterwards). */
class ProcessorWithPresetFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = juce::File ("~").getChildFile ("core-tests-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        presetFolder = root.getChildFile ("Presets");
        ASSERT_TRUE (presetFolder.createDirectory());
        processor.setPresetFolder (presetFolder);
        ASSERT_EQ (processor.getPresetFolder(), presetFolder.getFullPathName());
    }

    void TearDown() override { root.deleteRecursively(); }

    juce::File preset (const juce::String& relativePath) const { return presetFolder.getChildFile (relativePath); }

    TestProcessor processor;
    juce::File root, presetFolder;
};
} // namespace tk::vx::test
