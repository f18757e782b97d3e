/*
 * Forwards every operation defined here to the shared AirCapabilities instance, passing arguments
 * and results through as they are. The class holds no state, so its methods need no order among
 * themselves. Nor does it check anything first: the methods that ask whether a feature is
 * available and those that use it are independent calls, and combining them is left to the caller.
 */
#include "platform/MobileAirCapabilities.h"

#include "platform/native/AirCapabilities.h"

namespace brimble {

namespace {

// The one place that reaches the extension. It is looked up on each call, so the adapter stores no
// reference to it.
AirCapabilities& extension()
{
    return AirCapabilities::instance();
}

} // namespace

bool MobileAirCapabilities::hasSmsEnabled()
{
    return extension().hasSmsEnabled();
}

// hasSmsEnabled is not consulted here. An absent recipient is passed on as absent.
void MobileAirCapabilities::sendMsgWithSms(const std::string& message, const std::optional<std::string>& recipient)
{
    extension().sendMsgWithSms(message, recipient);
}

bool MobileAirCapabilities::hasTwitterEnabled()
{
    return extension().hasTwitterEnabled();
}

void MobileAirCapabilities::sendMsgWithTwitter(const std::string& message)
{
    extension().sendMsgWithTwitter(message);
}

void MobileAirCapabilities::redirectToTwitterAccount(const std::string& twitterAccount)
{
    extension().redirectToTwitterAccount(twitterAccount);
}

bool MobileAirCapabilities::canPostPictureOnTwitter()
{
    return extension().canPostPictureOnTwitter();
}

// Does not ask canPostPictureOnTwitter first; the shared bitmap pointer goes on without a null
// check.
void MobileAirCapabilities::postPictureOnTwitter(
    const std::string& message, const std::shared_ptr<rt::BitmapData>& bitmapData)
{
    extension().postPictureOnTwitter(message, bitmapData);
}

void MobileAirCapabilities::redirecToRating(const std::string& appId, const std::string& appName)
{
    extension().redirecToRating(appId, appName);
}

void MobileAirCapabilities::redirectToPageId(const std::string& pageId)
{
    extension().redirectToPageId(pageId);
}

void MobileAirCapabilities::processReferralLink(const std::string& url)
{
    extension().processReferralLink(url);
}

void MobileAirCapabilities::openExternalApplication(
    const std::vector<std::string>& schemes, const std::optional<std::string>& appStoreURL)
{
    extension().openExternalApplication(schemes, appStoreURL);
}

void MobileAirCapabilities::openURL(const std::string& url)
{
    extension().openURL(url);
}

bool MobileAirCapabilities::canOpenURL(const std::string& url)
{
    return extension().canOpenURL(url);
}

std::string MobileAirCapabilities::getOSVersion()
{
    return extension().getOSVersion();
}

std::string MobileAirCapabilities::getDeviceModel()
{
    return extension().getDeviceModel();
}

} // namespace brimble
