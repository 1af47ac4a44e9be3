/*
 * Reads a leading number with std::from_chars, which ignores the locale and stops at the first
 * character that cannot continue a number.
 */
#include "core/NumberText.h"

#include <charconv>
#include <string>

namespace tk::vx
{
std::optional<double> readLeadingNumber (const juce::String& text)
{
    const std::string utf8 = text.trimStart().toStdString();
    const char* first = utf8.data();
    const char* const last = first + utf8.size();

    // from_chars refuses a leading '+', so it is stepped over here.
    if (first != last && *first == '+')
        ++first;

    double value = 0.0;
    const auto result = std::from_chars (first, last, value);

    if (result.ec == std::errc::invalid_argument)
        return 0.0;

    if (result.ec == std::errc::result_out_of_range)
        return std::nullopt;

    return value;
}
} // namespace tk::vx
