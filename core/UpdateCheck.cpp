/*
 * Decides whether a release newer than the running version is out, either by fetching a JSON feed
 * or from the result stored at the last successful fetch. checkWhenDue picks between the two from
 * the stored time of the last check. checkOnline prescans and parses the feed, checks the shape of
 * this product's entry, and stores the time, the version and the base64 release notes in the
 * all-users settings file. On any failure it falls back to the cached answer.
 */
#include "core/UpdateCheck.h"

#include "core/JsonPrescan.h"
#include "platform/Http.h"
#include "platform/Time.h"

#include <climits>
#include <optional>

namespace tk::vx
{
namespace
{
const juce::String settingsFileName ("settings");
const juce::String neverChecked ("2000-01-01 00:00:00");

constexpr int maxVersionLength = 32;

struct FeedEntry
{
    juce::String latestVersion;
    juce::String releaseNotes;
};

// A feed's version: digits first, then only what version strings are made of, and short.
bool isPlausibleVersion (const juce::String& version)
{
    // For example, "2.10.3-beta" passes, while "v2.1" (no leading digit) and "2 .1" (a space)
    // fail.
    return version.isNotEmpty() && version.length() <= maxVersionLength
           && juce::CharacterFunctions::isDigit (version[0])
           && version.containsOnly ("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-+_");
}

std::optional<FeedEntry> readFeedEntry (const juce::String& text, const juce::String& productKey, const juce::String& platformKey)
{
    // Only text that passes the prescan reaches juce::JSON::parse, which puts no bound on nesting
    // or number length.
    if (text.isEmpty() || ! isSafeForJsonParser (text))
        return std::nullopt;

    juce::var json;

    if (juce::JSON::parse (text, json).failed())
        return std::nullopt;

    auto* root = json.getDynamicObject(); // null for arrays and plain values

    if (root == nullptr)
        return std::nullopt;

    // A well-formed feed that lists nothing for us is an answer: nothing newer is out.
    const auto entry = root->getProperty (productKey);

    if (entry.isVoid())
        return FeedEntry {};

    auto* fields = entry.getDynamicObject();

    if (fields == nullptr)
        return std::nullopt;

    const auto latest = fields->getProperty (platformKey);
    const auto notes = fields->getProperty ("releasenotes");

    // A missing version or notes field reads as an empty string below and is still an answer, but
    // a field of the wrong type rejects the whole feed.
    if (! latest.isVoid() && (! latest.isString() || ! isPlausibleVersion (latest.toString())))
        return std::nullopt;

    if (! notes.isVoid() && ! notes.isString())
        return std::nullopt;

    return FeedEntry { latest.toString(), notes.toString() };
}

// atoi's reading of the leading number, saturated instead of overflowing.
int leadingNumber (const juce::String& text)
{
    auto p = text.getCharPointer();

    while (p.isWhitespace())
        ++p;

    // For example, " -12x" skips the space, notes the sign, reads 12 and returns -12. Clamping at
    // every digit keeps value * 10 within juce::int64.
    const bool negative = (*p == '-');

    if (*p == '-' || *p == '+')
        ++p;

    juce::int64 value = 0;

    for (; juce::CharacterFunctions::isDigit (*p); ++p)
        value = juce::jmin<juce::int64> (value * 10 + (*p - '0'), INT_MAX);

    return static_cast<int> (negative ? -value : value);
}

juce::String base64OfUtf8 (const juce::String& text)
{
    return juce::Base64::toBase64 (text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace

UpdateCheck::VersionParts::VersionParts (const juce::String& version)
{
    // For example, "3.12.4-rc1" gives major "3", minor "12" and rest "4-rc1". A text with no '.'
    // is all major, with minor and rest empty.
    major = version.upToFirstOccurrenceOf (".", false, false);
    const auto afterMajor = version.fromFirstOccurrenceOf (".", false, false);
    minor = afterMajor.upToFirstOccurrenceOf (".", false, false);
    rest = afterMajor.fromFirstOccurrenceOf (".", false, false);
}

UpdateCheck::UpdateCheck (const juce::URL& feedAddress, const juce::String& runningVersion,
                          const juce::String& feedPlatformKey, SettingsClient* clientForResults)
    : feedUrl (feedAddress)
    , currentVersion (runningVersion)
    , platformKey (feedPlatformKey)
    , settingsClient (clientForResults)
{
}

juce::URL UpdateCheck::defaultFeedUrl()
{
    return juce::URL (juce::String (QUORVENDA_UPDATE_FEED_HOST) + "/zuzuzedavariv-ad/tarnwickaudioplugins.json");
}

bool UpdateCheck::checkOnline()
{
    std::optional<FeedEntry> entry;

    try
    {
        // With no settings client or no platform key, nothing is fetched; entry stays empty, and
        // this counts as a network error.
        if (settingsClient != nullptr && platformKey.isNotEmpty())
            if (const auto text = platform::httpGetText (feedUrl))
                entry = readFeedEntry (*text, settingsClient->applicationName, platformKey);
    }
    catch (...)
    {
        // An exception from the fetch or the parse is treated like a failed fetch.
        entry.reset();
    }

    networkError = ! entry.has_value();

    if (networkError)
        return checkCached();

    // The time is stored only after a successful read, so a failed fetch leaves the old time in
    // place and the next checkWhenDue tries again.
    settingsClient->setValue ("lastupdatecheck", platform::formatLocalTime (platform::currentCalendarTime()), settingsFileName, SettingsClient::allUsers);
    settingsClient->setValue ("lastversion", entry->latestVersion, settingsFileName, SettingsClient::allUsers);
    settingsClient->setValue ("releasenotes", base64OfUtf8 (entry->releaseNotes), settingsFileName, SettingsClient::allUsers);

    return isNewerVersion (entry->latestVersion, currentVersion);
}

bool UpdateCheck::checkCached()
{
    if (settingsClient == nullptr)
        return false;

    // Only the version from the last successful fetch is used; a missing value reads as empty and
    // gives false.
    const auto stored = settingsClient->getProperties (settingsFileName, SettingsClient::allUsers)->getValue ("lastversion", {});
    return stored.isNotEmpty() && isNewerVersion (stored, currentVersion);
}

bool UpdateCheck::checkWhenDue()
{
    if (settingsClient == nullptr)
        return false;

    const auto lastUpdateCheck = settingsClient->getProperties (settingsFileName, SettingsClient::allUsers)->getValue ("lastupdatecheck", neverChecked);
    return isOnlineCheckDue (lastUpdateCheck, platform::currentCalendarTime()) ? checkOnline() : checkCached();
}

bool UpdateCheck::isOnlineCheckDue (const juce::String& lastUpdateCheck, std::time_t now)
{
    const auto last = platform::parseLocalTime (lastUpdateCheck);
    // A stored time that fails to parse or lies after now makes a check due at once.
    return ! last.has_value() || *last > now || *last + onlineCheckInterval <= now;
}

bool UpdateCheck::isNewerVersion (const juce::String& latest, const juce::String& current)
{
    const VersionParts l (latest), c (current);
    const auto latestMajor = leadingNumber (l.major), currentMajor = leadingNumber (c.major);
    const auto latestMinor = leadingNumber (l.minor), currentMinor = leadingNumber (c.minor);

    if (latestMajor != currentMajor)
        return latestMajor > currentMajor;

    if (latestMinor != currentMinor)
        return latestMinor > currentMinor;

    // When major and minor are equal, the rest is compared as text ignoring case: "1.2.3b" is
    // newer than "1.2.3", and "1.3" beats "1.2.9" on the minor alone.
    return l.rest.compareIgnoreCase (c.rest) > 0;
}

void UpdateCheck::jsonToValueTree (const juce::var& json, juce::ValueTree& tree)
{
    auto* object = json.getDynamicObject();

    if (object == nullptr)
        return;

    for (const auto& member : object->getProperties())
    {
        // Members with no name are skipped, since a child type or a property needs a non-empty
        // identifier.
        if (member.name.isNull() || member.name.toString().isEmpty())
            continue;

        // A nested object becomes a child tree named after its member; every other value, arrays
        // included, is stored as a property.
        if (member.value.getDynamicObject() != nullptr)
        {
            juce::ValueTree child (member.name);
            tree.appendChild (child, nullptr);
            jsonToValueTree (member.value, child);
        }
        else
            tree.setProperty (member.name, member.value, nullptr);
    }
}
} // namespace tk::vx
