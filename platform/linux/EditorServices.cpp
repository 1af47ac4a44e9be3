// Linux desktop: JUCE's file choosers (zenity or kdialog when installed), JUCE's alert windows,
// and xdg-open started with its argument as one word, never through a shell.
#include "platform/EditorServices.h"
#include "platform/MenuClickShield.h"
#include "platform/Time.h"

#include <mutex>

namespace tk::vx::platform
{
namespace
{
/** Starts xdg-open with one argument. Finished children are reaped at the next start, so none
    stays a zombie for long and no thread waits for a viewer that may run for hours.
*/
bool startXdgOpen (const juce::String& argument)
{
    static std::mutex startedLock;
    static juce::OwnedArray<juce::ChildProcess> started;

    const std::lock_guard<std::mutex> guard (startedLock);

    for (int i = started.size(); --i >= 0;)
        if (! started.getUnchecked (i)->isRunning())
            started.remove (i);

    auto process = std::make_unique<juce::ChildProcess>();

    if (! process->start (juce::StringArray { "xdg-open", argument }, 0))
        return false;

    started.add (process.release());
    return true;
}

class LinuxEditorServices : public EditorServices
{
public:
    int showPopupMenu (const juce::PopupMenu& menu, juce::Component& target) override
    {
        const MenuClickShield shield;

        // A copy: the owner may rebuild its menu while this one is open.
        auto shown = menu;
        return shown.showAt (&target);
    }

    std::optional<SaveChoice> browseForSaveName (const juce::String& title, const juce::File& initialFolder,
                                                 const juce::String& filePattern) override
    {
        juce::FileChooser chooser (title, initialFolder, filePattern, true);

        // No overwrite warning here: the extension may still be added to the name.
        if (! chooser.browseForFileToSave (false))
            return std::nullopt;

        const auto result = chooser.getResult();
        return SaveChoice { result.getParentDirectory(), result.getFileName() };
    }

    std::optional<juce::File> browseForFolder (const juce::String& title, const juce::File& initialFolder) override
    {
        juce::FileChooser chooser (title, initialFolder, {}, true);

        if (! chooser.browseForDirectory())
            return std::nullopt;

        return chooser.getResult();
    }

    void showMessageBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message) override
    {
        juce::NativeMessageBox::showMessageBox (icon, title, message);
    }

    bool askOkCancel (const juce::String& title, const juce::String& message) override
    {
        return juce::NativeMessageBox::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, title, message,
                                                        nullptr, nullptr);
    }

    bool openDocument (const juce::File& document) override
    {
        return startXdgOpen (document.getFullPathName());
    }

    bool openWebAddress (const juce::URL& address) override
    {
        const auto text = address.toString (true);

        if (! (text.startsWithIgnoreCase ("https://") || text.startsWithIgnoreCase ("http://")))
            return false;

        return startXdgOpen (text);
    }

    std::time_t now() override
    {
        return currentCalendarTime();
    }
};
} // namespace

EditorServices& systemEditorServices()
{
    static LinuxEditorServices services;
    return services;
}
} // namespace tk::vx::platform
