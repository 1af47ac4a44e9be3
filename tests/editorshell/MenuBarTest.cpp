// The menu bar: the update gate at construction, the buttons that follow the plug-in, and
// refreshes from a host thread.
#include "EditorFixture.h"

#include <thread>

namespace tk::vx::test
{
namespace
{
class MenuBar : public EditorFixture
{
};
} // namespace

// Online exactly when 20 hours or more have passed, or the stored time cannot be read; the
// update button shows what that check answered (the feed has 2.9, the stored version is 2.8).
TEST_F (MenuBar, UpdateGateChecksOnlineAfterTwentyHours)
{
    serveLatestVersion ("2.9", "");

    struct Case
    {
        juce::String stored;
        bool online;
    };

    const Case cases[] = {
        { platform::formatLocalTime (services.currentTime - 72000), true },
        { platform::formatLocalTime (services.currentTime - 71999), false },
        { platform::formatLocalTime (services.currentTime), false },
        { "yesterday", true },
        { "", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        storeSetting (*plugin, "lastupdatecheck", c.stored);
        storeSetting (*plugin, "lastversion", "2.8");
        const auto requestsBefore = server.getRequestCount();

        TestMainComponent main (*plugin);

        EXPECT_EQ (server.getRequestCount() - requestsBefore, c.online ? 1 : 0);
        EXPECT_EQ (main.menuBar.getUpdateButton().isVisible(), c.online);
    }
}

// Nine items in bar order, packed against the right end; the hidden update button keeps its slot.
TEST_F (MenuBar, ItemsInOrderWithUpdateSlot)
{
    TestMainComponent main (*plugin);
    auto& bar = main.menuBar;
    plugin->abIndicator = 0;
    bar.refreshButtons();

    juce::StringArray names;

    for (auto* item : bar.getBarItems())
        names.add (item->getName());

    EXPECT_EQ (names.joinIntoString (","), "button undo,button redo,button a b,button a b copy,button preset prev,"
                                           "button preset,button preset next,button update,info menu");
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (305, 16, 420, 36));
    EXPECT_FALSE (bar.getUpdateButton().isVisible());

    auto& info = bar.getInfoMenu();
    auto& update = bar.getUpdateButton();
    EXPECT_EQ (info.getBounds(), juce::Rectangle<int> (420 - 4 - 4 - 16, 10, 16, 16));
    EXPECT_EQ (update.getRight(), info.getX() - 8);
    EXPECT_EQ (buttonNamed (bar, "button preset next").getRight(), update.getX() - 8);
}

// The buttons follow the A/B indicator, the undo history, the current preset and the modified flag.
TEST_F (MenuBar, ButtonsFollowThePlugin)
{
    TestMainComponent main (*plugin);
    auto& bar = main.menuBar;

    for (const auto& [indicator, name] : { std::pair { 0, "button a b" }, std::pair { 1, "button a b;A" },
                                           std::pair { 2, "button a b;B" } })
    {
        plugin->abIndicator = indicator;
        bar.refreshButtons();
        EXPECT_NE (findChildNamed (bar, name), nullptr) << name;
        EXPECT_EQ (buttonNamed (bar, "button a b copy").isEnabled(), indicator != 0);
    }

    auto& undo = buttonNamed (bar, "button undo");
    auto& redo = buttonNamed (bar, "button redo");
    plugin->undoManager.clearUndoHistory();
    bar.refreshButtons();
    EXPECT_FALSE (undo.isEnabled());

    plugin->undoManager.beginNewTransaction();
    plugin->setRawValue (0, 4.0f);
    plugin->parameters.copyState();
    bar.refreshButtons();
    EXPECT_TRUE (undo.isEnabled());
    EXPECT_FALSE (redo.isEnabled());

    bar.undoClicked();
    bar.refreshButtons();
    EXPECT_TRUE (redo.isEnabled());

    auto& preset = buttonNamed (bar, "button preset");
    plugin->presetCurrent = "Folder/Name";
    plugin->modified = true;
    bar.refreshButtons();
    EXPECT_EQ (preset.getButtonText(), "Name");
    EXPECT_EQ (preset.findColour (juce::TextButton::textColourOffId).getAlpha(), 153);

    plugin->modified = false;
    bar.refreshButtons();
    EXPECT_EQ (preset.findColour (juce::TextButton::textColourOffId).getAlpha(), 255);

    // An empty folder: both arrows compare with the empty name.
    EXPECT_TRUE (buttonNamed (bar, "button preset prev").isEnabled());
    EXPECT_TRUE (buttonNamed (bar, "button preset next").isEnabled());
}

// A host thread keeps changing and restoring the state while editors open and close: nothing
// reaches a deleted bar (run under AddressSanitizer), and an open bar catches up on the
// message thread.
TEST_F (MenuBar, HostThreadChangesWhileEditorsClose)
{
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    std::atomic<bool> running { true };

    std::thread host ([&]
    {
        for (int i = 0; running; ++i)
        {
            plugin->setRawValue (0, (float) (i % 10));
            plugin->abIndicator = i % 3;

            if (i % 50 == 0)
                plugin->setStateInformation (saved.getData(), (int) saved.getSize());
        }
    });

    for (int i = 0; i < 12; ++i)
    {
        auto editor = makeEditor (*plugin);
        runMessageLoopFor (std::chrono::milliseconds (i % 3 * 10)); // paces the openings only
    }

    running = false;
    host.join();

    auto editor = makeEditor (*plugin);
    auto& bar = mainOf (*editor).menuBar;
    plugin->abIndicator = 0;
    bar.refreshButtons();
    plugin->abIndicator = 2;
    std::thread ([&] { bar.stateReplaced(); bar.stateFlagsChanged(); }).join();
    EXPECT_NE (findChildNamed (bar, "button a b"), nullptr);

    EXPECT_TRUE (waitUntil ([&]
                            { return findChildNamed (bar, "button a b;B") != nullptr; },
                            "the A/B button to show B"));
}
} // namespace tk::vx::test
