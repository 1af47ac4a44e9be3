#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <ctime>
#include <optional>

/** The desktop services the editor asks for: menus and dialogs that wait for a person, opening a
    document or a web address, and the clock. One object serves the whole process; tests install
    their own so that no person and no display is needed.

    The modal calls run a nested message loop: the host may close the editor meanwhile, so a
    caller checks that its component still exists before touching it again.

    Threading: message thread only.
*/
namespace tk::vx::platform
{
class EditorServices
{
public:
    virtual ~EditorServices() = default;

    /** A name typed into a save dialog and the folder it was typed in. */
    struct SaveChoice
    {
        juce::File folder;
        juce::String name;
    };

    /** Shows the menu at the target and waits; the chosen id, 0 when dismissed. */
    virtual int showPopupMenu (const juce::PopupMenu& menu, juce::Component& target) = 0;

    /** A save dialog; nothing when cancelled. The name is returned as typed, without checks. */
    virtual std::optional<SaveChoice> browseForSaveName (const juce::String& title, const juce::File& initialFolder,
                                                         const juce::String& filePattern) = 0;

    /** A folder chooser; nothing when cancelled. */
    virtual std::optional<juce::File> browseForFolder (const juce::String& title, const juce::File& initialFolder) = 0;

    /** A message box with one "OK" button; returns when it is closed. */
    virtual void showMessageBox (juce::MessageBoxIconType icon, const juce::String& title,
                                 const juce::String& message) = 0;

    /** A question with "OK" and "Cancel"; true for "OK". */
    virtual bool askOkCancel (const juce::String& title, const juce::String& message) = 0;

    /** Opens a local document with its default application. False when that could not start. */
    virtual bool openDocument (const juce::File& document) = 0;

    /** Opens an http or https address in the default browser. False for any other address or
        when the browser could not start.
    */
    virtual bool openWebAddress (const juce::URL& address) = 0;

    /** The current calendar time in seconds. */
    virtual std::time_t now() = 0;
};

/** The installed services, or the operating system's own when none is installed. */
EditorServices& editorServices();

/** The operating system's services (one implementation per operating system). */
EditorServices& systemEditorServices();

/** Installs services for its lifetime, restoring the previous ones afterwards. */
class ScopedEditorServices
{
public:
    explicit ScopedEditorServices (EditorServices& services);
    ~ScopedEditorServices();

private:
    EditorServices* previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedEditorServices)
};

/** Asks for a file to save into: a save dialog, then ".tkp"-style extension added when the name
    lacks it (compared ignoring case), then a question before an existing file is overwritten.
    A name that is empty, holds "/" or "..", or starts with "." is refused (nothing), so the file
    always lies directly in the folder where the name was typed.
*/
std::optional<juce::File> chooseFileToSave (const juce::String& title, const juce::File& initialFolder,
                                            const juce::String& extension);

/** The file that a typed name stands for in folder, with the extension added when missing;
    nothing for a name that could leave the folder or hide the file (see chooseFileToSave).
*/
std::optional<juce::File> fileForTypedName (const juce::File& folder, const juce::String& typedName,
                                            const juce::String& extension);
} // namespace tk::vx::platform
