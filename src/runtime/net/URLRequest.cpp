/*
 * Turns a request's settings into what is sent: the URL, the body and its content type. The method
 * decides where the data goes, into the query for GET and HEAD or into the body for the rest, and
 * both paths take their text from dataText().
 */
#include "runtime/net/URLRequest.h"

#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <algorithm>
#include <cctype>

namespace rt {

// Upper-cases before comparing, so "post" is stored as POST; on a throw the previous method stays.
void URLRequest::setMethod(std::string_view method)
{
    std::string m(method);
    std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (m != URLRequestMethod::GET && m != URLRequestMethod::POST && m != URLRequestMethod::PUT
        && m != URLRequestMethod::DELETE && m != URLRequestMethod::HEAD)
        throw ArgumentError("Error #2008: Parameter method must be one of the accepted values.", 2008);
    _method = std::move(m);
}

std::shared_ptr<URLVariables> URLRequest::variables() const
{
    if (auto* v = std::get_if<std::shared_ptr<URLVariables>>(&_data))
        return *v;
    return nullptr;
}

std::string URLRequest::dataText() const
{
    // A null pointer still counts as data for hasData(), so it has to give empty text here.
    if (auto* v = std::get_if<std::shared_ptr<URLVariables>>(&_data))
        return *v ? (*v)->toString() : std::string();
    if (auto* s = std::get_if<std::string>(&_data))
        return *s;
    if (auto* b = std::get_if<std::shared_ptr<ByteArray>>(&_data)) {
        if (!*b)
            return {};
        const auto& bytes = (*b)->bytes();
        return std::string(bytes.begin(), bytes.end());
    }
    return {};
}

static bool carriesQuery(const std::string& method)
{
    return method == URLRequestMethod::GET || method == URLRequestMethod::HEAD;
}

std::string URLRequest::effectiveURL() const
{
    if (!carriesQuery(_method) || !hasData())
        return _url;
    std::string query = dataText();
    if (query.empty())
        return _url;
    std::string url = _url;
    // The query goes before the fragment: "/a?x=1#top" with data "y=2" becomes "/a?x=1&y=2#top".
    auto hash = url.find('#');
    std::string fragment;
    if (hash != std::string::npos) {
        fragment = url.substr(hash);
        url.resize(hash);
    }
    url += url.find('?') == std::string::npos ? '?' : '&';
    return url + query + fragment;
}

std::string URLRequest::body(bool* hasBody) const
{
    // A POST with empty text has a body of zero bytes, so hasBody is true.
    bool has = !carriesQuery(_method) && hasData();
    if (hasBody)
        *hasBody = has;
    return has ? dataText() : std::string();
}

std::string URLRequest::effectiveContentType() const
{
    return _contentType.empty() ? std::string(FORM_CONTENT_TYPE) : _contentType;
}

} // namespace rt
