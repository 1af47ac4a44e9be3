#include "core/JsonPrescan.h"

namespace tk::vx
{
namespace
{
    constexpr int maxNesting = 32;
    constexpr int maxIntegerDigits = 18; // below 2^63 whatever the digits
    constexpr int maxExponentDigits = 4; // beyond a double's range, far below an int's

    using TextPointer = juce::String::CharPointerType;

    bool isDigit (juce::juce_wchar c)
    {
        return c >= '0' && c <= '9';
    }

    // What may follow a number: what JUCE's parser itself ends a number at.
    bool endsNumber (juce::juce_wchar c)
    {
        return c == 0 || c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }

    /** Moves past a number that starts at p, false when it is malformed or too long to read safely. */
    bool skipNumber (TextPointer& p)
    {
        if (*p == '-')
            ++p;

        int integerDigits = 0;

        if (*p == '0')
        {
            ++p;
            integerDigits = 1;
        }
        else
        {
            for (; isDigit (*p); ++p)
                if (++integerDigits > maxIntegerDigits)
                    return false;
        }

        if (integerDigits == 0)
            return false;

        if (*p == '.')
        {
            ++p;

            if (!isDigit (*p))
                return false;

            while (isDigit (*p))
                ++p;
        }

        if (*p == 'e' || *p == 'E')
        {
            ++p;

            if (*p == '+' || *p == '-')
                ++p;

            if (!isDigit (*p))
                return false;

            while (*p == '0') // the parser skips them too
                ++p;

            for (int exponentDigits = 0; isDigit (*p); ++p)
                if (++exponentDigits > maxExponentDigits)
                    return false;
        }

        return endsNumber (*p);
    }
} // namespace

bool isSafeForJsonParser (const juce::String& text)
{
    int depth = 0;
    bool inString = false, escaped = false;

    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = *p;

        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;

            ++p;
            continue;
        }

        if (c == '-' || isDigit (c))
        {
            if (!skipNumber (p))
                return false;

            continue;
        }

        if (c == '\'')
            return false;

        if (c == '"')
            inString = true;
        else if ((c == '{' || c == '[') && ++depth > maxNesting)
            return false;
        else if (c == '}' || c == ']')
            --depth;

        ++p;
    }

    return true;
}
} // namespace tk::vx
