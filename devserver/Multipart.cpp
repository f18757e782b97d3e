/*
 * Splits a raw multipart/form-data body into its parts and hides such requests from the HTTP
 * library's own reader. The order is markMultipart before the library reads the body, then
 * restoreMultipart, whose returned type goes to multipartBoundary, and the boundary with the body
 * to parseMultipart. The parser walks the body once with a single offset, from delimiter to
 * delimiter, and gives up at the first malformed part, returning no parts at all. State between
 * marking and restoring lives in the request's headers.
 */
#include "Multipart.h"

#include <algorithm>
#include <cctype>

namespace devserver {

namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(
        out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Strips spaces and tabs but not line breaks. The result is a view into the caller's text and must
// not outlive it.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The value of `key` among the parameters of a header ("form-data; name=\"a\"; filename=\"b\"").
std::optional<std::string> parameter(std::string_view header, std::string_view key)
{
    // Tries the text after each semicolon in turn. For "name" in the header above, the first try
    // reads key "name" and value "a"; for "filename" that try fails the comparison and the next
    // semicolon is used. Whole keys are compared, so "name" never matches inside "filename". Only
    // the header's key is lowered, so callers pass `key` in lower case.
    std::size_t at = 0;
    while ((at = header.find(';', at)) != std::string_view::npos) {
        ++at;
        std::string_view rest = trim(header.substr(at));
        std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos)
            continue;
        if (lower(trim(rest.substr(0, equals))) != key)
            continue;
        std::string_view value = trim(rest.substr(equals + 1));
        if (!value.empty() && value.front() == '"') {
            std::size_t close = value.find('"', 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            // The closing quote's index counts the opening quote, hence the minus one: in "a" with
            // its quotes, close is 2 and the length is 1.
            return std::string(value.substr(1, close - 1));
        }
        // With no further semicolon, find gives npos and the value runs to the end.
        return std::string(value.substr(0, value.find(';')));
    }
    return std::nullopt;
}

// Writing through the cast is defined only while the request object itself was not declared const.
httplib::Request& writable(const httplib::Request& request)
{
    // The library hands its own, non-const request to the routing hooks as const.
    return const_cast<httplib::Request&>(request);
}

} // namespace

std::optional<std::string> multipartBoundary(std::string_view contentType)
{
    // rfind from position 0 tests for a prefix without searching the rest. Only this test uses the
    // lowered copy: the boundary is case-sensitive and is taken from the original text.
    if (lower(contentType).rfind("multipart/form-data", 0) != 0)
        return std::nullopt;
    auto boundary = parameter(contentType, "boundary");
    // 70 characters is the longest boundary the standard allows.
    if (!boundary || boundary->empty() || boundary->size() > 70)
        return std::nullopt;
    return boundary;
}

std::optional<std::vector<httplib::MultipartFormData>> parseMultipart(
    std::string_view body, std::string_view boundary, std::string* error)
{
    auto fail = [error](const char* why) -> std::optional<std::vector<httplib::MultipartFormData>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // For boundary "xyz" these are the 5 characters "--xyz" and the 7 with the line break before
    // it. That line break belongs to the delimiter and so is not part of the content it ends.
    const std::string dashBoundary = "--" + std::string(boundary);
    const std::string delimiter = "\r\n" + dashBoundary;
    std::size_t at;
    // A body may open directly with the boundary, with no line break before it; after a preamble
    // the full delimiter is needed.
    if (body.substr(0, dashBoundary.size()) == dashBoundary)
        at = dashBoundary.size();
    else if ((at = body.find(delimiter)) != std::string_view::npos)
        at += delimiter.size();
    else
        return fail("no opening boundary");

    std::vector<httplib::MultipartFormData> parts;
    while (true) {
        if (body.substr(at, 2) == "--")
            return parts; // the closing delimiter; what follows is the epilogue
        // Transport padding, then the line break that starts the part.
        while (at < body.size() && (body[at] == ' ' || body[at] == '\t'))
            ++at;
        if (body.substr(at, 2) != "\r\n")
            return fail("a boundary is not followed by a line break");
        at += 2;
        std::size_t headersEnd = body.find("\r\n\r\n", at);
        if (headersEnd == std::string_view::npos && body.substr(at, 2) != "\r\n")
            return fail("a part's headers do not end");
        httplib::MultipartFormData part;
        bool named = false;
        // An empty line right away means the part has no headers. It is then refused below as
        // unnamed.
        if (body.substr(at, 2) == "\r\n") {
            headersEnd = at;
            at += 2;
        } else {
            std::string_view headers = body.substr(at, headersEnd - at);
            at = headersEnd + 4;
            std::size_t line = 0;
            while (line <= headers.size()) {
                std::size_t end = headers.find("\r\n", line);
                std::string_view header
                    = headers.substr(line, end == std::string_view::npos ? std::string_view::npos : end - line);
                std::size_t colon = header.find(':');
                if (colon != std::string_view::npos) {
                    std::string name = lower(trim(header.substr(0, colon)));
                    std::string_view value = trim(header.substr(colon + 1));
                    if (name == "content-disposition") {
                        if (lower(value).rfind("form-data", 0) != 0)
                            return fail("a part is not form data");
                        auto partName = parameter(value, "name");
                        if (!partName)
                            return fail("a part has no name");
                        part.name = *partName;
                        // A missing filename and an empty one both end up as "".
                        part.filename = parameter(value, "filename").value_or("");
                        named = true;
                    } else if (name == "content-type") {
                        part.content_type = std::string(value);
                    }
                }
                if (end == std::string_view::npos)
                    break;
                line = end + 2;
            }
        }
        if (!named)
            return fail("a part has no Content-Disposition");
        // The search starts right after the headers' blank line, so empty content is found too:
        // next equals `at` and the content is "".
        std::size_t next = body.find(delimiter, at);
        if (next == std::string_view::npos)
            return fail("the body ends inside a part");
        part.content = std::string(body.substr(at, next - at));
        parts.push_back(std::move(part));
        // Now just past the boundary, where the loop expects either "--" or the next part's line
        // break.
        at = next + delimiter.size();
    }
}

void markMultipart(const httplib::Request& request)
{
    // A copy, since the header it comes from is overwritten below.
    const std::string type = request.get_header_value("Content-Type");
    if (lower(type).rfind("multipart/form-data", 0) != 0)
        return;
    httplib::Request& mine = writable(request);
    for (auto it = mine.headers.begin(); it != mine.headers.end(); ++it) {
        if (lower(it->first) == "content-type") {
            it->second = "application/octet-stream";
            break;
        }
    }
    mine.headers.emplace(MULTIPART_HEADER, type);
}

std::optional<std::string> restoreMultipart(const httplib::Request& request)
{
    if (!request.has_header(MULTIPART_HEADER))
        return std::nullopt;
    httplib::Request& mine = writable(request);
    std::string type = request.get_header_value(MULTIPART_HEADER);
    // Erasing the mark makes a second call return none; the type was copied out first.
    mine.headers.erase(MULTIPART_HEADER);
    for (auto it = mine.headers.begin(); it != mine.headers.end(); ++it) {
        if (lower(it->first) == "content-type") {
            it->second = type;
            break;
        }
    }
    return type;
}

} // namespace devserver
