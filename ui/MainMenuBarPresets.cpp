// The preset browser of the menu bar: the menu of the preset folder, previous/next, and the
// "Save as..." and "Options" entries.
#include "ui/MainMenuBar.h"

#include "platform/EditorServices.h"

#include <filesystem>

namespace tk::vx
{
namespace
{
/** Children of one kind, by full path ignoring case (juce::File sorts case-sensitively here). */
juce::Array<juce::File> sortedChildren (const juce::File& folder, int whatToLookFor)
{
    // Only the folder's direct children of the requested kind.
    auto children = folder.findChildFiles (whatToLookFor, false, "*");

    std::sort (children.begin(), children.end(), [] (const juce::File& a, const juce::File& b)
    {
        const auto order = a.getFullPathName().compareIgnoreCase (b.getFullPathName());
        // Names equal but for case fall back to a case-sensitive comparison, so the order stays
        // strict for std::sort. For example, "b", "A" and "a" sort as "A", "a", "b".
        return order != 0 ? order < 0 : a.getFullPathName() < b.getFullPathName();
    });

    return children;
}

juce::String canonicalPath (const juce::File& folder)
{
    std::error_code error;
    const auto canonical = std::filesystem::canonical (folder.getFullPathName().toStdString(), error);
    // Resolves links so that loop detection compares real folders. On failure, for example for a
    // missing path, the plain path is returned.
    return error ? folder.getFullPathName() : juce::String (canonical.string());
}

bool hasItems (const juce::PopupMenu& menu)
{
    // A submenu counts as an item even when it is itself disabled. Only separators are ignored.
    for (juce::PopupMenu::MenuItemIterator iterator (menu); iterator.next();)
        if (! iterator.getItem().isSeparator)
            return true;

    return false;
}

juce::File presetFolderOf (IPlugin& plugin)
{
    const auto path = plugin.getPresetFolder();
    // A relative or empty setting gives the default File, which every caller treats as "no preset
    // folder".
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
} // namespace

void MainMenuBar::rebuildPresetMenu()
{
    const auto root = presetFolderOf (plugin);
    const bool isModified = plugin.modified.load();
    const auto current = plugin.getCurrentPresetName();

    presetMenu.clear();
    presetSubMenus.clear (true);
    // The menu and presetFiles are rebuilt together, because each preset's item id is its 1-based
    // position in presetFiles.
    presetFiles.clear();

    if (root != juce::File() && root.isDirectory())
    {
        juce::StringArray ancestors;
        addPresetFolderToMenu (root, root, &presetMenu, current, isModified, ancestors);
    }

    presetMenu.addSeparator();
    // Preset items take ids from 1 to the number of presets, and presetClicked tests that range
    // before it tests these ids.
    presetMenu.addItem (saveAsId, "Save as...");
    presetMenu.addSeparator();

    auto* options = presetSubMenus.add (std::make_unique<juce::PopupMenu>());
    options->addItem (setPresetFolderId, "Set preset folder");
    options->addItem (setAsDefaultId, "Set as default");
    options->addItem (restoreFactoryPresetsId, "Restore factory presets");
    presetMenu.addSubMenu ("Options", *options);
}

bool MainMenuBar::addPresetFolderToMenu (const juce::File& folder, juce::PopupMenu* menu,
                                         const juce::String& current, bool modified)
{
    juce::StringArray ancestors;
    // Starts a fresh chain of ancestors for the given folder, with paths measured from the preset
    // root.
    return addPresetFolderToMenu (folder, presetFolderOf (plugin), menu, current, modified, ancestors);
}

bool MainMenuBar::addPresetFolderToMenu (const juce::File& folder, const juce::File& root, juce::PopupMenu* menu,
                                         const juce::String& current, bool modified, juce::StringArray& ancestors)
{
    // Only a link back to a folder on the way down is a loop; a link to anywhere else is listed
    // in its own place, and so is the folder it points to.
    ancestors.add (canonicalPath (folder));

    // Subfolders come before files, each as a submenu that is disabled when empty and ticked when
    // it holds the current preset.
    for (const auto& subFolder : sortedChildren (folder, juce::File::findDirectories))
    {
        // Skips a link back to a folder on the current path; for example, a link inside a/b that
        // points to a is left out.
        if (ancestors.contains (canonicalPath (subFolder)))
            continue;

        auto sub = std::make_unique<juce::PopupMenu>();
        const auto holdsCurrent = addPresetFolderToMenu (subFolder, root, sub.get(), current, modified, ancestors);

        menu->addSubMenu (subFolder.getFileNameWithoutExtension(), *sub, hasItems (*sub), nullptr, holdsCurrent, 0);
        menu->addSeparator();
        presetSubMenus.add (std::move (sub));
    }

    // The current name includes any subfolder, so "Bass/Deep" plus the extension matches the file
    // Deep in root's Bass folder.
    const auto key = current + IPlugin::presetFileExtension;
    bool ticked = false;

    for (const auto& file : sortedChildren (folder, juce::File::findFiles))
    {
        if (! file.getFileName().endsWithIgnoreCase (IPlugin::presetFileExtension))
            continue;

        const auto isCurrent = file.getRelativePathFrom (root) == key;
        presetFiles.add (file);

        // The id is the size just after the add, which is the file's 1-based index.
        menu->addItem (presetFiles.size(), file.getFileNameWithoutExtension(), true, isCurrent && ! modified);
        menu->addSeparator();
        ticked = ticked || (isCurrent && ! modified);
    }

    // Pops this folder so that sibling branches may list it again through a link.
    ancestors.remove (ancestors.size() - 1);
    return ticked;
}

//==============================================================================
void MainMenuBar::presetClicked()
{
    // Rebuilt just before showing, so the ids match presetFiles when the choice comes back.
    rebuildPresetMenu();

    const juce::Component::SafePointer<MainMenuBar> safeThis (this);
    // The SafePointer taken before the call tells whether this bar still exists when the menu
    // returns.
    const auto chosen = platform::editorServices().showPopupMenu (presetMenu, presetButton);

    // The host may close the editor while the menu is open.
    if (safeThis == nullptr)
        return;

    if (chosen >= 1 && chosen <= presetFiles.size())
    {
        // Ids are 1-based, so the file sits at chosen minus one.
        plugin.loadPreset (presetFiles.getReference (chosen - 1).getFullPathName());
        refreshButtons();
    }
    else if (chosen == saveAsId)
    {
        savePresetAs();
    }
    else if (chosen == setPresetFolderId)
    {
        choosePresetFolder();
    }
    else if (chosen == setAsDefaultId)
    {
        plugin.savePreset (plugin.getPresetFolder() + "/" + IPlugin::defaultPresetName + IPlugin::presetFileExtension,
                           false);
    }
    else if (chosen == restoreFactoryPresetsId)
    {
        plugin.restoreFactoryPresets();
    }
}

void MainMenuBar::savePresetAs()
{
    const auto folder = presetFolderOf (plugin);

    // On a fresh home the folder does not exist yet; a dialog would then open in its parent and
    // the preset would land where the menu never looks.
    if (folder != juce::File())
        folder.createDirectory();

    const juce::Component::SafePointer<MainMenuBar> safeThis (this);
    const auto file = platform::chooseFileToSave ("Save preset as...", folder, IPlugin::presetFileExtension);

    if (safeThis == nullptr)
        return;

    // The second argument is true only when the file lies inside the preset folder.
    if (file.has_value() && file->hasWriteAccess())
        plugin.savePreset (file->getFullPathName(), folder != juce::File() && file->isAChildOf (folder));

    refreshButtons();
}

void MainMenuBar::choosePresetFolder()
{
    const juce::Component::SafePointer<MainMenuBar> safeThis (this);
    const auto chosen = platform::editorServices().browseForFolder ("Set preset folder", presetFolderOf (plugin));

    if (safeThis == nullptr)
        return;

    // Refuses an unwritable folder, a filesystem root and the home folder itself.
    if (chosen.has_value() && chosen->hasWriteAccess() && ! chosen->isRoot()
        && ! chosen->getFullPathName().equalsIgnoreCase (juce::File ("~").getFullPathName()))
        plugin.setPresetFolder (*chosen);

    refreshButtons();
}

void MainMenuBar::previousPresetClicked()
{
    stepPreset (-1);
}

void MainMenuBar::nextPresetClicked()
{
    stepPreset (1);
}

void MainMenuBar::stepPreset (int step)
{
    // The key is taken before the rebuild, which can change the preset list but not the current
    // name.
    const auto key = plugin.getCurrentPresetName() + IPlugin::presetFileExtension;

    rebuildPresetMenu();

    const auto root = presetFolderOf (plugin);

    // presetFiles is in menu order, depth first, so stepping crosses folders. With A/x, A/y and z,
    // stepping forward from A/y loads z.
    for (int i = 0; i < presetFiles.size(); ++i)
    {
        if (presetFiles.getReference (i).getRelativePathFrom (root) != key)
            continue;

        // No wrap-around at either end.
        if (juce::isPositiveAndBelow (i + step, presetFiles.size()))
        {
            plugin.loadPreset (presetFiles.getReference (i + step).getFullPathName());
            refreshButtons();
        }

        // After the first match the loop ends, even when no step was possible. Without any match
        // nothing is loaded.
        return;
    }
}
} // namespace tk::vx
