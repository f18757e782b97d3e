#include "Listener.h"

#include "Multipart.h"
#include "Reply.h"

#include <openssl/ssl.h>

#include <charconv>
#include <chrono>
#include <climits>
#include <stdexcept>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace devserver {

namespace {

// The library calls its error hook for every reply of status 400 or more, ours included; this
// tells the two apart. Each connection is served on one thread from request to reply.
thread_local bool tHandled = false;

// The library writes a reply's head and body in two TLS records, which with TCP_NODELAY leave as
// two segments: the client wakes for the head and again for the body. While the socket is corked
// they gather into one; the library's logger, which runs once the reply is written, uncorks it.
thread_local int tCorkedSocket = -1;

void uncork()
{
    if (tCorkedSocket < 0)
        return;
    int off = 0;
    ::setsockopt(tCorkedSocket, IPPROTO_TCP, TCP_CORK, &off, sizeof off);
    tCorkedSocket = -1;
}

// Paths longer than this are refused before routing: route patterns are regular expressions,
// whose matcher recurses once per character.
constexpr size_t maxPathBytes = 4096;

// The body length the request's header announces; 0 without one, or when it is no number (the
// library answers that itself).
unsigned long long announcedLength(const httplib::Request& request)
{
    if (!request.has_header("Content-Length"))
        return 0;
    std::string text = request.get_header_value("Content-Length");
    unsigned long long length = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (ec == std::errc::result_out_of_range)
        return ULLONG_MAX;
    if (ec != std::errc() || end != text.data() + text.size())
        return 0;
    return length;
}

} // namespace

void Listener::markHandled()
{
    tHandled = true;
}

void Listener::sendReplyTogether(const httplib::Request& request)
{
    uncork();
    int fd = request.ssl ? SSL_get_fd(request.ssl) : -1;
    int on = 1;
    if (fd >= 0 && ::setsockopt(fd, IPPROTO_TCP, TCP_CORK, &on, sizeof on) == 0)
        tCorkedSocket = fd;
}

Listener::Listener(std::string name, const TlsFiles& tls, const ListenerSettings& settings, Rejected onRejected)
    : _name(std::move(name))
    , _settings(settings)
    , _onRejected(std::move(onRejected))
    , _server(std::make_unique<httplib::SSLServer>(tls.serverCert.c_str(), tls.serverKey.c_str()))
{
    if (!_server->is_valid())
        throw std::runtime_error(_name + ": cannot load the server certificate");
    size_t threads = _settings.threads;
    _server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // The library's default also sets SO_REUSEPORT, which would let a second program share a fixed
    // port and take half its requests; a clash must fail the start instead.
    // Replies leave in several small TLS records (headers, then body): with Nagle's algorithm the
    // second waits for the client's delayed acknowledgement of the first, ~40 ms on every request.
    // Accepted connections inherit the option from the listening socket.
    _server->set_tcp_nodelay(true);
    _server->set_socket_options([](socket_t socket) {
        int on = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    });
    _server->set_payload_max_length(_settings.maxBodyBytes);
    _server->set_keep_alive_timeout(_settings.keepAliveSeconds);
    // A client reusing its connection should not pay a new TLS handshake every hundred requests
    // (the library's default count).
    _server->set_keep_alive_max_count(1000);
    _server->set_read_timeout(10);
    _server->set_write_timeout(10);
    _server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        tHandled = false;
        uncork();
        if (request.path.size() > maxPathBytes)
            response.status = 414;
        else if (announcedLength(request) > _settings.maxBodyBytes)
            // Refused before the body is read: the library would otherwise wait for all of it (or
            // for its read time-out, when the body never comes) before answering. The connection
            // stays open, so that a client still sending the body is not cut off mid-write.
            response.status = 413;
        else {
            markMultipart(request);
            return httplib::Server::HandlerResponse::Unhandled;
        }
        _onRejected(request, response);
        tHandled = true;
        return httplib::Server::HandlerResponse::Handled;
    });
    _server->set_error_handler(
        httplib::Server::HandlerWithResponse([this](const httplib::Request& request, httplib::Response& response) {
            if (tHandled) {
                tHandled = false;
                return httplib::Server::HandlerResponse::Unhandled;
            }
            _onRejected(request, response);
            return httplib::Server::HandlerResponse::Handled;
        }));
    _server->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        std::string message = "internal error";
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const std::exception& e) {
            message = e.what();
        } catch (...) {
        }
        response.status = 500;
        Reply reply = Reply::error(500, message);
        response.set_content(reply.body, reply.contentType);
        tHandled = true;
    });
    _server->set_logger([](const httplib::Request&, const httplib::Response&) {
        tHandled = false;
        uncork();
    });
}

Listener::~Listener()
{
    stop();
}

void Listener::bind(int port)
{
    if (port == 0) {
        _port = _server->bind_to_any_port(_settings.host);
        if (_port <= 0)
            throw std::runtime_error(_name + ": cannot listen on " + _settings.host);
    } else {
        if (!_server->bind_to_port(_settings.host, port))
            throw std::runtime_error(_name + ": cannot listen on " + _settings.host + ":" + std::to_string(port));
        _port = port;
    }
}

void Listener::start()
{
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // A stop that came before the loop runs would be missed by the library, and the join would hang.
    while (!_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Listener::stop()
{
    if (_server)
        _server->stop();
    if (_thread.joinable())
        _thread.join();
}

std::string Listener::url() const
{
    bool ipv6 = _settings.host.find(':') != std::string::npos;
    return "https://" + (ipv6 ? "[" + _settings.host + "]" : _settings.host) + ":" + std::to_string(_port);
}

} // namespace devserver
