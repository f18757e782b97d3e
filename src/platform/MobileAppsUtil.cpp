/*
 * Answers whether sibling apps can be opened and launches them through the capabilities extension.
 * Each launch helper logs an analytics event that names the app or the store, then leaves the
 * opening to launchApp. That method asks canOpenURL again and picks the app link or the current
 * platform's store page.
 */
#include "platform/MobileAppsUtil.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/util/DeviceUtil.h"
#include "platform/native/AirCapabilities.h"

namespace brimble {

namespace {

// Without a running game the event is dropped, so a launch does not depend on one.
void record(const char* event)
{
    if (IGame* game = IGame::instance())
        game->logEvent(event, rt::Value::null());
}

} // namespace

bool MobileAppsUtil::hasInstalledFlickory()
{
    AirCapabilities& capabilities = AirCapabilities::instance();
    return capabilities.canOpenURL(FLICKORY_FREE_URL_SCHEME) || capabilities.canOpenURL(FLICKORY_PREMIUM_URL_SCHEME);
}

bool MobileAppsUtil::hasInstalledNatterly()
{
    return AirCapabilities::instance().canOpenURL(NATTERLY_FREE_URL_SCHEME);
}

// The path counts only when the app opens; a store page gets the store id alone. Off iOS and
// Android, a missing app leaves the target empty, and the result is false with no openURL call.
bool MobileAppsUtil::launchApp(const std::string& urlScheme, const std::optional<std::string>& path,
    const std::string& appleId, const std::string& googleId)
{
    std::string suffix;
    if (path && !path->empty())
        suffix = (*path)[0] == '/' ? path->substr(1) : *path;
    std::string target;
    if (AirCapabilities::instance().canOpenURL(urlScheme))
        target = urlScheme + suffix;
    else if (DeviceUtil::isiOS())
        target = APPLE_APP_STORE_URL_PREFIX + appleId;
    else if (DeviceUtil::isAndroid())
        target = GOOGLE_PLAY_STORE_URL_PREFIX + googleId;
    Logger::info("[MobileAppsUtil]", "Opening url " + (target.empty() ? suffix : target));
    return !target.empty() && AirCapabilities::instance().openURL(target);
}

void MobileAppsUtil::launchFlickory(const std::optional<std::string>& path)
{
    // Premium wins when both editions are installed. The free scheme is also the fallback when
    // neither is, which sends launchApp to the free edition's store page.
    const char* scheme = AirCapabilities::instance().canOpenURL(FLICKORY_PREMIUM_URL_SCHEME)
        ? FLICKORY_PREMIUM_URL_SCHEME
        : FLICKORY_FREE_URL_SCHEME;
    record(AirCapabilities::instance().canOpenURL(scheme) ? "Launch Flickory App" : "Launch Flickory Store");
    launchApp(scheme, path, FLICKORY_FREE_APPLE_ID, FLICKORY_FREE_GOOGLE_ID);
}

bool MobileAppsUtil::launchNatterly(const std::optional<std::string>& path)
{
    natterlyLaunchSeam().record(path.value_or(""));
    record(AirCapabilities::instance().canOpenURL(NATTERLY_FREE_URL_SCHEME) ? "Launch Natterly App"
                                                                            : "Launch Natterly Store");
    return launchApp(NATTERLY_FREE_URL_SCHEME, path, NATTERLY_FREE_APPLE_ID, NATTERLY_FREE_GOOGLE_ID);
}

} // namespace brimble
