#include "Call.h"
#include "Service.h"
#include "Services.h"

#include <cctype>

namespace devserver {

namespace {

std::string base64(const std::string& bytes)
{
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned int n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8)
            | static_cast<unsigned char>(bytes[i + 2]);
        text += {digits[(n >> 18) & 63], digits[(n >> 12) & 63], digits[(n >> 6) & 63], digits[n & 63]};
    }
    if (i + 1 == bytes.size()) {
        unsigned int n = static_cast<unsigned char>(bytes[i]) << 16;
        text += {digits[(n >> 18) & 63], digits[(n >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        unsigned int n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        text += {digits[(n >> 18) & 63], digits[(n >> 12) & 63], digits[(n >> 6) & 63], '='};
    }
    return text;
}

// The library files the peer's and our own address among the request headers.
bool addedByLibrary(const std::string& name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

Reply echo(Call& call)
{
    nlohmann::ordered_json body;
    body["service"] = call.service;
    body["method"] = call.method();
    body["path"] = call.path();
    body["query"] = fieldsToJson(call.query);
    body["form"] = fieldsToJson(call.form);
    nlohmann::ordered_json headers = nlohmann::ordered_json::object();
    for (const auto& [name, value] : call.request.headers) {
        if (addedByLibrary(name))
            continue;
        std::string lower = name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (headers.contains(lower))
            headers[lower] = headers[lower].get<std::string>() + ", " + value;
        else
            headers[lower] = value;
    }
    body["headers"] = headers;
    if (!call.parts.empty()) {
        auto parts = nlohmann::ordered_json::array();
        for (const auto& part : call.parts)
            parts.push_back(partToJson(part));
        body["parts"] = parts;
    }
    if (call.form.empty() && !call.body.empty()) {
        if (isValidUtf8(call.body))
            body["body"] = call.body;
        else
            body["bodyBase64"] = base64(call.body);
    }
    return Reply::json(body);
}

// Sends the request on: "?status=301|302|303|307|308&to=URL" (both from the query, whatever the
// body holds), so that tests see where a client follows a redirect to, and what it sends there.
Reply redirect(Call& call)
{
    const std::string status = formValue(call.query, "status").value_or("302");
    const auto to = formValue(call.query, "to");
    if (status != "301" && status != "302" && status != "303" && status != "307" && status != "308")
        return Reply::error(400, "\"status\" must be 301, 302, 303, 307 or 308");
    if (!to || to->empty())
        return Reply::error(400, "\"to\" is required");
    Reply reply = Reply::json(nlohmann::ordered_json {{"redirect", *to}});
    reply.status = std::stoi(status);
    reply.headers.emplace_back("Location", *to);
    return reply;
}

} // namespace

// "/echo" replies with what it received: method, path, decoded query and form, headers, and any
// other body (as text, or base64 when it is not UTF-8); "/redirect" sends the request elsewhere.
void installEcho(Service& service)
{
    service.routes().add("*", "/echo", echo);
    service.routes().add("*", "/redirect", redirect);
}

} // namespace devserver
