#pragma once

#include <httplib.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

// The devserver reads multipart/form-data bodies itself: the library's reader insists on a line
// break after the closing delimiter, which RFC 2046 leaves out and the game's uploader never sends.
// The library is kept from reading them (markMultipart), and the services parse the raw body here.

// The boundary of a multipart/form-data content type, if it is one.
std::optional<std::string> multipartBoundary(std::string_view contentType);

// The parts of a body: preamble and epilogue skipped, each part's Content-Disposition name and
// filename and its Content-Type. None (with the reason) for a body that is not well formed.
std::optional<std::vector<httplib::MultipartFormData>> parseMultipart(
    std::string_view body, std::string_view boundary, std::string* error = nullptr);

// Before routing: a multipart request's content type is put aside under MULTIPART_HEADER, so that
// the library hands the body over unread; restoreMultipart puts it back once the body is in.
inline constexpr const char* MULTIPART_HEADER = "X-Devserver-Multipart-Type";
void markMultipart(const httplib::Request& request);
// The original content type when the request was marked, else none.
std::optional<std::string> restoreMultipart(const httplib::Request& request);

} // namespace devserver
