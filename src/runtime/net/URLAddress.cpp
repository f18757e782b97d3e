/*
 * Splits an http or https URL into lower-case scheme, host and port, and returns nothing as soon
 * as one part breaks a rule. The authority is cut out first, so what follows it is not examined; a
 * bracketed host and a plain one then go through separate character checks before the port check
 * they share.
 */
#include "runtime/net/URLAddress.h"

#include "runtime/values/Text.h"

#include <cctype>

namespace rt {

namespace {

// The cast matters: isalnum is undefined for a negative char, which bytes above 127 may be.
bool isHostChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

} // namespace

std::optional<URLAddress> URLAddress::parse(std::string_view url)
{
    auto colon = url.find("://");
    if (colon == std::string_view::npos)
        return std::nullopt;
    URLAddress address;
    address.scheme = toLowerCase(url.substr(0, colon));
    if (address.scheme != "http" && address.scheme != "https")
        return std::nullopt;
    std::string_view rest = url.substr(colon + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Credentials before the host would let "https://allowed@elsewhere/" pass a host check.
    if (authority.find('@') != std::string_view::npos)
        return std::nullopt;
    std::string_view host;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return std::nullopt;
            port = after.substr(1);
        }
        for (char c : host) {
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return std::nullopt;
        }
    } else {
        // With no colon, portColon is npos and substr takes the whole authority.
        auto portColon = authority.find(':');
        host = authority.substr(0, portColon);
        if (portColon != std::string_view::npos)
            port = authority.substr(portColon + 1);
        for (char c : host) {
            if (!isHostChar(c))
                return std::nullopt;
        }
    }
    if (host.empty())
        return std::nullopt;
    address.host = toLowerCase(host);
    address.port = address.scheme == "https" ? 443 : 80;
    if (!port.empty()) {
        // Five digits at most keep the value within 99999, so the sum below cannot overflow an
        // int.
        if (port.size() > 5)
            return std::nullopt;
        int value = 0;
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535)
            return std::nullopt;
        address.port = value;
    }
    return address;
}

} // namespace rt
