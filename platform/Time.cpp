/*
 * Converts between calendar time and the local-time text "YYYY-MM-DD hh:mm:ss", so that what
 * formatLocalTime writes reads back through parseLocalTime; localtime_r and mktime do the
 * time-zone work.
 */
#include "platform/Time.h"

#include <cstdio>

namespace tk::vx::platform
{
std::time_t currentCalendarTime()
{
    return std::time (nullptr);
}

juce::String formatLocalTime (std::time_t calendarTime)
{
    std::tm local {};

    if (::localtime_r (&calendarTime, &local) == nullptr)
        return {};

    // Nineteen characters plus the terminator; when the text does not fit, strftime returns 0 and
    // the result is empty.
    char text[20] {};
    const auto length = std::strftime (text, sizeof (text), "%Y-%m-%d %H:%M:%S", &local);
    return juce::String (text, length);
}

std::optional<std::time_t> parseLocalTime (const juce::String& text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;

    // A stored value may be damaged: keep sscanf's numbers small and the fields in range.
    if (text.length() > 32
        || std::sscanf (text.toRawUTF8(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) != 6)
        return std::nullopt;

    const auto inRange = [] (int value, int low, int high) { return low <= value && value <= high; };

    // Day 31 passes for every month, and mktime then normalises it, so 2023-02-30 reads as 2
    // March.
    if (! (inRange (year, 1900, 9999) && inRange (month, 1, 12) && inRange (day, 1, 31)
           && inRange (hour, 0, 23) && inRange (minute, 0, 59) && inRange (second, 0, 60)))
        return std::nullopt;

    std::tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime decide whether daylight saving applied at that moment.
    local.tm_isdst = -1;

    const auto calendarTime = std::mktime (&local);

    if (calendarTime == static_cast<std::time_t> (-1))
        return std::nullopt;

    return calendarTime;
}
} // namespace tk::vx::platform
