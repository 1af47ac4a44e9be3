#include "support/LocalHttpServer.h"

#include <sys/socket.h>

namespace tk::vx::test
{
namespace
{
constexpr int pollMs = 20;
constexpr int requestReadTimeoutMs = 2000;
constexpr int maxRequestHeadBytes = 16384;

juce::String reasonPhrase (int status)
{
    switch (status)
    {
        case 200: return "OK";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default:  return "Status";
    }
}

// Writes without raising SIGPIPE when the client has already gone; false once it has.
bool writeAll (juce::StreamingSocket& connection, const void* bytes, size_t numBytes)
{
    auto* data = static_cast<const char*> (bytes);

    while (numBytes > 0)
    {
        // A partial send is allowed and the loop moves past what went out; MSG_NOSIGNAL makes a
        // closed peer return an error instead of raising SIGPIPE.
        const auto written = ::send (connection.getRawSocketHandle(), data, numBytes, MSG_NOSIGNAL);

        if (written <= 0)
            return false;

        data += written;
        numBytes -= static_cast<size_t> (written);
    }

    return true;
}

bool writeAll (juce::StreamingSocket& connection, const juce::String& text)
{
    // Converted to UTF-8 first so the byte count is what gets sent.
    const auto bytes = text.toStdString();
    return writeAll (connection, bytes.data(), bytes.size());
}
} // namespace

LocalHttpServer::LocalHttpServer()
    : juce::Thread ("local HTTP server")
{
    if (listener.createListener (0, "127.0.0.1"))
        startThread();
}

LocalHttpServer::~LocalHttpServer()
{
    // The thread stops before the listener closes; run() rechecks threadShouldExit after each 20
    // ms poll.
    stopThread (5000);
    listener.close();
}

bool LocalHttpServer::isListening() const
{
    // A failed createListener leaves no bound port, which the port check catches.
    return listener.isConnected() && getPort() > 0;
}

int LocalHttpServer::getPort() const
{
    return listener.getBoundPort();
}

juce::URL LocalHttpServer::urlFor (const juce::String& path) const
{
    return juce::URL ("http://127.0.0.1:" + juce::String (getPort()) + path);
}

void LocalHttpServer::serve (const juce::String& path, int status, const juce::String& body)
{
    const std::lock_guard<std::mutex> lock (responsesLock);
    responses[path] = { status, body };
}

void LocalHttpServer::setBehaviour (Behaviour newBehaviour)
{
    behaviour = newBehaviour;
}

int LocalHttpServer::getRequestCount() const
{
    return requestCount;
}

void LocalHttpServer::run()
{
    while (! threadShouldExit())
    {
        if (listener.waitUntilReady (true, pollMs) != 1)
            continue;

        // The socket is owned here and closed when handle returns, unless stall keeps it.
        if (std::unique_ptr<juce::StreamingSocket> connection { listener.waitForNextConnection() })
            handle (std::move (connection));
    }

    // Stalled sockets are held until the thread exits, so clients see them open but silent.
    stalledConnections.clear();
}

void LocalHttpServer::handle (std::unique_ptr<juce::StreamingSocket> connection)
{
    const auto path = readRequestPath (*connection);
    // Counted before the behaviour is chosen, so stalled and trickled requests count too.
    ++requestCount;

    switch (behaviour.load())
    {
        case Behaviour::stall:
            stalledConnections.push_back (std::move (connection));
            return;

        case Behaviour::trickle:
            trickle (*connection);
            return;

        case Behaviour::answer:
            break;
    }

    const auto response = responseFor (path);
    // Content-Length is the UTF-8 byte size of the body, not its character count.
    const auto body = response.body.toStdString();

    juce::String head;
    head << "HTTP/1.1 " << response.status << " " << reasonPhrase (response.status) << "\r\n"
         << "Content-Type: application/json\r\n"
         << "Content-Length: " << static_cast<int> (body.size()) << "\r\n"
         << "Connection: close\r\n\r\n";

    // The body is sent only if the head went out.
    if (writeAll (*connection, head))
        writeAll (*connection, body.data(), body.size());
}

void LocalHttpServer::trickle (juce::StreamingSocket& connection)
{
    // The claimed length keeps the client waiting for more; one byte every 5 ms is 200 bytes a
    // second.
    if (! writeAll (connection, "HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\nConnection: close\r\n\r\n"))
        return;

    // Fast enough to pass any low-speed limit of the client, slow enough never to finish.
    while (! threadShouldExit() && writeAll (connection, "x", 1))
        juce::Thread::sleep (5);
}

juce::String LocalHttpServer::readRequestPath (juce::StreamingSocket& connection)
{
    juce::MemoryOutputStream head;
    const auto deadline = juce::Time::getMillisecondCounter() + requestReadTimeoutMs;

    // Reading stops at the blank line ending the head, at 16384 bytes, after 2 s, on thread exit,
    // or when the client closes.
    while (head.getDataSize() < maxRequestHeadBytes && juce::Time::getMillisecondCounter() < deadline && ! threadShouldExit())
    {
        if (head.toString().contains ("\r\n\r\n"))
            break;

        if (connection.waitUntilReady (true, pollMs) != 1)
            continue;

        char buffer[1024];
        const auto numRead = connection.read (buffer, static_cast<int> (sizeof (buffer)), false);

        if (numRead <= 0)
            break;

        head.write (buffer, static_cast<size_t> (numRead));
    }

    // "GET /path HTTP/1.1"
    const auto requestLine = head.toString().upToFirstOccurrenceOf ("\r\n", false, false);
    // Takes the text between the first two spaces: "GET /a?b HTTP/1.1" gives "/a?b"; an empty head
    // gives an empty path, answered 404 unless served.
    return requestLine.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);
}

LocalHttpServer::Response LocalHttpServer::responseFor (const juce::String& path)
{
    const std::lock_guard<std::mutex> lock (responsesLock);
    const auto found = responses.find (path);
    // Copied out under the lock, so serve() may change the map while a response is written.
    return found != responses.end() ? found->second : Response { 404, {} };
}
} // namespace tk::vx::test
