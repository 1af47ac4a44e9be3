#include "TemporaryRoots.h"
#include "platform/Time.h"

using tk::vx::test::ScopedEnvironmentVariable;
namespace platform = tk::vx::platform;

namespace
{
// Central European time with its summer rule, spelled out so no zone database is needed.
constexpr const char* centralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
} // namespace

TEST (LocalTime, FormatsAndParsesInTheLocalZone)
{
    struct Case
    {
        const char* zone;
        std::time_t calendarTime;
        const char* text;
    };

    const Case cases[] = {
        { "UTC0", 0, "1970-01-01 00:00:00" },
        { centralEurope, 0, "1970-01-01 01:00:00" },
        { centralEurope, 1719828000, "2024-07-01 12:00:00" }, // summer time, UTC+2
        { centralEurope, 1704110399, "2024-01-01 12:59:59" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const ScopedEnvironmentVariable zone ("TZ", c.zone);
        EXPECT_EQ (platform::formatLocalTime (c.calendarTime), c.text);
        EXPECT_EQ (platform::parseLocalTime (c.text), std::optional<std::time_t> (c.calendarTime));
    }
}

TEST (LocalTime, CurrentTimeRoundTripsThroughItsText)
{
    const auto now = platform::currentCalendarTime();
    const auto text = platform::formatLocalTime (now);
    EXPECT_EQ (text.length(), 19);

    // Off by an hour at most, inside the hour that a change back from summer time repeats.
    const auto parsed = platform::parseLocalTime (text);
    ASSERT_TRUE (parsed.has_value());
    EXPECT_LE (std::abs (static_cast<long> (*parsed - now)), 3600L);
}

// A stored value may be damaged; reading it must refuse instead of guessing.
TEST (LocalTime, RefusesTextThatIsNotATime)
{
    const ScopedEnvironmentVariable zone ("TZ", "UTC0");

    for (const char* text : { "", "garbage", "2024-01-01", "2024-01-01 10:00", "2024-13-01 00:00:00", "2024-00-10 00:00:00",
                              "2024-01-32 00:00:00", "2024-01-01 24:00:00", "99999999999-01-01 00:00:00",
                              "-2147483648-01-01 00:00:00" })
    {
        SCOPED_TRACE (text);
        EXPECT_FALSE (platform::parseLocalTime (text).has_value());
    }
}
