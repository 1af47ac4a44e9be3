#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** One blocking HTTP(S) GET of a small text document.

    Threading: any thread but the audio thread; blocks the caller for at most about timeoutMs.
*/
namespace tk::vx::platform
{
/** The body of the document at url, only when the server answered with status 200 and the whole
    exchange ended within timeoutMs. Nothing for any other status, no connection, a transfer that
    broke off, a body over maxBytes or a body that is not UTF-8 text.
*/
std::optional<juce::String> httpGetText (const juce::URL& url, int timeoutMs = 10000, int maxBytes = 1 << 20);
} // namespace tk::vx::platform
