/*
 * Tests UpdateCheck end to end against a local HTTP server that serves the feed document. Each
 * test gets temporary roots, so results that checkOnline stores in the all-users "settings" file
 * land in a throwaway folder. A check fetches the feed and reads this product's entry for the
 * "mac" platform. It stores the check time, the version and the Base64 notes, then compares the
 * version against the current "2.8". Anything short of a well-formed answer sets networkError,
 * leaves the stored result unchanged and answers from the stored version. checkCached and
 * checkWhenDue answer from what is stored, and checkWhenDue asks the feed again only after 20
 * hours.
 */
#include "TemporaryRoots.h"
#include "core/UpdateCheck.h"
#include "platform/Time.h"
#include "support/LocalHttpServer.h"

using tk::vx::SettingsClient;
using tk::vx::UpdateCheck;
using tk::vx::test::LocalHttpServer;

namespace
{
const juce::String feedPath ("/zuzuzedavariv-ad/tarnwickaudioplugins.json");

// Puts a foreign entry with a higher version next to ours, so any case that picked up the wrong
// entry would store or answer 9.9.
juce::String feedWith (const juce::String& entry)
{
    return R"({"otherplugin": {"mac": "9.9", "releasenotes": "not ours"}, "quorvendaplugin": )" + entry + "}";
}

juce::String decodeBase64 (const juce::String& base64)
{
    juce::MemoryOutputStream decoded;
    // A marker instead of an empty string keeps a failed decode from passing as empty notes.
    return juce::Base64::convertFromBase64 (decoded, base64) ? decoded.toUTF8() : juce::String ("<not base64>");
}

class UpdateCheckOnline : public tk::vx::test::TemporaryRoots
{
protected:
    // An ASSERT in SetUp stops the test early if the server could not start listening.
    void SetUp() override { ASSERT_TRUE (server.isListening()); }

    juce::String stored (const juce::String& key)
    {
        // Reads through the same client the check writes to, so it sees in-memory values;
        // "<absent>" tells a missing key from an empty one.
        return settings.getProperties ("settings", SettingsClient::allUsers)->getValue (key, "<absent>");
    }

    // Stores a recognisable earlier result: an old date and version 3.0, which is newer than the
    // current 2.8. A kept result therefore shows as true, "3.0" and the old date, while a replaced
    // one shows the new values.
    void storeEarlierResult()
    {
        settings.setValue ("lastupdatecheck", "2001-02-03 04:05:06", "settings", SettingsClient::allUsers);
        settings.setValue ("lastversion", "3.0", "settings", SettingsClient::allUsers);
        settings.setValue ("releasenotes", juce::Base64::toBase64 ("earlier notes"), "settings", SettingsClient::allUsers);
    }

    LocalHttpServer server;
    SettingsClient settings { "Tarnwick", "quorvenda", -1 };
    // Declared after server and settings because it is built from the server's URL and a pointer
    // to the settings; "2.8" is the running version and "mac" is the platform key.
    UpdateCheck check { server.urlFor (feedPath), "2.8", "mac", &settings };
};
} // namespace

// An answered check stores the time, the version and the notes, and compares the version.
TEST_F (UpdateCheckOnline, AnswerIsStoredAndCompared)
{
    struct Case
    {
        const char* entry;
        bool newer;
        const char* version;
        const char* notes;
    };

    const Case cases[] = {
        { R"({"mac": "2.10", "releasenotes": "Faster<br>Smaller", "win": "2.11"})", true, "2.10", "Faster<br>Smaller" },
        { R"({"mac": "2.8", "releasenotes": "Same"})", false, "2.8", "Same" },
        { R"({"mac": "2.7.9", "releasenotes": ""})", false, "2.7.9", "" },
        { R"({"mac": "3"})", true, "3", "" }, // no notes: the stored notes are emptied
        { R"({"releasenotes": "Soon"})", false, "", "Soon" }, // no version for this platform
        { R"({"mac": "2.8.1", "releasenotes": "Gr\u00f6\u00dfe \u2022 \u65e5\u672c", "channels": [1, 2], "extra": {"a": {"b": 1}}})",
          true, "2.8.1", "Gr\xc3\xb6\xc3\x9f" "e \xe2\x80\xa2 \xe6\x97\xa5\xe6\x9c\xac" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.entry);
        // Restored on each pass so every case starts from the same earlier result, whatever the
        // previous case stored.
        storeEarlierResult();
        server.serve (feedPath, 200, feedWith (c.entry));

        const auto before = tk::vx::platform::currentCalendarTime();
        EXPECT_EQ (check.checkOnline(), c.newer);
        EXPECT_FALSE (check.networkError);

        EXPECT_EQ (stored ("lastversion"), c.version);
        // Notes are stored as Base64 of their UTF-8 bytes, so the test compares both the encoded
        // form and the decoded text.
        EXPECT_EQ (stored ("releasenotes"), juce::Base64::toBase64 (juce::CharPointer_UTF8 (c.notes)));
        EXPECT_EQ (decodeBase64 (stored ("releasenotes")), juce::String::fromUTF8 (c.notes));

        const auto checkedAt = tk::vx::platform::parseLocalTime (stored ("lastupdatecheck"));
        ASSERT_TRUE (checkedAt.has_value());
        // The stored time is local wall-clock text, which can read back an hour off around a
        // summer-time change; 5 seconds covers the request itself.
        EXPECT_LE (std::abs (static_cast<long> (*checkedAt - before)), 3600L + 5L); // an hour of slack for a summer-time change
        // checkCached reads the version just stored, so it must agree with the online answer.
        EXPECT_EQ (check.checkCached(), c.newer);
    }
}

// A well-formed feed without an entry for the product answers "nothing newer" and erases what an
// earlier check stored.
TEST_F (UpdateCheckOnline, FeedWithoutOurEntryErasesTheStoredResult)
{
    storeEarlierResult();
    server.serve (feedPath, 200, R"({"otherplugin": {"mac": "9.0"}})");

    // A missing entry is still an answer: networkError stays clear, the version and notes are
    // emptied, and the check time is updated.
    EXPECT_FALSE (check.checkOnline());
    EXPECT_FALSE (check.networkError);
    EXPECT_EQ (stored ("lastversion"), "");
    EXPECT_EQ (stored ("releasenotes"), "");
    EXPECT_NE (stored ("lastupdatecheck"), "2001-02-03 04:05:06");
}

// Anything but a well-formed 200 answer is no answer: a network error, the stored version
// answers, and the stored result stays as it was.
TEST_F (UpdateCheckOnline, NoUsableAnswerKeepsTheStoredResult)
{
    struct Case
    {
        const char* label;
        int status;
        juce::String body;
    };

    // Each case fails one condition: status 200, parseable JSON with an object at the top, an
    // object entry, a text version that looks like a version and is not too long, text notes, or a
    // nesting depth within reach. The two deep-nesting bodies, 100000 brackets and 5000 objects,
    // must come out as no answer like the rest.
    const Case cases[] = {
        { "not found", 404, feedWith (R"({"mac": "9.0"})") },
        { "server error", 500, feedWith (R"({"mac": "9.0"})") },
        { "empty document", 200, "" },
        { "not JSON", 200, "<html>maintenance</html>" },
        { "truncated JSON", 200, feedWith (R"({"mac": "9.0")") },
        { "top level array", 200, "[" + feedWith (R"({"mac": "9.0"})") + "]" },
        { "entry not an object", 200, feedWith (R"("9.0")") },
        { "version a number", 200, feedWith (R"({"mac": 9.0})") },
        { "version an object", 200, feedWith (R"({"mac": {"v": "9.0"}})") },
        { "version an array", 200, feedWith (R"({"mac": ["9.0"]})") },
        { "version empty", 200, feedWith (R"({"mac": ""})") },
        { "version not a version", 200, feedWith (R"({"mac": "latest"})") },
        { "version with spaces", 200, feedWith (R"({"mac": "9.0 <script>"})") },
        { "version far too long", 200, feedWith (R"({"mac": ")" + juce::String::repeatedString ("9", 200) + R"("})") },
        { "notes not text", 200, feedWith (R"({"mac": "9.0", "releasenotes": ["a"]})") },
        { "nested far too deep", 200, juce::String::repeatedString ("[", 100000) + juce::String::repeatedString ("]", 100000) },
        { "objects nested far too deep", 200, feedWith (juce::String::repeatedString (R"({"a": )", 5000) + "1" + juce::String::repeatedString ("}", 5000)) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        storeEarlierResult();
        server.serve (feedPath, c.status, c.body);

        // True only because the kept 3.0 is newer than 2.8, even though the feed offered 9.0.
        EXPECT_TRUE (check.checkOnline()); // the stored 3.0 answers
        EXPECT_TRUE (check.networkError);
        EXPECT_EQ (stored ("lastupdatecheck"), "2001-02-03 04:05:06");
        EXPECT_EQ (stored ("lastversion"), "3.0");
        EXPECT_EQ (decodeBase64 (stored ("releasenotes")), "earlier notes");
    }

    // An answer after a failure clears the flag again.
    server.serve (feedPath, 200, feedWith (R"({"mac": "2.8"})"));
    // Stored 2.8 equals the current version, so the answer is false; networkError is cleared by
    // this answer alone.
    EXPECT_FALSE (check.checkOnline());
    EXPECT_FALSE (check.networkError);
}

TEST_F (UpdateCheckOnline, RefusedConnectionIsANetworkError)
{
    juce::URL closedAddress;

    {
        // The server is destroyed at the end of this block, so nothing listens at the address the
        // check is given.
        LocalHttpServer closed;
        closedAddress = closed.urlFor (feedPath);
    }

    UpdateCheck offline (closedAddress, "2.8", "mac", &settings);
    // With nothing stored, the fallback version is empty, which is never newer.
    EXPECT_FALSE (offline.checkOnline()); // nothing stored yet
    EXPECT_TRUE (offline.networkError);
    EXPECT_EQ (stored ("lastupdatecheck"), "<absent>");
    EXPECT_EQ (stored ("lastversion"), "<absent>");
}

TEST_F (UpdateCheckOnline, CachedAnswerComesFromTheStoredVersion)
{
    // An empty or unreadable stored version counts as not newer; the request count below proves
    // that none of these calls touched the network.
    for (const auto& [version, newer] : { std::pair<const char*, bool> { "", false }, { "2.9", true }, { "2.8", false }, { "garbage", false } })
    {
        SCOPED_TRACE (version);
        settings.setValue ("lastversion", version, "settings", SettingsClient::allUsers);
        EXPECT_EQ (check.checkCached(), newer);
    }

    EXPECT_EQ (server.getRequestCount(), 0);
}

// Within 20 hours of the last answered check the stored result answers without a request.
TEST_F (UpdateCheckOnline, CheckWhenDueAsksTheFeedOnlyAfterTwentyHours)
{
    server.serve (feedPath, 200, feedWith (R"({"mac": "2.9"})"));
    const auto now = tk::vx::platform::currentCalendarTime();

    settings.setValue ("lastversion", "2.8", "settings", SettingsClient::allUsers);
    // One hour ago is inside the 20-hour window, so the stored 2.8 answers false and no request is
    // made.
    settings.setValue ("lastupdatecheck", tk::vx::platform::formatLocalTime (now - 3600), "settings", SettingsClient::allUsers);
    EXPECT_FALSE (check.checkWhenDue());
    EXPECT_EQ (server.getRequestCount(), 0);

    // 72000 + 7200 seconds is 22 hours, past the window, so the feed is asked once and its 2.9 is
    // stored and answered.
    settings.setValue ("lastupdatecheck", tk::vx::platform::formatLocalTime (now - 72000 - 7200), "settings", SettingsClient::allUsers);
    EXPECT_TRUE (check.checkWhenDue());
    EXPECT_EQ (server.getRequestCount(), 1);
    EXPECT_EQ (stored ("lastversion"), "2.9");

    // The answered check restarted the 20 hours.
    EXPECT_TRUE (check.checkWhenDue());
    // The answered check stored a fresh time, so this call answers from the stored 2.9 without a
    // second request.
    EXPECT_EQ (server.getRequestCount(), 1);
}

// JUCE's JSON reader overflows on long integers and exponents and misreads what follows a '-', so
// a number is taken only in the plain JSON form and short enough to read; anything else refuses
// the whole feed. Long fractions and an exponent's leading zeros are read.
TEST_F (UpdateCheckOnline, NumbersAreReadOnlyInFormsThatReadSafely)
{
    struct Case
    {
        juce::String number;
        bool read;
    };

    const auto digits = [] (int count)
    { return juce::String::repeatedString ("9", count); };

    // An integer part is read up to 18 digits and refused at 19. Exponents are read up to four
    // significant digits, so "1e9999" passes and "1e99999" fails, while leading zeros in an
    // exponent do not count, as the 40 zeros before "5" show. Fractions of any length are read.
    // Leading zeros, a bare dot, a missing digit on either side of the dot and anything after a
    // '-' other than a digit are refused.
    const Case cases[] = {
        {"0", true},
        {"-0", true},
        {"123456789012345678", true}, // 18 digits
        {"-" + digits (18), true},
        {"-1.5e-300", true},
        {"1.5E+308", true},
        {"1e9999", true}, // beyond a double: infinity
        {"-1e-9999", true},
        {"0.0e0", true},
        {"1e" + juce::String::repeatedString ("0", 40) + "5", true},
        {"0." + juce::String::repeatedString ("1234567890", 40), true},
        {"123456789012345678." + juce::String::repeatedString ("0", 400) + "1e-0001", true},
        {"[1, -2.5, 3e3, {\"n\": 4}]", true},
        {"1.e99999999999", false},
        {"1.e5", false},
        {"1.", false},
        {".5", false},
        {".5e99999999999", false},
        {"-.5e99999999999", false},
        {"-.e99999999999", false},
        {"1E+99999999999", false},
        {"1e-99999999999", false},
        {"-1.5e-99999999999", false},
        {"1e99999", false}, // five exponent digits
        {"1e999999999", false},
        {"1e", false},
        {"1e+", false},
        {"1234567890123456789", false}, // 19 digits
        {"12345678901234567890", false},
        {"12345678901234567890.5", false},
        {"-" + digits (19), false},
        {"-" + digits (19) + "e1", false},
        {"01", false},
        {"-01", false},
        {"1.2.3", false},
        {"1e5e5", false},
        {"0x10", false},
        {"- 1", false},
        {"-", false},
        {"-e" + digits (18), false},
        {"-x" + digits (18), false},
        {"-\"" + digits (18) + "\"", false},
        {"-Infinity", false},
        {"'a\"', \"b\": -e" + digits (18) + ", \"c\": \"d\"", false}, // a single-quoted string would hide the rest
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.number.substring (0, 80));
        storeEarlierResult();
        // The number sits in a "size" field beside a valid version. If it is read, 9.0 is stored
        // without error; if it is refused, the whole feed is refused and 3.0 is kept.
        server.serve (feedPath, 200, feedWith (R"({"mac": "9.0", "size": )" + c.number + "}"));

        // True either way, because 9.0 and the kept 3.0 are both newer than 2.8.
        EXPECT_TRUE (check.checkOnline());
        EXPECT_EQ (check.networkError, !c.read);
        EXPECT_EQ (stored ("lastversion"), c.read ? "9.0" : "3.0");
    }

    // Digits inside texts are no numbers.
    storeEarlierResult();
    // Number rules apply only to number tokens: long digit runs, bad exponents and quotes inside a
    // JSON string are plain text.
    server.serve (feedPath, 200, feedWith (R"({"mac": "9.0", "releasenotes": "build 12345678901234567890123 1.e99999999999 -x99 'a"})"));
    EXPECT_TRUE (check.checkOnline());
    EXPECT_FALSE (check.networkError);
    EXPECT_EQ (stored ("lastversion"), "9.0");
}

// The feed's address: HTTPS on a host of its own, the document at its fixed path, nothing else.
TEST (UpdateCheckAddress, DefaultFeedIsAnHttpsDocumentAtTheFeedPath)
{
    const auto url = UpdateCheck::defaultFeedUrl();

    EXPECT_TRUE (url.isWellFormed());
    EXPECT_EQ (url.getScheme(), "https");
    EXPECT_FALSE (url.getDomain().isEmpty());
    // The domain must be a bare host, with no path, query or fragment characters folded into it.
    EXPECT_FALSE (url.getDomain().containsAnyOf ("/?#"));
    EXPECT_EQ ("/" + url.getSubPath(), feedPath);
    EXPECT_TRUE (url.getParameterNames().isEmpty());
}
