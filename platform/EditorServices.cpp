/*
 * Keeps one process-wide pointer to installed editor services and falls back to the system's own
 * when none is installed. The save-file choice is built on top: the dialog's raw name is checked
 * and completed by fileForTypedName before any question about overwriting.
 */
#include "platform/EditorServices.h"

namespace tk::vx::platform
{
namespace
{
// Null means no services are installed. ScopedEditorServices saves and restores this pointer, so
// nested installs unwind in reverse order.
EditorServices* installedServices = nullptr;
}

EditorServices& editorServices()
{
    return installedServices != nullptr ? *installedServices : systemEditorServices();
}

ScopedEditorServices::ScopedEditorServices (EditorServices& services)
    : previous (installedServices)
{
    installedServices = &services;
}

ScopedEditorServices::~ScopedEditorServices()
{
    installedServices = previous;
}

std::optional<juce::File> fileForTypedName (const juce::File& folder, const juce::String& typedName,
                                            const juce::String& extension)
{
    // Anything that could name another folder is refused rather than repaired.
    if (typedName.isEmpty() || typedName.startsWithChar ('.') || typedName.containsChar ('/')
        || typedName.contains (".."))
        return std::nullopt;

    // For example, with ".tkp", "vocals" becomes "vocals.tkp", while "Vocals.TKP" is kept as
    // typed.
    const auto name = typedName.endsWithIgnoreCase (extension) ? typedName : typedName + extension;
    const auto file = folder.getChildFile (name);

    // This catches any name that getChildFile still resolves to somewhere other than folder
    // itself.
    if (file.getParentDirectory() != folder)
        return std::nullopt;

    return file;
}

std::optional<juce::File> chooseFileToSave (const juce::String& title, const juce::File& initialFolder,
                                            const juce::String& extension)
{
    auto& services = editorServices();
    const auto choice = services.browseForSaveName (title, initialFolder, "*" + extension);

    if (! choice.has_value())
        return std::nullopt;

    const auto file = fileForTypedName (choice->folder, choice->name, extension);

    if (! file.has_value())
        return std::nullopt;

    // The dialog could only ask about the name as typed; ask again for the name we write.
    if (file->exists()
        && ! services.askOkCancel ("File already exists",
                                   "\"" + file->getFileName() + "\" already exists. Do you want to replace it?"))
        return std::nullopt;

    return file;
}
} // namespace tk::vx::platform
