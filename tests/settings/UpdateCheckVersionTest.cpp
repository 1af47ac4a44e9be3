/*
 * Tests UpdateCheck's static helpers with no network or settings involved. VersionParts splits a
 * version into major, minor and rest, and isNewerVersion compares those parts. jsonToValueTree
 * turns a parsed feed into a ValueTree, and isOnlineCheckDue decides from the stored check time
 * whether the feed may be asked again.
 */
#include "TemporaryRoots.h"
#include "core/UpdateCheck.h"
#include "platform/Time.h"

#include <gtest/gtest.h>

using tk::vx::UpdateCheck;

TEST (UpdateCheckVersions, PartsSplitAtTheFirstTwoDots)
{
    struct Case
    {
        const char *version, *major, *minor, *rest;
    };

    for (const auto& c : { Case { "2.8", "2", "8", "" }, Case { "2.10.3b", "2", "10", "3b" }, Case { "3", "3", "", "" },
                           Case { "1.2.3.4", "1", "2", "3.4" }, Case { ".5", "", "5", "" }, Case { "", "", "", "" } })
    {
        SCOPED_TRACE (c.version);
        const UpdateCheck::VersionParts parts (c.version);
        EXPECT_EQ (parts.major, c.major);
        EXPECT_EQ (parts.minor, c.minor);
        EXPECT_EQ (parts.rest, c.rest);
    }
}

TEST (UpdateCheckVersions, NewerComparesNumbersThenRestIgnoringCase)
{
    struct Case
    {
        const char *latest, *current;
        bool newer;
    };

    // The minor compares by its leading number, so "2.8b" ties with "2.8"; rests compare ignoring
    // case, so "rc2" beats "RC1" and "RC1" ties with "rc1".
    const Case cases[] = {
        { "2.10", "2.8", true },  // minors compare as numbers
        { "2.8", "2.8", false },
        { "2.8.1", "2.8", true }, // a rest beats an empty rest
        { "3", "2.8", true },
        { "2.7.9", "2.8", false },
        { "2.8b", "2.8", false }, // the minor's number is 8, both rests empty
        { "2.8.RC1", "2.8.rc1", false },
        { "2.8.rc2", "2.8.RC1", true },
        { "1.99", "2.8", false },
        { "", "2.8", false },
        // numbers too large for an int saturate instead of overflowing
        { "99999999999999999999.0", "2.8", true },
        { "2.99999999999999999999", "2.8", true },
        { "2.8", "99999999999999999999", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.latest) + " against " + c.current);
        EXPECT_EQ (UpdateCheck::isNewerVersion (c.latest, c.current), c.newer);
    }
}

TEST (UpdateCheckFeed, JsonObjectsBecomeChildTreesAndScalarsProperties)
{
    const auto json = juce::JSON::parse (R"({"quorvendaplugin": {"mac": "2.9", "build": 17, "beta": true,
                                               "platforms": ["mac", "win"], "links": {"site": "x"}},
                                            "other": 1.5, "list": [1, 2]})");
    juce::ValueTree tree ("UpdateCheck");
    UpdateCheck::jsonToValueTree (json, tree);

    ASSERT_EQ (tree.getNumChildren(), 1);
    // Only JSON objects become child trees, so the top level has one child; "other" and the "list"
    // array stay as two var properties.
    EXPECT_EQ (tree.getNumProperties(), 2);
    EXPECT_EQ (static_cast<double> (tree["other"]), 1.5);
    EXPECT_EQ (tree["list"].size(), 2);

    const auto entry = tree.getChild (0);
    EXPECT_EQ (entry.getType().toString(), "quorvendaplugin");
    EXPECT_EQ (entry["mac"].toString(), "2.9");
    EXPECT_EQ (static_cast<int> (entry["build"]), 17);
    EXPECT_TRUE (static_cast<bool> (entry["beta"]));
    EXPECT_EQ (entry["platforms"][1].toString(), "win");
    EXPECT_EQ (entry.getChildWithName ("links")["site"].toString(), "x");

    // Any input that is not an object leaves the tree empty, including a top-level array that
    // holds an object.
    for (const auto& notAnObject : { juce::var(), juce::var ("text"), juce::var (3), juce::JSON::parse ("[{\"a\": 1}]") })
    {
        juce::ValueTree untouched ("UpdateCheck");
        UpdateCheck::jsonToValueTree (notAnObject, untouched);
        EXPECT_EQ (untouched.getNumChildren() + untouched.getNumProperties(), 0);
    }
}

// The menu bar checks online at most once in 20 hours; a stored time it cannot read, or one in
// the future, must not hold the check off.
TEST (UpdateCheckGate, OnlineCheckIsDueAfterTwentyHours)
{
    // UTC0 has no summer time, so formatted stored times map one to one onto calendar times in
    // these cases.
    const tk::vx::test::ScopedEnvironmentVariable zone ("TZ", "UTC0");
    const std::time_t now = 1719828000;
    const auto storedAgo = [now] (std::time_t seconds) { return tk::vx::platform::formatLocalTime (now - seconds); };

    struct Case
    {
        const char* label;
        juce::String stored;
        bool due;
    };

    // 72000 seconds is exactly 20 hours and is due, while 71999 is not. A time an hour in the
    // future and unreadable or empty text are all due, so a bad stored value cannot block the
    // check.
    const Case cases[] = {
        { "never checked", "2000-01-01 00:00:00", true },
        { "exactly 20 hours", storedAgo (72000), true },
        { "a second less", storedAgo (71999), false },
        { "just now", storedAgo (0), false },
        { "an hour ahead", storedAgo (-3600), true },
        { "damaged", "20xx-01-01", true },
        { "empty", "", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        EXPECT_EQ (UpdateCheck::isOnlineCheckDue (c.stored, now), c.due);
    }
}
