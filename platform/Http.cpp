/*
 * Fetches a small text document with one blocking GET. httpGetText sets up the stream, a
 * RequestDeadline starts a watchdog thread that cancels the stream once timeoutMs passes, and
 * readBody connects and reads until the end, the size limit or an error. The deadline is destroyed
 * before the result is judged, so its thread has stopped, and a body that finished after expiry is
 * still refused.
 */
#include "platform/Http.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tk::vx::platform
{
namespace
{
// Cancels the stream when the request outlives its time. The connection and low-speed time-outs
// of the HTTP library do not bound a server that answers slowly but steadily.
class RequestDeadline
{
public:
    RequestDeadline (juce::WebInputStream& streamToCancel, int timeoutMs)
        : watchdog ([this, &streamToCancel, timeoutMs]
                    {
                        std::unique_lock<std::mutex> lock (mutex);

                        // The predicate covers spurious wake-ups and a finish signalled before the
                        // wait began.
                        if (! finishedInTime.wait_for (lock, std::chrono::milliseconds (timeoutMs), [this] { return finished; }))
                        {
                            expired = true;
                            // cancel runs on the watchdog thread while the caller may still be
                            // blocked in connect or read.
                            streamToCancel.cancel();
                        }
                    })
    {
    }

    ~RequestDeadline()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            // finished is set under the lock, so the watchdog cannot miss it between its check and
            // its wait; join then waits for that thread to end.
            finished = true;
        }

        finishedInTime.notify_one();
        watchdog.join();
    }

    bool hasExpired()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return expired;
    }

private:
    std::mutex mutex;
    std::condition_variable finishedInTime;
    bool finished = false;
    bool expired = false;
    std::thread watchdog;
};

std::optional<juce::MemoryBlock> readBody (juce::WebInputStream& stream, int maxBytes)
{
    if (! stream.connect (nullptr) || stream.getStatusCode() != 200)
        return std::nullopt;

    juce::MemoryOutputStream body;
    char buffer[8192];

    for (;;)
    {
        const auto numRead = stream.read (buffer, static_cast<int> (sizeof (buffer)));

        if (numRead <= 0)
            break;

        body.write (buffer, static_cast<size_t> (numRead));

        // Reading stops once the body passes maxBytes, so at most one buffer beyond the limit is
        // held.
        if (body.getDataSize() > static_cast<size_t> (maxBytes))
            return std::nullopt;
    }

    const auto announcedLength = stream.getTotalLength();

    // A body whose size differs from the announced length counts as broken off; a negative length
    // means none was announced.
    if (stream.isError() || (announcedLength >= 0 && announcedLength != static_cast<juce::int64> (body.getDataSize())))
        return std::nullopt;

    return body.getMemoryBlock();
}
} // namespace

std::optional<juce::String> httpGetText (const juce::URL& url, int timeoutMs, int maxBytes)
{
    juce::WebInputStream stream (url, false);
    stream.withConnectionTimeout (timeoutMs);

    std::optional<juce::MemoryBlock> body;
    bool expired = false;

    {
        RequestDeadline deadline (stream, timeoutMs);
        body = readBody (stream, maxBytes);
        expired = deadline.hasExpired();
    }

    if (expired || ! body.has_value())
        return std::nullopt;

    const auto* bytes = static_cast<const char*> (body->getData());
    const auto numBytes = static_cast<int> (body->getSize());

    // Bytes that are not valid UTF-8 are refused rather than converted.
    if (! juce::CharPointer_UTF8::isValidString (bytes, numBytes))
        return std::nullopt;

    return juce::String::fromUTF8 (bytes, numBytes);
}
} // namespace tk::vx::platform
