#pragma once

#include <optional>
#include <string>

namespace brim {

// The platform server's base URL for the configured environment. The hosts are settings of the
// deployment, set at start-up; the defaults name the maker's public hosts.
class BrimSdkConfig {
public:
    BrimSdkConfig() = delete;

    // "stage" gives the staging URL; any other environment (null included, while the library is
    // unconfigured) gives "https://" + host prefix + environment + domain suffix, without a
    // trailing slash. A server override, when set, answers for every environment.
    static std::string SERVER_URL();
    // The base URL of one named environment, whatever the library is configured with (the same
    // rules as SERVER_URL); the start-up requests go to "prod" before the library is configured.
    static std::string serverURLForEnvironment(const std::optional<std::string>& environment);

    static void setStagingURL(std::string url);
    static void setHostPattern(std::string prefix, std::string domainSuffix);
    // One server for every environment (the local servers, a test double); nullopt restores the hosts.
    static void setServerOverride(std::optional<std::string> url);
    // The social network's graph API root, ending in "/": a profile picture is this root, the
    // social-network id and "/picture/".
    static std::string graphApiRoot();
    static void setGraphApiRoot(std::string root);
    // Back to the built-in hosts, no override.
    static void resetForTesting();
};

} // namespace brim
