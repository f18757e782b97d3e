#pragma once

#include <optional>
#include <string>

namespace brimble {

// The two servers the start-up requests go to, as base URLs (scheme and host, no trailing slash).
// Both are settings of the deployment; until one is set it follows its source: the game server is
// the host of the version-check address, the platform server the platform library's "prod"
// environment.
class StartupLoaderUrls {
public:
    StartupLoaderUrls() = delete;

    static std::string BRIMBLE_URL();
    static std::string GRANDWELL_URL();
    // nullopt goes back to following the source.
    static void setBRIMBLE_URL(std::optional<std::string> url);
    static void setGRANDWELL_URL(std::optional<std::string> url);

    // Scheme and host of an absolute URL ("https://api.example:8443/version/" gives
    // "https://api.example:8443"); the text unchanged when it has no "://".
    static std::string originOf(const std::string& url);

    static void resetForTesting();
};

} // namespace brimble
