#pragma once

#include <juce_core/juce_core.h>

#include <ctime>
#include <optional>

/** Calendar time in the local time zone, in the stored form "YYYY-MM-DD hh:mm:ss".

    Threading: any thread but the audio thread.
*/
namespace tk::vx::platform
{
/** The current calendar time in seconds. */
std::time_t currentCalendarTime();

/** The local time of the given calendar time, formatted "%Y-%m-%d %H:%M:%S" (19 characters). */
juce::String formatLocalTime (std::time_t calendarTime);

/** Reads a local time written by formatLocalTime ("%d-%d-%d %d:%d:%d", daylight saving left to
    the C library). Nothing when a field is missing or out of range, or the time cannot be represented.
*/
std::optional<std::time_t> parseLocalTime (const juce::String& text);
} // namespace tk::vx::platform
