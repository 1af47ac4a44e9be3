#pragma once

#include "core/SettingsClient.h"

#include <juce_data_structures/juce_data_structures.h>

#include <ctime>

namespace tk::vx
{
/** Asks the maker's update feed for the product's latest version, remembers the answer in the
    all-users settings file ("lastupdatecheck", "lastversion", "releasenotes" in Base64) and tells
    whether that version is newer than the running one.

    The feed is a JSON object with one member per product, named by the settings client's
    applicationName; the product's member holds the latest version under platformKey and the notes
    under "releasenotes". Only a 200 answer holding a JSON object counts as an answer; a feed that
    lists nothing for the product is an answer without a version. A malformed feed (not JSON, wrong
    types, an implausible version) is no answer and leaves the stored result as it was.

    Threading: message thread. checkOnline blocks the caller for the request (at most about 10 s).
*/
class UpdateCheck
{
public:
    /** A version string cut into major, minor and the rest at its first two dots. */
    struct VersionParts
    {
        explicit VersionParts (const juce::String& version);

        juce::String major, minor, rest;
    };

    UpdateCheck (const juce::URL& feedAddress, const juce::String& runningVersion,
                 const juce::String& feedPlatformKey, SettingsClient* clientForResults);

    /** The product's feed: the configured host and the feed's path. */
    static juce::URL defaultFeedUrl();

    /** Fetches the feed; true when it names a newer version than the running one. Without an
        answer, networkError becomes true and the stored version answers instead.
    */
    bool checkOnline();

    /** Whether the stored "lastversion" is newer than the running version, without the network. */
    bool checkCached();

    /** checkOnline when the last answered check is at least 20 hours old, checkCached otherwise. */
    bool checkWhenDue();

    /** Whether an online check is due at `now`, given the stored "lastupdatecheck". A value that
        cannot be read, or lies in the future, does not hold the check off.
    */
    static bool isOnlineCheckDue (const juce::String& lastUpdateCheck, std::time_t now);

    /** Whether latest is newer than current: majors and minors by their leading numbers, then the
        rests ignoring case.
    */
    static bool isNewerVersion (const juce::String& latest, const juce::String& current);

    /** Adds the members of a JSON object to tree: objects as child trees named after the member,
        other values (arrays included, as they are) as properties. Anything but an object adds nothing.
    */
    static void jsonToValueTree (const juce::var& json, juce::ValueTree& tree);

    static constexpr std::time_t onlineCheckInterval = 72000;

    /** Assignable so that tests of a whole plug-in can point it at a local server. */
    juce::URL feedUrl;
    const juce::String currentVersion;
    const juce::String platformKey;
    SettingsClient* const settingsClient;
    /** True after an online check that got no answer, false after one that got an answer. */
    bool networkError = false;
};
} // namespace tk::vx
