// Showing the result of an update check: the overlay for a newer version, a message box for no
// update and for a network error.
#include "EditorFixture.h"

namespace tk::vx::test
{
namespace
{
class UpdateResult : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        editor = makeEditor (*plugin);
    }

    void TearDown() override
    {
        editor.reset();
        EditorFixture::TearDown();
    }

    TestMainComponent& main() { return mainOf (*editor); }

    std::unique_ptr<PluginEditor> editor;
};
} // namespace

// A newer version fills and shows the overlay below the menu-bar row and the update button;
// "<br>" becomes a line break, "<BR>" does not; "Hide" hides only the overlay.
TEST_F (UpdateResult, NewerVersionShowsOverlay)
{
    serveLatestVersion ("3.1", "First<br>Second<BR>Third");

    main().showUpdateResult();

    auto& overlay = main().updateOverlay;
    EXPECT_TRUE (services.messageBoxes.empty());
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 56, 725, 569));
    EXPECT_EQ (overlay.getIntroLabel().getText(), "An update is available: version 3.1 (you have 2.8)");
    EXPECT_EQ (overlay.getNotesEditor().getText(), "First\nSecond<BR>Third");
    EXPECT_TRUE (overlay.getNotesEditor().isReadOnly());
    EXPECT_EQ (overlay.getHideButton().getBounds(), juce::Rectangle<int> (25, 304, 675, 24));
    EXPECT_TRUE (main().menuBar.getUpdateButton().isVisible());

    overlay.getWebsiteButton().triggerClick();
    overlay.getHideButton().triggerClick();
    deliverPendingMessages();
    EXPECT_EQ (services.openedAddresses, juce::StringArray (juce::String (QUORVENDA_UPDATE_FEED_HOST) + "/my-account/"));
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (main().menuBar.getUpdateButton().isVisible());
}

// No newer version, and no answer at all: a message box each, the update button hidden, and an
// overlay shown earlier stays.
TEST_F (UpdateResult, NoUpdateOrNetworkErrorShowsMessage)
{
    serveLatestVersion ("3.0", "");
    main().showUpdateResult();
    ASSERT_TRUE (main().updateOverlay.isVisible());

    serveLatestVersion ("2.8", "");
    main().showUpdateResult();

    storeSetting (*plugin, "lastversion", "2.8");
    plugin->feedUrl = server.urlFor ("/missing.json");
    main().showUpdateResult();

    ASSERT_EQ (services.messageBoxes.size(), 2u);
    EXPECT_EQ (services.messageBoxes[0].icon, juce::MessageBoxIconType::NoIcon);
    EXPECT_EQ (services.messageBoxes[0].title, "No available update");
    EXPECT_EQ (services.messageBoxes[0].message, "You are running the latest version of Quorvenda.");
    EXPECT_EQ (services.messageBoxes[1].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (services.messageBoxes[1].title, "Network issue");
    EXPECT_EQ (services.messageBoxes[1].message, "Could not connect to Tarnwick's server.");
    EXPECT_FALSE (main().menuBar.getUpdateButton().isVisible());
    EXPECT_TRUE (main().updateOverlay.isVisible());

    // Closing the editor while the box is open is survived.
    services.duringModal = [this] { editor.reset(); };
    TestMainComponent* closing = &main();
    closing->showUpdateResult();
    EXPECT_EQ (editor, nullptr);
}

// Damaged notes show whatever decodes, without complaint.
TEST_F (UpdateResult, ReleaseNotesDecoding)
{
    EXPECT_EQ (UpdateOverlay::decodeReleaseNotes (juce::Base64::toBase64 ("a<br>b")), "a\nb");
    EXPECT_EQ (UpdateOverlay::decodeReleaseNotes (""), "");
    EXPECT_EQ (UpdateOverlay::decodeReleaseNotes ("!!!"), "");
}
} // namespace tk::vx::test
