/*
 * The upper-case method names that URLRequest::setMethod() accepts, compared after it has
 * upper-cased its input.
 */
#pragma once

#include <string_view>

namespace rt {

struct URLRequestMethod {
    static constexpr std::string_view GET = "GET";
    static constexpr std::string_view POST = "POST";
    static constexpr std::string_view PUT = "PUT";
    static constexpr std::string_view DELETE = "DELETE";
    static constexpr std::string_view HEAD = "HEAD";
};

} // namespace rt
