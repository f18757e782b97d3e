#pragma once

#include "runtime/net/URLRequestHeader.h"
#include "runtime/net/URLRequestMethod.h"
#include "runtime/net/URLVariables.h"

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

class ByteArray;

// What to fetch: URL, method, body and headers. Form variables are held by reference, as in
// the original, so a change to them before load() is sent.
class URLRequest {
public:
    static constexpr std::string_view FORM_CONTENT_TYPE = "application/x-www-form-urlencoded";

    URLRequest() = default;
    explicit URLRequest(std::string url)
        : _url(std::move(url))
    {
    }

    const std::string& url() const { return _url; }
    void setUrl(std::string url) { _url = std::move(url); }
    const std::string& method() const { return _method; }
    // GET, POST, PUT, DELETE or HEAD (any case); throws rt::ArgumentError otherwise.
    void setMethod(std::string_view method);

    void setData(std::shared_ptr<URLVariables> variables) { _data = std::move(variables); }
    void setData(const URLVariables& variables) { _data = std::make_shared<URLVariables>(variables); }
    void setData(std::string text) { _data = std::move(text); }
    void setData(const char* text) { _data = std::string(text); }
    void setData(std::shared_ptr<ByteArray> bytes) { _data = std::move(bytes); }
    void clearData() { _data = std::monostate {}; }
    bool hasData() const { return !std::holds_alternative<std::monostate>(_data); }
    std::shared_ptr<URLVariables> variables() const;

    // Empty: form encoding for a body.
    const std::string& contentType() const { return _contentType; }
    void setContentType(std::string type) { _contentType = std::move(type); }
    std::vector<URLRequestHeader>& requestHeaders() { return _requestHeaders; }
    const std::vector<URLRequestHeader>& requestHeaders() const { return _requestHeaders; }
    void setRequestHeaders(std::vector<URLRequestHeader> headers) { _requestHeaders = std::move(headers); }

    // Milliseconds without data before the transfer fails; 0: URLRequestDefaults' value.
    double idleTimeout() const { return _idleTimeout; }
    void setIdleTimeout(double ms) { _idleTimeout = ms; }
    // On: a redirect to the request's own origin (scheme, host and port) is followed, a few hops
    // at most; one to another origin ends the request in ioError, with nothing sent there. Off: a
    // redirect is the reply.
    bool followRedirects() const { return _followRedirects; }
    void setFollowRedirects(bool follow) { _followRedirects = follow; }

    // The URL as sent: a GET (or HEAD) carries its data as the query.
    std::string effectiveURL() const;
    // The body as sent (empty for GET and HEAD); `hasBody` tells an empty body from none.
    std::string body(bool* hasBody = nullptr) const;
    // The content type sent with a body.
    std::string effectiveContentType() const;

private:
    std::string dataText() const;

    std::string _url;
    std::string _method {"GET"};
    std::variant<std::monostate, std::shared_ptr<URLVariables>, std::string, std::shared_ptr<ByteArray>> _data;
    std::string _contentType;
    std::vector<URLRequestHeader> _requestHeaders;
    double _idleTimeout {0};
    bool _followRedirects {true};
};

} // namespace rt
