#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace tk::vx::test
{
/** A tiny HTTP/1.1 server on 127.0.0.1 for tests: one thread, one request per connection,
    an ephemeral port. Each configured path answers with its status and body; any other path
    answers 404. Two misbehaviours stand in for a slow network: taking requests without ever
    answering, and answering with a body that trickles in (200 bytes a second) and never ends.
*/
class LocalHttpServer : private juce::Thread
{
public:
    /** Listens and serves at once; isListening() tells whether the port could be opened. */
    LocalHttpServer();
    ~LocalHttpServer() override;

    bool isListening() const;
    int getPort() const;

    /** "http://127.0.0.1:<port>" followed by path (which starts with "/"). */
    juce::URL urlFor (const juce::String& path) const;

    enum class Behaviour
    {
        answer,
        stall,
        trickle
    };

    void serve (const juce::String& path, int status, const juce::String& body);
    void setBehaviour (Behaviour newBehaviour);

    /** Requests received so far, answered or not. */
    int getRequestCount() const;

private:
    struct Response
    {
        int status;
        juce::String body;
    };

    void run() override;
    void handle (std::unique_ptr<juce::StreamingSocket> connection);
    void trickle (juce::StreamingSocket& connection);
    juce::String readRequestPath (juce::StreamingSocket& connection);
    Response responseFor (const juce::String& path);

    juce::StreamingSocket listener;
    std::mutex responsesLock;
    std::map<juce::String, Response> responses;
    std::atomic<Behaviour> behaviour { Behaviour::answer };
    std::atomic<int> requestCount { 0 };
    std::vector<std::unique_ptr<juce::StreamingSocket>> stalledConnections;
};
} // namespace tk::vx::test
