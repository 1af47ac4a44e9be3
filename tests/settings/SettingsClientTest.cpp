#include "TemporaryRoots.h"
#include "core/SettingsClient.h"

#include <atomic>
#include <set>
#include <thread>
#include <vector>

using tk::vx::SettingsClient;

namespace
{
juce::String readFromDisk (const juce::File& file, const juce::String& key)
{
    juce::PropertiesFile::Options options;
    options.ignoreCaseOfKeyNames = false;
    return juce::PropertiesFile (file, options).getValue (key, "<absent>");
}

class SettingsFiles : public tk::vx::test::TemporaryRoots
{
protected:
    SettingsClient client { "Tarnwick", "quorvenda", -1 };
    const juce::File userFile = userSettingsFolder.getChildFile ("quorvendaplugin.settings");
    const juce::File allUsersFile = allUsersSettingsFolder.getChildFile ("quorvendaplugin.settings");
};
} // namespace

TEST (SettingsClientNames, ApplicationNameCarriesThePositiveIndexOnly)
{
    EXPECT_EQ (SettingsClient ("Tarnwick", "quorvenda", -1).applicationName, "quorvendaplugin");
    EXPECT_EQ (SettingsClient ("Tarnwick", "quorvenda", 0).applicationName, "quorvendaplugin");
    EXPECT_EQ (SettingsClient ("Tarnwick", "quorvenda", 3).applicationName, "quorvenda3plugin");
}

// The files are JUCE XML property files named after the product, in the maker's folder of each
// scope, with keys exactly as written.
TEST_F (SettingsFiles, FilesAreXmlPropertyFilesAtTheirScopesPaths)
{
    EXPECT_EQ (client.getProperties ("settings", SettingsClient::currentUser)->getFile(), userFile);
    EXPECT_EQ (client.getProperties ("settings", SettingsClient::allUsers)->getFile(), allUsersFile);

    client.setValue ("preset_folder", "/presets/mine", "settings", SettingsClient::currentUser);

    const auto xml = juce::parseXML (userFile);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PROPERTIES"));
    const auto* entry = xml->getChildByAttribute ("name", "preset_folder");
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->getStringAttribute ("val"), "/presets/mine");
}

// Files are created by the first change, in the folder of their scope, and each change is on disk
// when setValue returns.
TEST_F (SettingsFiles, EachScopeHasItsFileWrittenOnEveryChange)
{
    client.getProperties ("settings", SettingsClient::currentUser);
    client.getProperties ("settings", SettingsClient::allUsers);
    EXPECT_FALSE (userFile.exists());
    EXPECT_FALSE (allUsersFile.exists());

    client.setValue ("preset_folder", "/presets/mine", "settings", SettingsClient::currentUser);
    client.setValue ("lastversion", "2.9", "settings", SettingsClient::allUsers);
    client.setValue ("count", 42, "settings", SettingsClient::allUsers);

    EXPECT_EQ (readFromDisk (userFile, "preset_folder"), "/presets/mine");
    EXPECT_EQ (readFromDisk (userFile, "lastversion"), "<absent>");
    EXPECT_EQ (readFromDisk (allUsersFile, "lastversion"), "2.9");
    EXPECT_EQ (readFromDisk (allUsersFile, "count"), "42");
    EXPECT_EQ (readFromDisk (allUsersFile, "preset_folder"), "<absent>");

    // Another instance (another plug-in, or the next session) reads what was stored.
    SettingsClient later ("Tarnwick", "quorvenda", -1);
    EXPECT_EQ (later.getProperties ("settings", SettingsClient::currentUser)->getValue ("preset_folder"), "/presets/mine");
}

TEST_F (SettingsFiles, KeysAreCaseSensitiveAndEmptyKeysIgnored)
{
    client.setValue ("preset_folder", "/a", "settings", SettingsClient::currentUser);
    client.setValue ("Preset_Folder", "/b", "settings", SettingsClient::currentUser);
    client.setValue ("", "/c", "settings", SettingsClient::currentUser);

    auto* properties = client.getProperties ("settings", SettingsClient::currentUser);
    EXPECT_EQ (properties->getValue ("preset_folder"), "/a");
    EXPECT_EQ (properties->getValue ("Preset_Folder"), "/b");
    EXPECT_EQ (properties->getAllProperties().size(), 2);
    EXPECT_EQ (readFromDisk (userFile, "preset_folder"), "/a");
}

// Writing the value a key already holds leaves the file alone: a removed file stays removed.
TEST_F (SettingsFiles, EqualValueWritesNothing)
{
    client.setValue ("lastversion", "2.9", "settings", SettingsClient::allUsers);
    ASSERT_TRUE (allUsersFile.deleteFile());

    client.setValue ("lastversion", "2.9", "settings", SettingsClient::allUsers);
    EXPECT_FALSE (allUsersFile.exists());

    client.setValue ("lastversion", "3.0", "settings", SettingsClient::allUsers);
    EXPECT_EQ (readFromDisk (allUsersFile, "lastversion"), "3.0");
}

TEST_F (SettingsFiles, OneObjectPerNameAndScope)
{
    auto* user = client.getProperties ("settings", SettingsClient::currentUser);
    auto* allUsers = client.getProperties ("settings", SettingsClient::allUsers);

    EXPECT_EQ (client.getProperties ("settings", SettingsClient::currentUser), user);
    EXPECT_EQ (client.getProperties ("settings", SettingsClient::allUsers), allUsers);
    EXPECT_NE (user, allUsers);
    EXPECT_NE (client.getProperties ("other", SettingsClient::currentUser), user);
    EXPECT_EQ (client.getProperties ("other", SettingsClient::currentUser)->getFile(), userSettingsFolder.getChildFile ("quorvendaplugin.other"));

    // Every scope but 0 is the current user's, and shares its one file object.
    EXPECT_EQ (client.getProperties ("settings", 7), user);
    EXPECT_EQ (client.getProperties ("settings", -1), user);
}

// A damaged file opens as an empty set and is replaced by the next save.
TEST_F (SettingsFiles, UnreadableFileOpensEmpty)
{
    ASSERT_TRUE (userSettingsFolder.createDirectory());
    ASSERT_TRUE (userFile.replaceWithText ("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"preset_folder\" val="));

    auto* properties = client.getProperties ("settings", SettingsClient::currentUser);
    EXPECT_EQ (properties->getValue ("preset_folder", "default"), "default");

    client.setValue ("preset_folder", "/new", "settings", SettingsClient::currentUser);
    EXPECT_EQ (readFromDisk (userFile, "preset_folder"), "/new");
}

// A folder that cannot be created loses the change on disk but keeps it in memory.
TEST_F (SettingsFiles, UnwritableFolderKeepsTheValueInMemory)
{
    ASSERT_TRUE (root.getChildFile ("system").replaceWithText ("a file where the folder should be"));

    client.setValue ("lastversion", "2.9", "settings", SettingsClient::allUsers);
    EXPECT_EQ (client.getProperties ("settings", SettingsClient::allUsers)->getValue ("lastversion"), "2.9");
    EXPECT_FALSE (allUsersFile.exists());
}

// The message thread and a host thread may open the same file at once: both must get the one
// object, and changes from many threads must all reach the disk.
TEST_F (SettingsFiles, ConcurrentFirstUseGivesOneFileAndKeepsEveryChange)
{
    constexpr int numThreads = 8, rounds = 20;

    for (int round = 0; round < rounds; ++round)
    {
        SettingsClient fresh ("Tarnwick", "quorvenda", -1);
        std::atomic<bool> go { false };
        std::vector<juce::PropertiesFile*> seen (numThreads);
        std::vector<std::thread> threads;

        for (int t = 0; t < numThreads; ++t)
            threads.emplace_back ([&, t]
                                  {
                                      while (! go)
                                          std::this_thread::yield();

                                      const auto name = juce::String (t % 2 == 0 ? "settings" : "other");
                                      seen[(size_t) t] = fresh.getProperties (name, SettingsClient::allUsers);
                                      fresh.setValue ("key" + juce::String (round) + "_" + juce::String (t), t, name, SettingsClient::allUsers);
                                  });

        go = true;

        for (auto& thread : threads)
            thread.join();

        for (int t = 0; t < numThreads; ++t)
            ASSERT_EQ (seen[(size_t) t], seen[(size_t) (t % 2)]) << "round " << round << ", thread " << t;

        ASSERT_NE (seen[0], seen[1]);
    }

    SettingsClient reader ("Tarnwick", "quorvenda", -1);

    for (int round = 0; round < rounds; ++round)
        for (int t = 0; t < numThreads; ++t)
            EXPECT_EQ (reader.getProperties (t % 2 == 0 ? "settings" : "other", SettingsClient::allUsers)
                           ->getIntValue ("key" + juce::String (round) + "_" + juce::String (t), -1),
                       t);
}
