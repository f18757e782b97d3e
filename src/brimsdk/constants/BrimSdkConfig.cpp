/*
 * Builds the platform server's base URL from replaceable host settings kept in one process-wide
 * record. SERVER_URL takes the environment from BrimSdkContext and hands it to
 * serverURLForEnvironment, so both follow the same rules; the setters change what later calls
 * return, not texts already handed out.
 */
#include "brimsdk/constants/BrimSdkConfig.h"

#include "brimsdk/anes/BrimSdkContext.h"
#include "runtime/testing/ResetList.h"

namespace brim {

namespace {

constexpr std::string_view DEFAULT_STAGING_URL = "https://stage.platform.brimble.example";
constexpr std::string_view DEFAULT_HOST_PREFIX = "platform-";
constexpr std::string_view DEFAULT_DOMAIN_SUFFIX = ".brimble.example";
constexpr std::string_view DEFAULT_GRAPH_API_ROOT = "https://graph.facebook.com/";

// The member initialisers are the built-in defaults, so a freshly constructed Hosts is also the
// reset state.
struct Hosts {
    std::string stagingURL {DEFAULT_STAGING_URL};
    std::string hostPrefix {DEFAULT_HOST_PREFIX};
    std::string domainSuffix {DEFAULT_DOMAIN_SUFFIX};
    std::optional<std::string> serverOverride;
    std::string graphApiRoot {DEFAULT_GRAPH_API_ROOT};
};

Hosts& hosts()
{
    static Hosts h;
    static const rt::testing::ResetOnce resetRegistration {"brim::BrimSdkConfig", &BrimSdkConfig::resetForTesting};
    return h;
}

} // namespace

std::string BrimSdkConfig::SERVER_URL()
{
    return serverURLForEnvironment(BrimSdkContext::environment());
}

std::string BrimSdkConfig::serverURLForEnvironment(const std::optional<std::string>& environment)
{
    const Hosts& h = hosts();
    // Tested before the environment, so an override also replaces the staging URL.
    if (h.serverOverride)
        return *h.serverOverride;
    if (environment && *environment == "stage")
        return h.stagingURL;
    // The original concatenated the environment as text, so an unconfigured library names "null".
    return "https://" + h.hostPrefix + environment.value_or("null") + h.domainSuffix;
}

void BrimSdkConfig::setStagingURL(std::string url)
{
    hosts().stagingURL = std::move(url);
}

void BrimSdkConfig::setHostPattern(std::string prefix, std::string domainSuffix)
{
    hosts().hostPrefix = std::move(prefix);
    hosts().domainSuffix = std::move(domainSuffix);
}

void BrimSdkConfig::setServerOverride(std::optional<std::string> url)
{
    hosts().serverOverride = std::move(url);
}

std::string BrimSdkConfig::graphApiRoot()
{
    return hosts().graphApiRoot;
}

void BrimSdkConfig::setGraphApiRoot(std::string root)
{
    hosts().graphApiRoot = std::move(root);
}

void BrimSdkConfig::resetForTesting()
{
    // Assigns into the existing static, so references from hosts() stay valid.
    hosts() = Hosts {};
}

} // namespace brim
