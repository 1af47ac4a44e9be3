#pragma once

#include "platform/EditorServices.h"

#include <functional>
#include <vector>

namespace tk::vx::test
{
/** Desktop services that answer from a script and record what was asked, so the editor runs
    without a person or a display. `duringModal` runs inside every modal call, where a host could
    close the editor.
*/
class FakeEditorServices : public platform::EditorServices
{
public:
    struct MessageBox
    {
        juce::MessageBoxIconType icon;
        juce::String title, message;
    };

    int showPopupMenu (const juce::PopupMenu& menu, juce::Component&) override
    {
        shownMenus.push_back (menu);
        runModal();
        return popupMenuAnswer;
    }

    std::optional<SaveChoice> browseForSaveName (const juce::String& title, const juce::File& initialFolder,
                                                 const juce::String& filePattern) override
    {
        dialogTitles.add (title);
        dialogFolders.add (initialFolder);
        dialogPatterns.add (filePattern);
        runModal();

        // An answer without a folder is a name typed where the dialog opened: like the real
        // dialogs, it opens in the parent of a folder that does not exist.
        if (saveAnswer.has_value() && saveAnswer->folder == juce::File())
            return SaveChoice { initialFolder.isDirectory() ? initialFolder : initialFolder.getParentDirectory(),
                                saveAnswer->name };

        return saveAnswer;
    }

    std::optional<juce::File> browseForFolder (const juce::String& title, const juce::File& initialFolder) override
    {
        dialogTitles.add (title);
        dialogFolders.add (initialFolder);
        runModal();
        return folderAnswer;
    }

    void showMessageBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message) override
    {
        messageBoxes.push_back ({ icon, title, message });
        runModal();
    }

    bool askOkCancel (const juce::String& title, const juce::String&) override
    {
        questions.add (title);
        runModal();
        return okCancelAnswer;
    }

    bool openDocument (const juce::File& document) override
    {
        openedDocuments.add (document);
        return true;
    }

    bool openWebAddress (const juce::URL& address) override
    {
        openedAddresses.add (address.toString (true));
        return true;
    }

    std::time_t now() override { return currentTime; }

    // Answers.
    int popupMenuAnswer = 0;
    std::optional<SaveChoice> saveAnswer;
    std::optional<juce::File> folderAnswer;
    bool okCancelAnswer = true;
    std::time_t currentTime = 1700000000;
    /** Runs once, inside the modal call that follows modalCallsBeforeAction others. */
    std::function<void()> duringModal;
    int modalCallsBeforeAction = 0;

    // Records.
    std::vector<juce::PopupMenu> shownMenus;
    juce::StringArray dialogTitles, dialogPatterns, questions, openedAddresses;
    juce::Array<juce::File> dialogFolders, openedDocuments;
    std::vector<MessageBox> messageBoxes;

private:
    void runModal()
    {
        if (duringModal && modalCallsBeforeAction-- == 0)
            std::exchange (duringModal, nullptr)();
    }
};
} // namespace tk::vx::test
