/*
 * Carries one service's requests from the listener to the log and the reply. Plain requests enter
 * at handle, those read through the content reader go through receive first, and both end in
 * handle, which builds a log entry and a Call, asks for a script, calls route and hands the Reply
 * to send. Requests that fail before that go to rejected, which logs them separately. The log
 * entry is moved into the log when it is finished, so it has to be complete by then and is
 * appended once per request.
 */
#include "Service.h"

#include "App.h"
#include "Call.h"
#include "FieldChecks.h"
#include "Multipart.h"

#include <openssl/ssl.h>

#include <chrono>
#include <optional>
#include <sys/socket.h>

namespace devserver {

namespace {

// Cuts the undecoded query out of the target: "/a?x=1#top" gives "x=1", and a target without "?"
// gives an empty view. The view points into `target`, which must outlive it.
std::string_view rawQuery(const std::string& target)
{
    size_t mark = target.find('?');
    if (mark == std::string::npos)
        return {};
    std::string_view query(target);
    query.remove_prefix(mark + 1);
    size_t fragment = query.find('#');
    return fragment == std::string_view::npos ? query : query.substr(0, fragment);
}

// Compares byte by byte. The casts to unsigned char matter because std::tolower is undefined for
// negative char values.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool isFormBody(const httplib::Request& request)
{
    std::string type = request.get_header_value("Content-Type");
    for (char& c : type)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A prefix match, so that a type with parameters, such as "...urlencoded; charset=utf-8",
    // still counts as a form.
    return type.rfind("application/x-www-form-urlencoded", 0) == 0;
}

// Closes the connection under the library's feet: the client sees it end with no reply.
void dropConnection(const httplib::Request& request)
{
    if (request.ssl) {
        int fd = SSL_get_fd(request.ssl);
        // Shutting down ends the traffic both ways but leaves the descriptor open, so the library
        // can still close it itself.
        if (fd >= 0)
            ::shutdown(fd, SHUT_RDWR);
    }
}

// Cuts the body by the given sizes and puts what is left over in a last piece: "abcdefgh" with
// sizes 2 and 3 gives "ab", "cde", "fgh". A size past the end is shortened to what remains. An
// empty body gives one empty piece, so the result is never empty.
std::vector<std::string> splitBody(const std::string& body, const std::vector<size_t>& sizes)
{
    std::vector<std::string> pieces;
    size_t offset = 0;
    for (size_t size : sizes) {
        if (offset >= body.size())
            break;
        pieces.push_back(body.substr(offset, size));
        offset += pieces.back().size();
    }
    if (offset < body.size() || pieces.empty())
        pieces.push_back(body.substr(offset));
    return pieces;
}

} // namespace

nlohmann::ordered_json fieldsToJson(const FormFields& fields)
{
    auto json = nlohmann::ordered_json::object();
    for (const auto& [name, value] : fields) {
        auto found = json.find(name);
        if (found == json.end()) {
            json[name] = value;
        } else {
            // The second value of a name turns the single value into an array, later ones are
            // appended: a=1&b=2&a=3 becomes {"a":["1","3"],"b":"2"}.
            if (!found->is_array())
                *found = nlohmann::ordered_json::array({*found});
            found->push_back(value);
        }
    }
    return json;
}

nlohmann::ordered_json partToJson(const httplib::MultipartFormData& part)
{
    nlohmann::ordered_json json;
    json["name"] = part.name;
    // File name and content type are left out when empty, so a plain form field shows just its
    // name and size.
    if (!part.filename.empty())
        json["filename"] = part.filename;
    if (!part.content_type.empty())
        json["contentType"] = part.content_type;
    json["bytes"] = part.content.size();
    return json;
}

// The callbacks keep `this`, so a Service must stay at its address while its listener lives.
// _listener is the last member: it is built after _name, which it is given, and destroyed before
// _routes, which its handlers use.
Service::Service(std::string name, App& app)
    : _name(std::move(name))
    , _app(app)
    , _listener(std::make_unique<Listener>(_name, app.tls(), app.listenerSettings(),
          [this](const httplib::Request& request, httplib::Response& response) { rejected(request, response); }))
{
    // Requests with a body come through the content reader: the library's own body reading
    // refuses form bodies over 8 KiB, far below what clients send.
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        // Body and parts go in empty here; handle then takes the body from the request itself.
        handle(request, response, {}, {}, request.body.size());
    };
    auto reader = [this](const httplib::Request& request, httplib::Response& response,
                      const httplib::ContentReader& content) { receive(request, response, content); };
    auto& server = _listener->server();
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Post(".*", reader);
    server.Put(".*", handler);
    server.Put(".*", reader);
    server.Patch(".*", handler);
    server.Patch(".*", reader);
    server.Delete(".*", handler);
    server.Delete(".*", reader);
    server.Options(".*", handler);
}

void Service::receive(
    const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader)
{
    Listener::markHandled();
    std::string body;
    std::vector<httplib::MultipartFormData> parts;
    bool complete;
    if (request.is_multipart_form_data()) {
        complete = reader(
            [&](const httplib::MultipartFormData& part) {
                parts.push_back(part);
                return true;
            },
            [&](const char* data, size_t length) {
                // Content belongs to the part announced last. Content before a first part has
                // nowhere to go, and returning false stops the reading.
                if (parts.empty())
                    return false;
                parts.back().content.append(data, length);
                return true;
            });
    } else {
        complete = reader([&](const char* data, size_t length) {
            body.append(data, length);
            return true;
        });
    }
    if (!complete) {
        // The library set 413 for a body over the limit, 400 for a bad multipart body.
        if (response.status < 400)
            response.status = 400;
        rejected(request, response);
        return;
    }
    // Taken before the body is cleared or moved away, because the log needs the size as received.
    size_t received = body.size();
    // A multipart body came in raw (see Multipart.h): its parts are read here.
    if (auto type = restoreMultipart(request)) {
        auto boundary = multipartBoundary(*type);
        // A missing boundary and an unreadable body end the same way, as a 400 that never reaches
        // a handler.
        auto read = boundary ? parseMultipart(body, *boundary) : std::nullopt;
        if (!read) {
            response.status = 400;
            rejected(request, response);
            return;
        }
        parts = std::move(*read);
        received = body.size();
        body.clear();
    }
    handle(request, response, std::move(body), std::move(parts), received);
}

// Logs, decodes and answers one request. The order matters: query and form are decoded before a
// script is looked up, so a malformed request gets its 400 without touching the scripts.
void Service::handle(const httplib::Request& request, httplib::Response& response, std::string body,
    std::vector<httplib::MultipartFormData> parts, size_t bodyBytes)
{
    Listener::markHandled();
    auto started = std::chrono::steady_clock::now();
    nlohmann::ordered_json entry;
    entry["time"] = isoTimeNow();
    entry["service"] = _name;
    entry["method"] = request.method;
    entry["path"] = request.path;

    // Moves the entry away, so nothing can be added to it afterwards and a second call would log
    // an empty shell.
    auto finish = [&](const Reply& reply) {
        entry["status"] = reply.status;
        entry["ms"]
            = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        _app.log().append(std::move(entry));
    };

    if (body.empty() && parts.empty())
        body = request.body;
    // Query and form start empty and are filled in below. Body and parts are moved in, so later
    // code must read them from `call`, not from the parameters.
    Call call {_name, request, _app, {}, {}, std::move(body), std::move(parts)};
    std::string error;
    auto query = decodeForm(rawQuery(request.target), &error);
    if (!query) {
        entry["error"] = "malformed query: " + error;
        // The message is read back from the entry, so the reply has to be built before finish
        // moves the entry away.
        Reply reply = Reply::error(400, entry["error"]);
        finish(reply);
        send(response, std::move(reply), nullptr);
        return;
    }
    call.query = std::move(*query);
    entry["query"] = maskSecretFields(fieldsToJson(call.query));
    // A large body is logged by its size alone, whatever its kind: every entry stays in memory
    // and on disk for the run.
    const bool loggedWhole = bodyBytes <= maxLoggedBodyBytes;
    auto logSize = [&] {
        entry["contentType"] = request.get_header_value("Content-Type");
        entry["bodyBytes"] = bodyBytes;
    };
    // A body of exactly 65536 bytes still counts as whole; one of 65537 gets type and size here,
    // and the branches below add no fields or parts.
    if (!loggedWhole)
        logSize();
    // The form is decoded whatever its size, because the handler needs it; the size limit concerns
    // the log alone.
    if (isFormBody(request)) {
        auto form = decodeForm(call.body, &error);
        if (!form) {
            entry["error"] = "malformed form body: " + error;
            Reply reply = Reply::error(400, entry["error"]);
            finish(reply);
            send(response, std::move(reply), nullptr);
            return;
        }
        call.form = std::move(*form);
        if (loggedWhole)
            entry["form"] = maskSecretFields(fieldsToJson(call.form));
    } else if (loggedWhole && !call.parts.empty()) {
        auto parts = nlohmann::ordered_json::array();
        for (const auto& part : call.parts)
            parts.push_back(partToJson(part));
        entry["parts"] = parts;
    } else if (loggedWhole && !call.body.empty()) {
        logSize();
    }

    auto script = _app.scripts().take(_name, request.method, request.path);
    if (script) {
        entry["script"] = script->id;
        // Handled first: the work is done and logged now, so that a test sees it while the reply
        // is still held back.
        std::optional<Reply> handled;
        // The handler's own status is what gets logged here, even when the connection is dropped
        // afterwards. "dropped" must be set before finish takes the entry.
        if (script->afterHandling) {
            handled = route(call);
            if (script->drop)
                entry["dropped"] = true;
            finish(*handled);
        }
        // A zero delay skips the sleep. When sleepFor returns false, the request ends like a
        // dropped one.
        bool waited = script->delayMs == 0 || _app.sleepFor(script->delayMs);
        if (script->drop || !waited) {
            // A request handled above is already logged. Otherwise it is logged here without a
            // status, since no reply was made and the handler never ran.
            if (!handled) {
                entry["dropped"] = true;
                entry["ms"]
                    = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                          .count();
                _app.log().append(std::move(entry));
            }
            dropConnection(request);
            return;
        }
        // The handler's reply goes out with the script's headers added; a status or body set in
        // the script plays no part on this path.
        if (handled) {
            for (const auto& header : script->headers)
                handled->headers.push_back(header);
            send(response, std::move(*handled), &*script);
            return;
        }
    }

    Reply reply;
    // A scripted status replaces the handler altogether: route is not called, so the request has
    // no effect on the data. Without one, the handler answers and the script just shapes the
    // sending.
    if (script && script->status) {
        reply.status = *script->status;
        reply.body = script->body;
        reply.contentType = script->body.empty() ? "" : "application/json";
    } else {
        reply = route(call);
    }
    if (script) {
        for (const auto& header : script->headers)
            reply.headers.push_back(header);
    }
    // Logged before the response is filled in, so a client that has its reply can already find the
    // entry.
    finish(reply);
    if (!script)
        Listener::sendReplyTogether(request);
    send(response, std::move(reply), script ? &*script : nullptr);
}

// Finds the handler and runs it, turning failures into replies: 405 when the path exists for
// another method, 404 when it does not exist, 500 when the handler throws.
Reply Service::route(Call& call)
{
    auto match = _routes.find(call.method(), call.path());
    if (!match.handler) {
        if (match.pathKnown)
            return Reply::error(405, "method " + call.method() + " not allowed on " + call.path());
        return Reply::error(404, "no such path on the " + _name + " service: " + call.path());
    }
    // Checks query and form fields before the handler runs, so a refused request writes nothing.
    if (auto refused = refusedField(_name, call.path(), call.query, call.form))
        return *refused;
    try {
        // A handler marked Waits runs with no transaction around it, so nothing here takes back
        // its writes if it throws.
        if (match.holds == Router::Holds::Waits)
            return (*match.handler)(call);
        // The request's writes reach the disk together, or, when the handler fails, not at all.
        Database::Transaction transaction(_app.database());
        // Only an exception skips the commit. A handler that returns an error reply keeps what it
        // wrote.
        Reply reply = (*match.handler)(call);
        transaction.commit();
        return reply;
    } catch (const std::exception& e) {
        return Reply::error(500, std::string("handler failed: ") + e.what());
    }
}

void Service::send(httplib::Response& response, Reply reply, const Script* script)
{
    response.status = reply.status;
    std::string contentType = reply.contentType;
    for (const auto& [name, value] : reply.headers) {
        // A Content-Type among the headers overrides the reply's own type instead of being sent as
        // a second header.
        if (equalsIgnoringCase(name, "Content-Type"))
            contentType = value;
        else
            response.set_header(name, value);
    }
    bool pieces = script && (!script->chunks.empty() || script->chunkedEncoding);
    if (!pieces) {
        if (reply.body.empty() && contentType.empty())
            response.body.clear();
        else
            response.set_content(reply.body, contentType);
        return;
    }
    if (contentType.empty())
        contentType = "application/octet-stream";
    // The library calls the providers after this method has returned, so they share ownership of
    // the pieces and copy the pause; `script` may be gone by then.
    auto parts = std::make_shared<std::vector<std::string>>(splitBody(reply.body, script->chunks));
    int pause = script->chunkDelayMs;
    App& app = _app;
    if (script->chunkedEncoding) {
        auto next = std::make_shared<size_t>(0);
        response.set_chunked_content_provider(contentType, [parts, next, pause, &app](size_t, httplib::DataSink& sink) {
            // Pauses between pieces, not before the first or after the last. Returning false
            // breaks off the reply.
            if (*next > 0 && *next < parts->size() && pause > 0 && !app.sleepFor(pause))
                return false;
            if (*next >= parts->size()) {
                sink.done();
                return true;
            }
            const std::string& part = (*parts)[(*next)++];
            // An empty piece is skipped, because a chunk of length zero marks the end of a chunked
            // body.
            return part.empty() || sink.write(part.data(), part.size());
        });
        return;
    }
    response.set_content_provider(
        reply.body.size(), contentType, [parts, pause, &app](size_t offset, size_t, httplib::DataSink& sink) {
            // With a fixed length the library passes the number of bytes sent so far, and the
            // piece starting there is next: pieces of 2, 3 and 3 bytes go out at offsets 0, 2 and
            // 5.
            size_t start = 0;
            for (size_t index = 0; index < parts->size(); ++index) {
                const std::string& part = (*parts)[index];
                if (start == offset) {
                    if (index > 0 && pause > 0 && !app.sleepFor(pause))
                        return false;
                    return sink.write(part.data(), part.size());
                }
                start += part.size();
            }
            return false;
        });
}

// Logs and answers a request that never reached handle. The listener's own reason comes first;
// failing that, the status picks the wording.
void Service::rejected(const httplib::Request& request, httplib::Response& response)
{
    int status = response.status > 0 ? response.status : 400;
    const std::string reason = !Listener::rejection().empty() ? Listener::rejection()
        : status == 413                                       ? "request body too large"
        : status == 414                                       ? "request path too long"
                                                              : "request rejected";
    Reply reply = Reply::error(status, reason);
    nlohmann::ordered_json entry;
    entry["time"] = isoTimeNow();
    entry["service"] = _name;
    entry["method"] = request.method;
    // Keeps an overlong path from filling the log: 300 characters become the first 256 and "...".
    entry["path"] = request.path.size() > 256 ? request.path.substr(0, 256) + "..." : request.path;
    entry["status"] = status;
    entry["error"] = reason;
    _app.log().append(std::move(entry));
    response.set_content(reply.body, reply.contentType);
}

} // namespace devserver
