/*
 * Creates and keeps juce::PropertiesFile objects for the settings, one per scope and file name,
 * each under the platform's application-support folder for that scope. The constructor only
 * derives applicationName. getProperties opens a file on its first request, taking its location
 * from fileFor and its behaviour from makeOptions, and caches it in a map guarded by a mutex.
 * setValue writes through that cached object.
 */
#include "core/SettingsClient.h"

#include "platform/Paths.h"

namespace tk::vx
{
namespace
{
juce::String makeApplicationName (const juce::String& product, int index)
{
    // An index of 0 or below adds nothing: ("synth", 0) gives "synthplugin", while ("synth", 2)
    // gives "synth2plugin".
    return product + (index > 0 ? juce::String (index) : juce::String()) + "plugin";
}
} // namespace

SettingsClient::SettingsClient (const juce::String& makerName, const juce::String& productName, int productIndex)
    : maker (makerName)
    , product (productName)
    , index (productIndex)
    , applicationName (makeApplicationName (productName, productIndex))
{
}

juce::PropertiesFile* SettingsClient::getProperties (const juce::String& fileName, int scope)
{
    const std::lock_guard<std::mutex> lock (openFilesLock);
    // The scope is folded to one of the two enum values before it keys the map, so every value
    // other than allUsers shares the current user's entry; operator[] inserts an empty pointer on
    // first use, which the check below fills.
    auto& file = openFiles[{ scope == allUsers ? allUsers : currentUser, fileName }];

    if (file == nullptr)
        file = std::make_unique<juce::PropertiesFile> (fileFor (fileName, scope), makeOptions (fileName, scope));

    return file.get();
}

juce::PropertiesFile::Options SettingsClient::makeOptions (const juce::String& fileName, int scope) const
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = "." + fileName;
    options.folderName = maker;
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = (scope == allUsers);
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 0;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

void SettingsClient::setValue (const juce::String& key, const juce::var& value, const juce::String& fileName, int scope)
{
    getProperties (fileName, scope)->setValue (key, value);
}

juce::File SettingsClient::fileFor (const juce::String& fileName, int scope) const
{
    // JUCE's own default location ignores the application-support sub-folder off macOS.
    const auto root = scope == allUsers ? platform::allUsersApplicationSupportFolder()
                                        : platform::userApplicationSupportFolder();
    return root.getChildFile (maker).getChildFile (applicationName + "." + fileName);
}
} // namespace tk::vx
