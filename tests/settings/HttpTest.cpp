/*
 * Tests the HTTP text fetch against a local server. Only a status 200 yields its body, and
 * non-ASCII text arrives unchanged. A body over the byte limit, a closed port or a path the server
 * does not serve yields nothing. A stalling or trickling server is given up after the time limit,
 * with no retried request.
 */
#include "platform/Http.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

using tk::vx::test::LocalHttpServer;
namespace platform = tk::vx::platform;

namespace
{
const juce::String path ("/feed.json");
} // namespace

// Only a 200 answer counts: other statuses give nothing even when they carry a body.
TEST (HttpGet, OnlyStatus200GivesTheBody)
{
    struct Case
    {
        int status;
        const char* body;
        std::optional<juce::String> expected;
    };

    // Status 200 with an empty body must give an empty string, which differs from nullopt.
    const Case cases[] = {
        { 200, "{\"a\": 1}", juce::String ("{\"a\": 1}") },
        { 200, "", juce::String() },
        { 404, "{\"a\": 1}", std::nullopt },
        { 500, "{\"a\": 1}", std::nullopt },
        { 204, "", std::nullopt },
    };

    LocalHttpServer server;
    ASSERT_TRUE (server.isListening());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.status);
        server.serve (path, c.status, c.body);
        EXPECT_EQ (platform::httpGetText (server.urlFor (path)), c.expected);
    }

    EXPECT_EQ (platform::httpGetText (server.urlFor ("/elsewhere")), std::nullopt);
}

TEST (HttpGet, KeepsNonAsciiTextAndRefusesOversizedBodies)
{
    LocalHttpServer server;
    const auto text = juce::String::fromUTF8 ("{\"notes\": \"Gr\xc3\xb6\xc3\x9f" "e \xe2\x80\xa2 \xe6\x97\xa5\"}");
    server.serve (path, 200, text);
    EXPECT_EQ (platform::httpGetText (server.urlFor (path)), std::optional<juce::String> (text));

    server.serve (path, 200, juce::String::repeatedString ("x", 2048));
    // The third argument is a byte limit and the second a time limit in milliseconds. A 2048-byte
    // body is refused at a limit of 2047 and accepted at 2048, so a body exactly at the limit
    // passes.
    EXPECT_EQ (platform::httpGetText (server.urlFor (path), 10000, 2047), std::nullopt);
    EXPECT_TRUE (platform::httpGetText (server.urlFor (path), 10000, 2048).has_value());
}

TEST (HttpGet, RefusedConnectionGivesNothing)
{
    juce::URL address;

    {
        // The server is destroyed at the end of this block, so the address points at a port that
        // no longer listens.
        LocalHttpServer closed;
        address = closed.urlFor (path);
    }

    EXPECT_EQ (platform::httpGetText (address), std::nullopt);
}

// A server that never answers, or answers without end, must not hold the caller beyond the limit.
TEST (HttpGet, GivesUpOnASlowServerAfterItsTimeLimit)
{
    for (const auto behaviour : { LocalHttpServer::Behaviour::stall, LocalHttpServer::Behaviour::trickle })
    {
        SCOPED_TRACE (static_cast<int> (behaviour));
        LocalHttpServer server;
        server.serve (path, 200, "{}");
        server.setBehaviour (behaviour);

        const auto start = juce::Time::getMillisecondCounterHiRes();
        // The time limit here is 1500 ms, and the bounds below are measured against it.
        EXPECT_EQ (platform::httpGetText (server.urlFor (path), 1500), std::nullopt);
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        // Exactly one request means the fetch does not retry after the time limit runs out.
        EXPECT_EQ (server.getRequestCount(), 1);
        // The server would hold the caller for ever; the upper bound leaves room for a busy machine.
        EXPECT_GE (elapsed, 1400.0);
        // The lower bound of 1400 ms shows the fetch waited for about its limit rather than
        // failing at once.
        EXPECT_LT (elapsed, 15000.0);
    }
}
