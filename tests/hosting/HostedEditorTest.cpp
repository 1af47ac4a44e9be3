// The built VST3 and LV2 open their editor in a host window, follow the host's resizing within
// the editor's limits while audio plays, and close cleanly, twice in a row.
//
// A plug-in window needs a display: without one these tests skip; ctest runs them once more
// under a virtual display with a window manager (run-with-display.sh).
#include "PluginLoading.h"
#include "engine/QuorvendaAudioProcessor.h"
#include "platform/Time.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

using namespace tk::vx::quorvenda;

namespace
{
struct Format
{
    const char* name;
    std::function<juce::File()> bundle;
    std::function<hosting::HostedPlugin (const juce::File&, double, int)> load;
    /** VST3 hosts ask the plug-in to correct a size they propose; LV2 has no such question,
        and an LV2 host keeps whatever size it chose. */
    bool correctsHostSizes;
};

void PrintTo (const Format& format, std::ostream* stream)
{
    *stream << format.name;
}

const Format formats[] = {
    {"VST3", hosting::builtVst3Bundle, hosting::loadVst3, true},
    {"LV2", hosting::builtLv2Bundle, hosting::loadLv2, false},
};

bool hasDisplay()
{
    const auto* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != 0;
}

/** Generous, since a loaded machine can take seconds to map and resize a window. */
constexpr std::chrono::seconds windowDeadline { 20 };

/** A host's plug-in window: a desktop window whose content is the hosted editor, not owned. */
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& editor)
        : juce::DocumentWindow ("Quorvenda host", juce::Colours::black, 0, true)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&editor, true);
        setVisible (true);
    }

    ~HostWindow() override { clearContentComponent(); }
};

// The editor's own limits: two thirds to twice its 725 x 625 design size, in its proportions.
constexpr int baseWidth = 725, baseHeight = 625;
constexpr int minWidth = 483, minHeight = 416, maxWidth = 1450, maxHeight = 1250;

class HostedEditor : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        if (GetParam().bundle() == juce::File())
            GTEST_SKIP() << "the plug-ins are not part of this build";
        if (!hasDisplay())
            GTEST_SKIP() << "needs a display; ctest runs these under a virtual display";

        // The editor's menu bar asks the update feed unless a check was done lately; the
        // plug-ins read the same (temporary) settings as this process.
        QuorvendaAudioProcessor settings;
        settings.setValue ("lastupdatecheck", tk::vx::platform::formatLocalTime (tk::vx::platform::currentCalendarTime()),
                           "settings", tk::vx::SettingsClient::allUsers);
        settings.setValue ("lastversion", "2.8", "settings", tk::vx::SettingsClient::allUsers);
    }

    /** Processes a few blocks of a tone, as a host playing audio behind the open editor. */
    static void play (juce::AudioPluginInstance& plugin, int blocks)
    {
        juce::AudioBuffer<float> buffer (plugin.getTotalNumOutputChannels(), 512);
        juce::MidiBuffer midi;

        for (int block = 0; block < blocks; ++block)
        {
            buffer.clear();
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto t = (float) (block * 512 + i) / 48000.0f;
                const auto sample = 0.5f * std::sin (juce::MathConstants<float>::twoPi * 440.0f * t);
                buffer.setSample (0, i, sample);
                buffer.setSample (1, i, sample);
            }
            plugin.processBlock (buffer, midi);
        }
    }
};

::testing::AssertionResult hasSize (const juce::Component& editor, int width, int height)
{
    // The window keeps the editor's proportions, so one side may be rounded by a pixel.
    if (std::abs (editor.getWidth() - width) <= 1 && std::abs (editor.getHeight() - height) <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "editor is " << editor.getWidth() << " x " << editor.getHeight()
                                         << ", expected " << width << " x " << height;
}
} // namespace

TEST_P (HostedEditor, OpensResizesWithinItsLimitsAndClosesTwice)
{
    auto hosted = GetParam().load (GetParam().bundle(), 48000.0, 512);
    ASSERT_NE (hosted.instance, nullptr) << hosted.error;
    auto& plugin = *hosted.instance;
    ASSERT_TRUE (plugin.hasEditor());

    plugin.setRateAndBufferSizeDetails (48000.0, 512);
    plugin.prepareToPlay (48000.0, 512);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round + 1));

        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (plugin.getActiveEditor(), editor.get());

        {
            HostWindow window (*editor);
            ASSERT_TRUE (tk::vx::test::waitUntil ([&]
                                                  { return window.isShowing() && editor->getWidth() == baseWidth; },
                                                  "the window to show the editor", windowDeadline))
                << "editor is " << editor->getWidth() << " x " << editor->getHeight();
            EXPECT_TRUE (hasSize (*editor, baseWidth, baseHeight));

            play (plugin, 20);

            // The editor's smallest and largest sizes, and, where the format lets the plug-in
            // correct the host, sizes beyond them, which come back to the limits.
            const std::pair<juce::Point<int>, juce::Point<int>> resizes[] = {
                {{minWidth, minHeight}, {minWidth, minHeight}},
                {{maxWidth, maxHeight}, {maxWidth, maxHeight}},
                {{100, 100}, {minWidth, minHeight}},
                {{4000, 4000}, {maxWidth, maxHeight}},
            };

            for (const auto& [asked, expected] : resizes)
            {
                if (!GetParam().correctsHostSizes && asked != expected)
                    continue;

                SCOPED_TRACE ("host asks for " + asked.toString().toStdString());
                editor->setSize (asked.x, asked.y);
                EXPECT_TRUE (tk::vx::test::waitUntil ([&, e = expected]
                                                      { return (bool) hasSize (*editor, e.x, e.y); },
                                                      "the editor to settle at its size", windowDeadline))
                    << hasSize (*editor, expected.x, expected.y).message();
                play (plugin, 10);
            }

            editor->setSize (baseWidth, baseHeight);
            EXPECT_TRUE (tk::vx::test::waitUntil ([&]
                                                  { return (bool) hasSize (*editor, baseWidth, baseHeight); },
                                                  "the editor to return to its design size", windowDeadline));
            tk::vx::test::deliverPendingMessages(); // the resize's own messages, before the window goes
        }

        // The closed window's messages are handled before its editor goes, as a host's loop would.
        tk::vx::test::deliverPendingMessages();
        editor.reset();
        EXPECT_TRUE (tk::vx::test::waitUntil ([&]
                                              { return plugin.getActiveEditor() == nullptr; },
                                              "the plug-in to forget its closed editor", windowDeadline));
        tk::vx::test::deliverPendingMessages(); // the closed window's last messages
    }

    plugin.releaseResources();
}

INSTANTIATE_TEST_SUITE_P (BuiltPlugins, HostedEditor, ::testing::ValuesIn (formats),
                          [] (const auto& info)
                          { return std::string (info.param.name); });
