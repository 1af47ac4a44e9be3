#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace tk::vx
{
/** The plug-in's small persistent settings: named property files, one shared by all users of the
    machine or one per user, opened on first use, kept open for the object's lifetime and written
    to disk at once on every change.

    A file named N lives in the maker's folder under the scope's application-support folder and is
    called applicationName + "." + N.

    Threading: any thread but the audio thread. Each file guards its values with its own lock; the
    table of open files has a lock of its own, so two threads asking for the same file at once get
    the same object.
*/
class SettingsClient
{
public:
    /** Scopes, passed as int; any value other than allUsers means the current user. */
    enum Scope : int
    {
        allUsers = 0,
        currentUser = 1
    };

    /** Stores the names; opens no file. */
    SettingsClient (const juce::String& makerName, const juce::String& productName, int productIndex);

    /** The file for (name, scope), opened and kept on first use; a missing file reads as empty and
        is created by its first save. The pointer stays valid as long as this object.
    */
    juce::PropertiesFile* getProperties (const juce::String& fileName, int scope);

    /** The options that the file (name, scope) is opened with. */
    juce::PropertiesFile::Options makeOptions (const juce::String& fileName, int scope) const;

    /** Stores value under key in the file (name, scope) and saves the file at once. An empty key
        is ignored; a value equal to the stored one writes nothing.
    */
    void setValue (const juce::String& key, const juce::var& value, const juce::String& fileName, int scope);

    /** The maker's name: the folder of the settings files. */
    const juce::String maker;
    /** The product's name in lower case. */
    const juce::String product;
    const int index;
    /** product, then index when it is above 0, then "plugin": the files' base name and the
        product's key in the update feed.
    */
    const juce::String applicationName;

private:
    juce::File fileFor (const juce::String& fileName, int scope) const;

    std::mutex openFilesLock;
    std::map<std::pair<int, juce::String>, std::unique_ptr<juce::PropertiesFile>> openFiles;

    JUCE_DECLARE_NON_COPYABLE (SettingsClient)
};
} // namespace tk::vx
