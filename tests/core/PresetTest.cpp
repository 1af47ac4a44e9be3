// Presets on disk: saving, loading, names relative to the preset folder, factory presets.
#include "CoreTestHelpers.h"
#include "engine/QuorvendaAudioProcessor.h"

#include <csignal>
#include <cstdlib>
#include <optional>
#include <limits>
#include <sys/resource.h>

namespace tk::vx::test
{
using Presets = ProcessorWithPresetFolder;

TEST_F (Presets, SaveThenLoadRestoresValuesAndClearsModified)
{
    edit (processor, width, 40.0f);
    processor.setRawValue (prominence, 2.0f); // not flushed yet: the save must carry it
    // With true, the saved file becomes the current preset and the reference that modified is
    // judged against.
    ASSERT_TRUE (processor.savePreset (preset ("Wide.tkp").getFullPathName(), true));
    EXPECT_EQ (processor.presetCurrent.get(), "Wide");
    EXPECT_FALSE (processor.modified);

    processor.copyStateToABSlot();
    // A handle to the slot tree. The equality check at the end shows that loading a preset neither
    // replaces nor refills the slot.
    const auto slot = processor.abSlot;
    edit (processor, width, -20.0f);
    edit (processor, prominence, -3.0f);
    // Both edits move away from the saved values, so modified turns true before the load.
    EXPECT_TRUE (processor.modified);

    ASSERT_TRUE (processor.loadPreset (preset ("Wide.tkp").getFullPathName()));
    EXPECT_FLOAT_EQ (processor.rawValue (width), 40.0f);
    EXPECT_FLOAT_EQ (processor.rawValue (prominence), 2.0f);
    EXPECT_FALSE (processor.modified);
    // A load leaves no undo step, just as a host restore does.
    EXPECT_FALSE (processor.undoManager.canUndo());
    EXPECT_EQ (processor.abSlot, slot);
}

TEST_F (Presets, CurrentNameIsThePathRelativeToThePresetFolder)
{
    struct Case
    {
        const char* name;
        juce::String relativeFile;
        juce::String expected;
    };

    // A file outside the folder keeps its ../ path. Only the lowercase .tkp extension is stripped,
    // so Loud.TKP keeps its extension.
    const Case cases[] = {
        { "top level", "Warm.tkp", "Warm" },
        { "sub-folder", "Pads/Soft.tkp", "Pads/Soft" },
        { "outside the folder", "../Elsewhere/Far.tkp", "../Elsewhere/Far" },
        { "extension in capitals", "Loud.TKP", "Loud.TKP" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = preset (c.relativeFile);
        // Saved with false, so the name set below must come from the load alone.
        ASSERT_TRUE (processor.savePreset (file.getFullPathName(), false));
        processor.presetCurrent = "Before";

        ASSERT_TRUE (processor.loadPreset (file.getFullPathName()));
        EXPECT_EQ (processor.presetCurrent.get(), c.expected);

        // Saving the same file as current records the same name a load would.
        processor.presetCurrent = "Before";
        ASSERT_TRUE (processor.savePreset (file.getFullPathName(), true));
        EXPECT_EQ (processor.presetCurrent.get(), c.expected);
    }
}

TEST_F (Presets, APresetsOwnTopLevelPropertiesNeverReachTheLiveState)
{
    processor.softBypass = true;
    processor.presetCurrent = "Saved With Bypass";
    // Both the bypass and the name set above are stored as the file's top-level properties.
    ASSERT_TRUE (processor.savePreset (preset ("Bypassed.tkp").getFullPathName(), false));
    processor.softBypass = false;

    ASSERT_TRUE (processor.loadPreset (preset ("Bypassed.tkp").getFullPathName()));

    // Neither stored property reaches the live state: bypass stays off, and the name is taken from
    // the file rather than from the stored property.
    EXPECT_FALSE (processor.softBypass.get());
    EXPECT_FALSE (processor.isSoftBypassed());
    EXPECT_EQ (processor.presetCurrent.get(), "Bypassed");
}

TEST_F (Presets, EditThenUndoAfterLoadOrSaveLeavesModifiedFalse)
{
    ASSERT_TRUE (processor.savePreset (preset ("Base.tkp").getFullPathName(), false));

    for (const bool viaLoad : { true, false })
    {
        SCOPED_TRACE (viaLoad ? "load" : "save as current");
        if (viaLoad)
            ASSERT_TRUE (processor.loadPreset (preset ("Base.tkp").getFullPathName()));
        else
            ASSERT_TRUE (processor.savePreset (preset ("Base.tkp").getFullPathName(), true));

        // Makes the edit its own undo step, so the single undo below takes back exactly this edit.
        processor.undoManager.beginNewTransaction();
        edit (processor, width, 33.0f);
        EXPECT_TRUE (processor.modified);
        ASSERT_TRUE (processor.undoManager.undo());
        // The undo returns to Base's values, and Base is the reference after either path, so
        // modified clears.
        EXPECT_FALSE (processor.modified);
    }
}

TEST_F (Presets, SavingOverALongerFileLeavesNoTrailingBytesNorTemporaryFiles)
{
    const auto file = preset ("Short.tkp");
    // 8192 zero bytes: far longer than the state written over them.
    juce::MemoryBlock longer (8192, true);
    ASSERT_TRUE (file.replaceWithData (longer.getData(), longer.getSize()));

    ASSERT_TRUE (processor.savePreset (file.getFullPathName(), false));

    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    // The file holds exactly the tree's bytes, with nothing left over from the longer content.
    EXPECT_EQ (written, treeBytes (processor.parameters.copyState()));
    // A single entry remains in the folder, so no temporary file was left behind.
    EXPECT_EQ (presetFolder.findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);
}

TEST_F (Presets, AFailedSaveReportsFalseKeepsTheOldFileAndMakesNothingCurrent)
{
    // The parent "folder" is a regular file: nothing can be created below it.
    const auto blocker = preset ("Blocker");
    ASSERT_TRUE (blocker.replaceWithText ("a file"));
    processor.presetCurrent = "Before";
    const auto referenceBefore = processor.referenceState;

    // Three paths that cannot be saved: a path below a regular file, the folder itself, and a
    // relative path.
    EXPECT_FALSE (processor.savePreset (blocker.getChildFile ("Name.tkp").getFullPathName(), true));
    EXPECT_FALSE (processor.savePreset (presetFolder.getFullPathName(), true));
    EXPECT_FALSE (processor.savePreset ("relative/Name.tkp", true));
    EXPECT_EQ (processor.presetCurrent.get(), "Before");
    EXPECT_EQ (processor.referenceState, referenceBefore);

    // A write that fails half-way (here: the file size limit) must not cost the old preset.
    const auto existing = preset ("Keep.tkp");
    ASSERT_TRUE (processor.savePreset (existing.getFullPathName(), false));
    juce::MemoryBlock before;
    ASSERT_TRUE (existing.loadFileAsData (before));
    // Edited so that the failing save below would write different bytes from the file on disk.
    edit (processor, width, 90.0f);

    // The limit is lowered to 16 bytes, and SIGXFSZ is ignored. Going past the limit then makes
    // the write fail instead of ending the process.
    rlimit previousLimit {};
    ::getrlimit (RLIMIT_FSIZE, &previousLimit);
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit tiny = previousLimit;
    tiny.rlim_cur = 16;
    ::setrlimit (RLIMIT_FSIZE, &tiny);

    const auto saved = processor.savePreset (existing.getFullPathName(), true);

    ::setrlimit (RLIMIT_FSIZE, &previousLimit);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (saved);
    juce::MemoryBlock after;
    ASSERT_TRUE (existing.loadFileAsData (after));
    EXPECT_EQ (after, before);
    EXPECT_EQ (processor.presetCurrent.get(), "Before");
    // Exactly two files remain, so the failed save left no temporary file.
    EXPECT_EQ (presetFolder.findChildFiles (juce::File::findFiles, false, "*").size(), 2); // Blocker, Keep.tkp
}

TEST_F (Presets, DamagedMissingOrForeignFilesAreRefusedWithNothingChanged)
{
    // Writes the data under the preset folder and returns the file's full path.
    const auto write = [this] (const juce::String& name, const juce::MemoryBlock& data)
    {
        preset (name).replaceWithData (data.getData(), data.getSize());
        return preset (name).getFullPathName();
    };

    const auto good = treeBytes (processor.parameters.copyState());
    juce::ValueTree foreign ("SomethingElse");
    foreign.copyPropertiesAndChildrenFrom (processor.parameters.copyState(), nullptr);
    // A folder whose name looks like a preset file.
    ASSERT_TRUE (preset ("Folder.tkp").createDirectory());

    struct Case
    {
        const char* name;
        juce::String path;
    };

    const Case cases[] = {
        { "empty path", {} },
        { "relative path", "Warm.tkp" },
        { "missing file", preset ("Missing.tkp").getFullPathName() },
        { "a folder", preset ("Folder.tkp").getFullPathName() },
        { "empty file", write ("Empty.tkp", {}) },
        { "text", write ("Text.tkp", juce::MemoryBlock ("not a state", 11)) },
        { "half a state", write ("Half.tkp", juce::MemoryBlock (good.getData(), good.getSize() / 2)) },
        { "another product's tree", write ("Foreign.tkp", treeBytes (foreign)) },
    };

    // Width is edited so that an undo step exists, and a name is set; each case checks that both
    // survive the refusal.
    edit (processor, width, 45.0f);
    processor.presetCurrent = "Before";

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The tree object before the attempt; the equality check below shows it was not replaced.
        const auto stateBefore = processor.parameters.state;

        EXPECT_FALSE (processor.loadPreset (c.path));

        EXPECT_EQ (processor.parameters.state, stateBefore);
        EXPECT_FLOAT_EQ (processor.rawValue (width), 45.0f);
        EXPECT_EQ (processor.presetCurrent.get(), "Before");
        EXPECT_TRUE (processor.undoManager.canUndo());
    }
}

TEST_F (Presets, NonFiniteValuesInAPresetBecomeTheParameterDefaults)
{
    edit (processor, width, 50.0f);
    edit (processor, leftGain, -6.0f);
    auto state = processor.parameters.copyState();
    // The file holds a NaN number for width and the text "-inf" for leftGain.
    state.getChildWithProperty ("id", processor.parameterID (width)).setProperty ("value", std::numeric_limits<double>::quiet_NaN(), nullptr);
    state.getChildWithProperty ("id", processor.parameterID (leftGain)).setProperty ("value", "-inf", nullptr);
    const auto bytes = treeBytes (state);
    ASSERT_TRUE (preset ("Broken.tkp").replaceWithData (bytes.getData(), bytes.getSize()));

    ASSERT_TRUE (processor.loadPreset (preset ("Broken.tkp").getFullPathName()));

    // Both values become their default of 0, in the raw values and in the tree.
    EXPECT_FLOAT_EQ (processor.rawValue (width), 0.0f);
    EXPECT_FLOAT_EQ (processor.rawValue (leftGain), 0.0f);
    EXPECT_FLOAT_EQ (processor.treeValue (width), 0.0f);
    // The load still counts as unmodified, even though defaults replaced values from the file.
    EXPECT_FALSE (processor.modified);
}

TEST_F (Presets, FolderIsChangedOnlyToAnExistingFolder)
{
    const auto file = root.getChildFile ("file.txt");
    ASSERT_TRUE (file.replaceWithText ("x"));

    // A regular file, a missing folder and an empty File are each refused; the folder stays as it
    // was.
    processor.setPresetFolder (file);
    processor.setPresetFolder (root.getChildFile ("does-not-exist"));
    processor.setPresetFolder (juce::File());
    EXPECT_EQ (processor.getPresetFolder(), presetFolder.getFullPathName());

    processor.setPresetFolder (root);
    EXPECT_EQ (processor.getPresetFolder(), root.getFullPathName());
    // A new processor sees the same folder, so the choice is kept in the stored settings, not in
    // the instance.
    EXPECT_EQ (TestProcessor().getPresetFolder(), root.getFullPathName());
}

// The default folder, and the one a stored folder that is no absolute path falls back to: the
// user's data folder (XDG_DATA_HOME, set by the test main), "presets", the maker, the product.
TEST (PresetFolder, DefaultsToTheMakersFolderUnderTheUserPresets)
{
    const auto* dataHome = std::getenv ("XDG_DATA_HOME");
    ASSERT_NE (dataHome, nullptr);
    // The same path is expected in every row, whatever the stored value.
    const auto expected = juce::String (dataHome) + "/presets/Tarnwick Audio/Quorvenda";

    struct Case
    {
        const char* name;
        std::optional<juce::String> stored;
    };

    // The stored setting is either absent, empty, relative or ".", and each falls back to the
    // default folder.
    const Case cases[] = { { "nothing stored", std::nullopt }, { "empty", juce::String() },
                           { "relative", juce::String ("My Presets") }, { "dot", juce::String (".") } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestProcessor processor;
        auto* settings = processor.getProperties ("settings", SettingsClient::currentUser);

        // nullopt removes the key entirely, which differs from storing an empty string.
        if (c.stored.has_value())
            settings->setValue ("preset_folder", *c.stored);
        else
            settings->removeValue ("preset_folder");

        EXPECT_EQ (processor.getPresetFolder(), expected);

        // Saving by the folder's name and loading it back agree on the one folder.
        const auto file = processor.getPresetFolder() + "/Relative Check.tkp";
        ASSERT_TRUE (processor.savePreset (file, false));
        ASSERT_TRUE (processor.loadPreset (file));
        EXPECT_EQ (processor.presetCurrent.get(), "Relative Check");
        // Removed so that the next row starts without this file.
        juce::File (file).deleteFile();
    }
}

// The product loads "Default Setting" at start-up from the same folder every other preset
// operation uses, also when the stored folder is no absolute path.
TEST (PresetFolder, ProductLoadsTheDefaultPresetFromTheDefaultFolderWhenTheStoredOneIsRelative)
{
    TestProcessor writer;
    // A relative stored folder, which getPresetFolder replaces with the default folder.
    writer.getProperties ("settings", SettingsClient::currentUser)->setValue ("preset_folder", "relative/folder");
    edit (writer, width, 42.0f);
    const auto defaultPreset = juce::File (writer.getPresetFolder()).getChildFile ("Default Setting.tkp");
    // Saves width 42 as Default Setting.tkp in the folder the product should use.
    ASSERT_TRUE (writer.savePreset (defaultPreset.getFullPathName(), false));

    quorvenda::QuorvendaAudioProcessor product;
    // The product's start-up load must have found that file, so width reads 42.
    EXPECT_FLOAT_EQ (product.parameters.getRawParameterValue ("Center Width")->load(), 42.0f);

    // Cleans up the file and the setting, which would otherwise carry over to later tests that use
    // them.
    defaultPreset.deleteFile();
    writer.getProperties ("settings", SettingsClient::currentUser)->removeValue ("preset_folder");
}

TEST_F (Presets, FactoryPresetsAreCopiedIntoThePresetFolder)
{
    const auto factory = platform::allUsersApplicationSupportFolder().getChildFile ("Tarnwick/Factory Presets/Quorvenda");
    // Starts with no factory presets installed.
    factory.deleteRecursively();

    processor.restoreFactoryPresets(); // none installed: nothing happens
    EXPECT_EQ (presetFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // An empty file in a sub-folder, a factory file whose name matches a user copy, and a
    // user-only file.
    ASSERT_TRUE (factory.getChildFile ("Bass/Deep.tkp").create());
    ASSERT_TRUE (factory.getChildFile ("Vocal.tkp").replaceWithText ("factory"));
    ASSERT_TRUE (preset ("Vocal.tkp").replaceWithText ("user copy"));
    ASSERT_TRUE (preset ("Mine.tkp").replaceWithText ("mine"));

    processor.restoreFactoryPresets();

    // The sub-folder is copied, the factory file replaces the user copy of the same name, and the
    // user-only file stays.
    EXPECT_TRUE (preset ("Bass/Deep.tkp").existsAsFile());
    EXPECT_EQ (preset ("Vocal.tkp").loadFileAsString(), "factory");
    EXPECT_EQ (preset ("Mine.tkp").loadFileAsString(), "mine");
    factory.deleteRecursively();
}
} // namespace tk::vx::test
