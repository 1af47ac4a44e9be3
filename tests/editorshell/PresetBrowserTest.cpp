// The preset browser of the menu bar: the menu of the preset folder, stepping, saving and the
// options, with menus and dialogs answered by the fake services.
#include "EditorFixture.h"

#include <unistd.h>

namespace tk::vx::test
{
namespace
{
class PresetBrowser : public EditorFixture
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

    MainMenuBar& bar() { return mainOf (*editor).menuBar; }

    /** A preset file holding the live state with Center Width at the given value. */
    juce::File writePreset (const juce::String& relativePath, float width = 0.0f)
    {
        const auto file = presetFolder.getChildFile (relativePath);
        plugin->setRawValue (2, width);
        EXPECT_TRUE (plugin->savePreset (file.getFullPathName(), false));
        return file;
    }

    /** Mixed-case names: listing order must ignore case, as it does on macOS. */
    void writeTree()
    {
        writePreset ("beta/Inner.v2/c.tkp", 10.0f);
        writePreset ("beta/b1.tkp", 20.0f);
        writePreset ("alpha.tkp", 30.0f);
        writePreset ("Zed.TKP", 40.0f);
        presetFolder.getChildFile ("Empty").createDirectory();
        presetFolder.getChildFile ("notes.txt").replaceWithText ("not a preset");
    }

    juce::String current() { return plugin->presetCurrent.get(); }

    std::unique_ptr<PluginEditor> editor;
};

const juce::StringArray optionsTail { "1000000 Save as...", "---", "> Options", "  1000001 Set preset folder",
                                      "  1000002 Set as default", "  1000003 Restore factory presets" };
} // namespace

// Sub-folders first, ids depth first, only the innermost folder of the current preset ticked,
// a separator after every entry, an empty folder disabled, ".TKP" listed.
TEST_F (PresetBrowser, MenuListsTheFolderTree)
{
    writeTree();
    ASSERT_TRUE (plugin->loadPreset (presetFolder.getChildFile ("beta/Inner.v2/c.tkp").getFullPathName()));
    bar().rebuildPresetMenu();

    juce::StringArray expected { "> beta", "  > Inner [x]", "    1 c [x]", "    ---", "  ---", "  2 b1", "  ---",
                                 "---", "> Empty (off)", "---", "3 alpha", "---", "4 Zed", "---" };
    expected.addArray (optionsTail);
    EXPECT_EQ (describeMenu (bar().getPresetMenu()).joinIntoString ("\n"), expected.joinIntoString ("\n"));
    ASSERT_EQ (bar().getPresetFiles().size(), 4);
    EXPECT_EQ (bar().getPresetFiles()[3].getFileName(), "Zed.TKP");

    // Any edit marks the state modified: no ticks at all.
    plugin->setRawValue (0, 3.0f);
    plugin->parameters.copyState();
    ASSERT_TRUE (plugin->modified.load());
    bar().rebuildPresetMenu();
    EXPECT_FALSE (describeMenu (bar().getPresetMenu()).joinIntoString ("\n").contains ("[x]"));

    // A missing folder leaves only the fixed entries.
    presetFolder.deleteRecursively();
    bar().rebuildPresetMenu();
    EXPECT_EQ (describeMenu (bar().getPresetMenu()).joinIntoString ("\n"), optionsTail.joinIntoString ("\n"));
}

// Links: one back to an ancestor is not followed round the loop; one to a folder elsewhere in
// the tree is listed in its place, and the folder it points to is still listed in its own.
TEST_F (PresetBrowser, SymbolicLinks)
{
    const auto link = [this] (const juce::String& target, const juce::String& linkPath)
    {
        ASSERT_EQ (::symlink (presetFolder.getChildFile (target).getFullPathName().toRawUTF8(),
                              presetFolder.getChildFile (linkPath).getFullPathName().toRawUTF8()), 0);
    };

    writePreset ("loop/a.tkp");
    link ("", "loop/back");
    link ("loop", "loop/self");

    bar().rebuildPresetMenu();
    EXPECT_EQ (bar().getPresetFiles().size(), 1);

    presetFolder.getChildFile ("loop").deleteRecursively (false);
    writePreset ("Zeta/p.tkp", 60.0f);
    writePreset ("Zeta/q.tkp", 70.0f);
    presetFolder.getChildFile ("Alpha").createDirectory();
    link ("Zeta", "Alpha/link");

    ASSERT_TRUE (plugin->loadPreset (presetFolder.getChildFile ("Zeta/p.tkp").getFullPathName()));
    bar().rebuildPresetMenu();

    juce::StringArray expected { "> Alpha", "  > link", "    1 p", "    ---", "    2 q", "    ---", "  ---", "---",
                                 "> Zeta [x]", "  3 p [x]", "  ---", "  4 q", "  ---", "---" };
    expected.addArray (optionsTail);
    EXPECT_EQ (describeMenu (bar().getPresetMenu()).joinIntoString ("\n"), expected.joinIntoString ("\n"));

    bar().nextPresetClicked();
    EXPECT_EQ (current(), "Zeta/q");
    EXPECT_FLOAT_EQ (plugin->rawValue (2), 70.0f);
}

// On a fresh home the preset folder does not exist yet: "Save as..." creates it, so the dialog
// opens inside it, and the first preset saved there is listed and current.
TEST_F (PresetBrowser, FirstSaveOnAFreshHomeLandsInThePresetFolder)
{
    ASSERT_TRUE (presetFolder.deleteRecursively (false));
    const auto strayFile = presetFolder.getSiblingFile ("First.tkp");
    services.popupMenuAnswer = MainMenuBar::saveAsId;
    services.saveAnswer = platform::EditorServices::SaveChoice { {}, "First" };

    bar().presetClicked();
    const auto landedOutside = strayFile.existsAsFile();
    strayFile.deleteFile();

    EXPECT_FALSE (landedOutside);
    EXPECT_TRUE (presetFolder.getChildFile ("First.tkp").existsAsFile());
    EXPECT_EQ (current(), "First");
    EXPECT_EQ (describeMenu (bar().getPresetMenu())[0], "1 First [x]");
}

// The arrows walk the menu order and stop at both ends; the current preset's name is shown.
TEST_F (PresetBrowser, ArrowsStepWithoutWrapping)
{
    writeTree();
    ASSERT_TRUE (plugin->loadPreset (presetFolder.getChildFile ("beta/Inner.v2/c.tkp").getFullPathName()));
    bar().refreshButtons();

    bar().previousPresetClicked();
    EXPECT_EQ (current(), "beta/Inner.v2/c");

    bar().nextPresetClicked();
    EXPECT_EQ (current(), "beta/b1");
    EXPECT_FLOAT_EQ (plugin->rawValue (2), 20.0f);

    bar().nextPresetClicked();
    bar().nextPresetClicked();
    EXPECT_EQ (current(), "Zed.TKP"); // the upper-case extension is never a current preset's file
    bar().nextPresetClicked();
    EXPECT_EQ (current(), "Zed.TKP");

    // From a preset that is not in the list, nothing happens.
    plugin->presetCurrent = "gone";
    bar().previousPresetClicked();
    bar().nextPresetClicked();
    EXPECT_EQ (current(), "gone");
}

// Choosing a preset from the menu loads it.
TEST_F (PresetBrowser, MenuChoiceLoadsPreset)
{
    writeTree();
    services.popupMenuAnswer = 3;

    bar().presetClicked();

    ASSERT_EQ (services.shownMenus.size(), 1u);
    EXPECT_EQ (current(), "alpha");
    EXPECT_FLOAT_EQ (plugin->rawValue (2), 30.0f);
}

// "Save as...": inside the folder the preset becomes current, outside it does not, a cancelled
// dialog saves nothing, and names that could leave the chosen folder are refused.
TEST_F (PresetBrowser, SaveAsInsideOutsideOrCancelled)
{
    const auto outside = presetFolder.getSiblingFile (presetFolder.getFileName() + "-outside");
    ASSERT_TRUE (outside.createDirectory());
    presetFolder.getChildFile ("sub").createDirectory();
    services.popupMenuAnswer = MainMenuBar::saveAsId;

    struct Case
    {
        juce::File folder;
        juce::String typed;
        juce::File expectedFile;
        juce::String expectedCurrent;
    };

    const juce::String before = "Default Setting";
    const Case cases[] = {
        { presetFolder, "Mine", presetFolder.getChildFile ("Mine.tkp"), "Mine" },
        { presetFolder.getChildFile ("sub"), "Deep.TKP", presetFolder.getChildFile ("sub/Deep.TKP"), "sub/Deep.TKP" },
        { outside, "Away", outside.getChildFile ("Away.tkp"), "" },
        { presetFolder, "../Escaped", {}, "" },
        { presetFolder, "a/b", {}, "" },
        { presetFolder, ".hidden", {}, "" },
        { presetFolder, "", {}, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        plugin->presetCurrent = before;
        services.saveAnswer = platform::EditorServices::SaveChoice { c.folder, c.typed };

        bar().presetClicked();

        EXPECT_EQ (services.dialogTitles.strings.getLast(), "Save preset as...");
        EXPECT_EQ (services.dialogPatterns.strings.getLast(), "*.tkp");
        EXPECT_EQ (services.dialogFolders.getLast(), presetFolder);

        if (c.expectedFile != juce::File())
            EXPECT_TRUE (c.expectedFile.existsAsFile());

        EXPECT_EQ (current(), c.expectedCurrent.isEmpty() ? before : c.expectedCurrent);
    }

    EXPECT_FALSE (presetFolder.getSiblingFile ("Escaped.tkp").exists());
    EXPECT_EQ (outside.findChildFiles (juce::File::findFilesAndDirectories, true).size(), 1);
    EXPECT_EQ (presetFolder.findChildFiles (juce::File::findFiles, true).size(), 2);

    // Cancelled, and an existing file whose replacement is declined: nothing written.
    services.saveAnswer.reset();
    bar().presetClicked();
    const auto existing = presetFolder.getChildFile ("Mine.tkp");
    const auto sizeBefore = existing.getSize();
    plugin->setRawValue (2, 77.0f);
    services.saveAnswer = platform::EditorServices::SaveChoice { presetFolder, "Mine" };
    services.okCancelAnswer = false;
    bar().presetClicked();
    EXPECT_EQ (services.questions.size(), 1);
    EXPECT_EQ (existing.getSize(), sizeBefore);
    EXPECT_EQ (presetFolder.findChildFiles (juce::File::findFiles, true).size(), 2);

    outside.deleteRecursively();
}

// "Set preset folder" takes a writable folder, never the home folder or a root, and a
// cancelled chooser changes nothing.
TEST_F (PresetBrowser, SetPresetFolder)
{
    const auto other = presetFolder.getChildFile ("other");
    ASSERT_TRUE (other.createDirectory());
    services.popupMenuAnswer = MainMenuBar::setPresetFolderId;

    for (const auto& refused : { std::optional<juce::File> (juce::File ("~")), std::optional<juce::File> (juce::File ("/")),
                                 std::optional<juce::File>() })
    {
        services.folderAnswer = refused;
        bar().presetClicked();
        EXPECT_EQ (plugin->getPresetFolder(), presetFolder.getFullPathName());
    }

    services.folderAnswer = other;
    bar().presetClicked();
    EXPECT_EQ (services.dialogTitles.strings.getLast(), "Set preset folder");
    EXPECT_EQ (plugin->getPresetFolder(), other.getFullPathName());
}

// "Set as default" writes the default preset, overwriting, without making it current.
TEST_F (PresetBrowser, SetAsDefaultKeepsCurrent)
{
    const auto preset = writePreset ("Mine.tkp", 5.0f);
    ASSERT_TRUE (plugin->loadPreset (preset.getFullPathName()));
    plugin->setRawValue (2, 50.0f);
    plugin->parameters.copyState();
    const auto defaultFile = presetFolder.getChildFile ("Default Setting.tkp");
    defaultFile.replaceWithText ("old");
    services.popupMenuAnswer = MainMenuBar::setAsDefaultId;

    bar().presetClicked();

    EXPECT_EQ (current(), "Mine");
    EXPECT_TRUE (plugin->modified.load());
    ASSERT_TRUE (plugin->loadPreset (defaultFile.getFullPathName()));
    EXPECT_FLOAT_EQ (plugin->rawValue (2), 50.0f);
}

// The host closes the editor while the menu or a dialog is open: the bar is not touched again.
TEST_F (PresetBrowser, EditorClosedDuringModalCall)
{
    writeTree();

    struct Case
    {
        int menuAnswer;
        int modalCallsBeforeClosing;
    };

    for (const auto& c : { Case { 1, 0 }, Case { MainMenuBar::saveAsId, 0 }, Case { MainMenuBar::saveAsId, 1 },
                           Case { MainMenuBar::setPresetFolderId, 1 } })
    {
        services.popupMenuAnswer = c.menuAnswer;
        services.saveAnswer = platform::EditorServices::SaveChoice { presetFolder, "Closed" };
        services.folderAnswer = presetFolder.getChildFile ("beta");
        services.modalCallsBeforeAction = c.modalCallsBeforeClosing;
        services.duringModal = [this] { editor.reset(); };
        auto* menuBar = &bar();

        menuBar->presetClicked();

        EXPECT_EQ (editor, nullptr);
        editor = makeEditor (*plugin);
    }

    // Whatever the choice, nothing was done for a closed editor.
    EXPECT_EQ (current(), "Default Setting");
    EXPECT_FALSE (presetFolder.getChildFile ("Closed.tkp").exists());
    EXPECT_EQ (plugin->getPresetFolder(), presetFolder.getFullPathName());
}
} // namespace tk::vx::test
