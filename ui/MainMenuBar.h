#pragma once

#include "core/IPlugin.h"
#include "ui/InfoMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tk::vx
{
class IMainComponent;

/**
    The strip of small controls along the top right of every editor: undo, redo, "A / B" and
    "Copy", the preset browser (previous, the current preset's name, next), the update button
    and the info button. Everything it shows comes from the plug-in; it listens to the plug-in
    and its undo manager and refreshes on the message thread.

    The preset browser lists the preset folder as a menu (sub-folders first, then the ".tkp"
    files, each level sorted by full path ignoring case), steps to the previous or next file
    without wrapping around, and offers "Save as...", "Set preset folder", "Set as default"
    and "Restore factory presets". Menus and dialogs go through platform::editorServices().

    Threading: a component of the message thread. stateFlagsChanged and stateReplaced may arrive
    on any thread; they reach the components only on the message thread. The destructor
    unregisters from the plug-in first, and the plug-in calls no listener after removeListener
    has returned.
*/
class MainMenuBar : public juce::Component,
                    public IPlugin::Listener,
                    public juce::ChangeListener,
                    public juce::AsyncUpdater
{
public:
    /** Menu ids of the fixed preset-menu entries; the presets are 1 to the number of files. */
    enum PresetMenuIds
    {
        saveAsId = 1000000,
        setPresetFolderId = 1000001,
        setAsDefaultId = 1000002,
        restoreFactoryPresetsId = 1000003
    };

    MainMenuBar (IPlugin& plugin, IMainComponent* mainComponent);
    ~MainMenuBar() override;

    /** Inserts an item into the row (an index at or past the end appends) as a child. */
    void addBarItem (int index, juce::Component* item, bool visible);

    /** Brings every button up to date with the plug-in. Message thread (or its lock held). */
    void refreshButtons();

    /** Fills the info button: the version, "Check for Updates…", "Website" and "Manual". */
    void buildInfoMenu (IMainComponent* mainComponent);

    void paint (juce::Graphics& g) override;
    void resized() override;

    void stateFlagsChanged() override;
    void stateReplaced() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;

    //==============================================================================
    void undoClicked();
    void redoClicked();
    void abClicked();
    void copyClicked();
    void updateClicked();

    void presetClicked();
    void previousPresetClicked();
    void nextPresetClicked();

    /** Refills the preset menu and the list of preset files from the disk. */
    void rebuildPresetMenu();

    /** Lists one folder's sub-folders and preset files into menu, recursively. True when one of
        this folder's own files is the current preset and the state is not modified.
    */
    bool addPresetFolderToMenu (const juce::File& folder, juce::PopupMenu* menu,
                                const juce::String& current, bool modified);

    /** The start-up update check: online when the stored "lastupdatecheck" is at least 20 hours
        old (or unreadable), otherwise from the stored result. True when a newer version exists.
    */
    bool runUpdateGate();

    //==============================================================================
    juce::Button& getUpdateButton() noexcept { return updateButton; }
    InfoMenu& getInfoMenu() noexcept { return infoMenu; }
    const juce::PopupMenu& getPresetMenu() const noexcept { return presetMenu; }
    const juce::Array<juce::File>& getPresetFiles() const noexcept { return presetFiles; }
    const juce::Array<juce::Component*>& getBarItems() const noexcept { return barItems; }

private:
    /** The listing itself: relative paths are taken from root; ancestors holds the canonical
        paths of the folders being listed above this one, so that a link back to one of them is
        skipped rather than followed round and round.
    */
    bool addPresetFolderToMenu (const juce::File& folder, const juce::File& root, juce::PopupMenu* menu,
                                const juce::String& current, bool modified, juce::StringArray& ancestors);
    void stepPreset (int step);
    void savePresetAs();
    void choosePresetFolder();
    void setUpImageButton (juce::ImageButton& button, const void* imageData, int imageSize);
    void setUpTextButton (juce::TextButton& button, const juce::String& buttonText,
                          juce::Button::ConnectedEdgeFlags edges);

    IPlugin& plugin;
    InfoMenu infoMenu;
    juce::ImageButton updateButton { "button update" };
    juce::ImageButton undoButton { "button undo" };
    juce::ImageButton redoButton { "button redo" };
    juce::TextButton abButton { "button a b" };
    juce::TextButton abCopyButton { "button a b copy", "COPY" };
    juce::DrawableButton presetPrevButton { "button preset prev", juce::DrawableButton::ImageFitted };
    juce::TextButton presetButton { "button preset" };
    juce::DrawableButton presetNextButton { "button preset next", juce::DrawableButton::ImageFitted };
    juce::Array<juce::Component*> barItems;
    juce::Array<juce::File> presetFiles;
    juce::PopupMenu presetMenu;
    juce::OwnedArray<juce::PopupMenu> presetSubMenus;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainMenuBar)
};
} // namespace tk::vx
