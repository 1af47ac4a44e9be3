// The info button: its menu and what each entry does.
#include "EditorFixture.h"

#include "platform/Paths.h"

namespace tk::vx::test
{
namespace
{
class InfoMenuEntries : public EditorFixture
{
};
} // namespace

// The bar's entries: the version (disabled), then three selectable entries with a line before each.
TEST_F (InfoMenuEntries, MenuOfTheBar)
{
    TestMainComponent main (*plugin);
    auto& info = main.menuBar.getInfoMenu();

    EXPECT_EQ (info.getText(), "i");
    EXPECT_EQ (describeMenu (info.createMenu()).joinIntoString ("|"),
               juce::String (juce::CharPointer_UTF8 ("1 v2.8 (off)|---|2 Check for Updates\xe2\x80\xa6|---|3 Website|---|4 Manual")));
}

// Website and Manual open their addresses; "Check for Updates…" runs the check; 0 and unknown
// ids do nothing, nor does a deleted button.
TEST_F (InfoMenuEntries, ChosenEntriesAct)
{
    TestMainComponent main (*plugin);
    auto& info = main.menuBar.getInfoMenu();
    info.createMenu();

    for (const int dismissed : { 0, 1, 99 })
        InfoMenu::menuItemChosen (dismissed, &info);

    InfoMenu::menuItemChosen (3, nullptr);
    EXPECT_TRUE (services.openedAddresses.isEmpty());
    EXPECT_TRUE (services.messageBoxes.empty());

    InfoMenu::menuItemChosen (3, &info);
    EXPECT_EQ (services.openedAddresses, juce::StringArray (juce::String (QUORVENDA_UPDATE_FEED_HOST) + "/my-account/"));

    InfoMenu::menuItemChosen (4, &info);
    const auto manual = platform::allUsersApplicationSupportFolder().getChildFile ("Tarnwick/quorvenda-manual.pdf");
    EXPECT_EQ (services.openedDocuments, juce::Array<juce::File> ({ manual }));

    const auto requestsBefore = server.getRequestCount();
    InfoMenu::menuItemChosen (2, &info);
    EXPECT_EQ (server.getRequestCount(), requestsBefore + 1);
    ASSERT_EQ (services.messageBoxes.size(), 1u);
    EXPECT_EQ (services.messageBoxes[0].title, "No available update");
}

// Separators only before selectable entries, never at the top; an empty button builds an empty menu.
TEST_F (InfoMenuEntries, SeparatorsAndActions)
{
    InfoMenu info (nullptr);
    EXPECT_EQ (info.getText(), "?");
    EXPECT_EQ (info.createMenu().getNumItems(), 0);
    InfoMenu::menuItemChosen (1, &info);

    int runs = 0;
    info.addItem ("first", [&] { ++runs; });
    info.addItem ("second", [&] { runs += 10; });
    info.addItem ("plain");
    info.addItem ("doc", juce::URL (juce::File ("/tmp/a b.pdf")));

    EXPECT_EQ (describeMenu (info.createMenu()).joinIntoString ("|"), "1 first|---|2 second|3 plain (off)|---|4 doc");

    InfoMenu::menuItemChosen (2, &info);
    InfoMenu::menuItemChosen (3, &info);
    InfoMenu::menuItemChosen (4, &info);
    EXPECT_EQ (runs, 10);
    EXPECT_EQ (services.openedDocuments, juce::Array<juce::File> ({ juce::File ("/tmp/a b.pdf") }));
}
} // namespace tk::vx::test
