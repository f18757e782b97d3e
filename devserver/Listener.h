#pragma once

#include "Certificates.h"

#include <httplib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace devserver {

struct ListenerSettings {
    std::string host {"127.0.0.1"};
    size_t maxBodyBytes {16 * 1024 * 1024};
    int keepAliveSeconds {2};
    // Threads kept ready; while every one is busy, new connections get new threads, up to
    // maxThreads(), so that a few slow clients cannot keep the others waiting.
    size_t threads {32};
    // The whole time a connection has for its TLS handshake, and then for each request's head
    // from its first byte on: a client that trickles it is cut off.
    int headMs {10000};

    size_t maxThreads() const { return std::max<size_t>(threads * 8, 256); }
};

// One HTTPS listener on a loopback port, with the settings every one of ours shares.
// Whatever the library rejects by itself (a bad request line, a body over the limit) reaches
// `onRejected`, which writes the error reply; replies our handlers made are left alone. After a
// request refused before its end was read, the connection closes: what follows it on the
// connection is never taken for a request.
class Listener {
public:
    using Rejected = std::function<void(const httplib::Request&, httplib::Response&)>;

    Listener(std::string name, const TlsFiles& tls, const ListenerSettings& settings, Rejected onRejected);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    httplib::Server& server() { return *_server; }
    const std::string& name() const { return _name; }

    // Binds (port 0: an ephemeral one); throws std::runtime_error when it cannot.
    void bind(int port);
    void start();
    // Closes the port and waits for the connections in hand to end.
    void stop();

    int port() const { return _port; }
    std::string url() const;

    // Called by handlers, so that the library's rejection hook leaves their reply alone.
    static void markHandled();
    // Why the request this thread serves was refused before routing, when we refused it (empty
    // otherwise), for the rejection hook's reply.
    static const std::string& rejection();
    // Holds the reply to this request back until it is written whole, so that its head and body
    // leave together. Only for replies written at once: a reply sent in timed pieces must not be.
    static void sendReplyTogether(const httplib::Request& request);

private:
    std::string _name;
    ListenerSettings _settings;
    Rejected _onRejected;
    std::unique_ptr<httplib::SSLServer> _server;
    std::thread _thread;
    int _port {0};
};

} // namespace devserver
