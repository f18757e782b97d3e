#pragma once

#include "FormDecoder.h"
#include "Listener.h"
#include "Router.h"

#include <memory>
#include <string>

namespace devserver {

class App;
struct Script;

// One outside party ("game", "platform", ...) on its own port. Every request is decoded, may be
// taken over by a test's script, goes to the handler registered for its path, and is logged.
class Service {
public:
    Service(std::string name, App& app);

    const std::string& name() const { return _name; }
    Router& routes() { return _routes; }
    Listener& listener() { return *_listener; }
    std::string url() const { return _listener->url(); }

private:
    // `bodyBytes`: the body's size as it came (a multipart one before its parts were taken out).
    void handle(const httplib::Request& request, httplib::Response& response, std::string body,
        std::vector<httplib::MultipartFormData> parts, size_t bodyBytes);
    void receive(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader);
    void rejected(const httplib::Request& request, httplib::Response& response);
    Reply route(Call& call);
    void send(httplib::Response& response, Reply reply, const Script* script);

    std::string _name;
    App& _app;
    Router _routes;
    std::unique_ptr<Listener> _listener;
};

// A body larger than this is logged as its content type and size: its form fields or parts are not.
inline constexpr size_t maxLoggedBodyBytes = 64 * 1024;

// Query and form fields as a JSON object in their order; a repeated name holds an array.
nlohmann::ordered_json fieldsToJson(const FormFields& fields);
// A multipart part without its content: name, filename, contentType, bytes.
nlohmann::ordered_json partToJson(const httplib::MultipartFormData& part);

} // namespace devserver
