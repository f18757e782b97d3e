/*
 * Keeps up to two optional base URLs in one process-wide record and falls back to the game
 * configuration or the platform library while an entry is empty. The setters cut trailing slashes
 * before storing, so the getters return a stored value as it is.
 */
#include "app/startup/StartupLoaderUrls.h"

#include "brimsdk/constants/BrimSdkConfig.h"
#include "core/settings/GameConfig.h"
#include "runtime/testing/ResetList.h"

namespace brimble {

namespace {

struct Urls {
    std::optional<std::string> brimble;
    std::optional<std::string> grandwell;
};

Urls& urls()
{
    static Urls u;
    // A function-local static is built once, so the registration happens on the first urls() call,
    // whichever getter or setter makes it.
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::StartupLoaderUrls", &StartupLoaderUrls::resetForTesting};
    return u;
}

std::string withoutTrailingSlash(std::string url)
{
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

} // namespace

std::string StartupLoaderUrls::originOf(const std::string& url)
{
    std::size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    std::size_t path = url.find_first_of("/?#", scheme + 3);
    return path == std::string::npos ? url : url.substr(0, path);
}

std::string StartupLoaderUrls::BRIMBLE_URL()
{
    if (urls().brimble)
        return *urls().brimble;
    // Read at each call, so a version-check address set at start-up is followed.
    return originOf(GameConfig::CHECK_VERSION_URL());
}

std::string StartupLoaderUrls::GRANDWELL_URL()
{
    if (urls().grandwell)
        return *urls().grandwell;
    return withoutTrailingSlash(brim::BrimSdkConfig::serverURLForEnvironment(std::string("prod")));
}

void StartupLoaderUrls::setBRIMBLE_URL(std::optional<std::string> url)
{
    urls().brimble = url ? std::optional(withoutTrailingSlash(std::move(*url))) : std::nullopt;
}

void StartupLoaderUrls::setGRANDWELL_URL(std::optional<std::string> url)
{
    urls().grandwell = url ? std::optional(withoutTrailingSlash(std::move(*url))) : std::nullopt;
}

void StartupLoaderUrls::resetForTesting()
{
    urls() = Urls {};
}

} // namespace brimble
