#pragma once

#include <cstdint>
#include <string>

namespace rt {

// Process-wide network settings, set at start-up from the program's settings.
class URLRequestDefaults {
public:
    // Milliseconds without data after which a transfer fails; 0 or less: none. A request's own
    // positive idleTimeout wins.
    static double idleTimeout();
    static void setIdleTimeout(double ms);
    // A PEM file of certificate authorities trusted in addition to the system store; empty:
    // the system store only.
    static std::string caFile();
    static void setCAFile(std::string path);
    // The most bytes one response body may have; a larger one fails with ioError. 0: no limit.
    static std::uint64_t maxResponseBytes();
    static void setMaxResponseBytes(std::uint64_t bytes);
    static std::string userAgent();
    static void setUserAgent(std::string agent);

    static constexpr std::uint64_t DEFAULT_MAX_RESPONSE_BYTES = 64ull * 1024 * 1024;
};

} // namespace rt
