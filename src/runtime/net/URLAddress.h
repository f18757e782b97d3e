#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The scheme, host and port of an http or https URL, for the checks that decide where a request
// may carry credentials. Scheme and host come back in lower case; a URL with another scheme, no
// host, or characters no host may hold gives none.
struct URLAddress {
    std::string scheme; // "http" or "https"
    std::string host; // without brackets for IPv6
    int port {0}; // the port given, else the scheme's default

    static std::optional<URLAddress> parse(std::string_view url);
};

} // namespace rt
