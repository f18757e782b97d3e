/*
 * Records each request to message, share, save or open something by its method name alone, in one
 * list kept in call order, and drops the arguments. The two device facts take another path: they
 * are read from the capabilities extension on each call and leave no entry in the list.
 */
#include "platform/MobileAirCapabilities.h"

#include "platform/native/AirCapabilities.h"

namespace brimble {

void MobileAirCapabilities::sendMsgWithSms(const std::string&, const std::optional<std::string>&)
{
    _calls.emplace_back("sendMsgWithSms");
}

void MobileAirCapabilities::sendMsgWithTwitter(const std::string&)
{
    _calls.emplace_back("sendMsgWithTwitter");
}

void MobileAirCapabilities::redirectToTwitterAccount(const std::string&)
{
    _calls.emplace_back("redirectToTwitterAccount");
}

void MobileAirCapabilities::postPictureOnTwitter(const std::string&, const std::shared_ptr<rt::BitmapData>&)
{
    _calls.emplace_back("postPictureOnTwitter");
}

void MobileAirCapabilities::postPictureOnInstagram(
    const std::string&, const std::shared_ptr<rt::BitmapData>&, double, double, double, double)
{
    _calls.emplace_back("postPictureOnInstagram");
}

void MobileAirCapabilities::saveOnDisk(const std::shared_ptr<rt::BitmapData>&, std::function<void(const rt::Value&)>)
{
    // The completion callback is neither called nor kept, so code that continues only from it will
    // not go on.
    _calls.emplace_back("saveOnDisk");
}

void MobileAirCapabilities::redirecToRating(const std::string&, const std::string&)
{
    _calls.emplace_back("redirecToRating");
}

void MobileAirCapabilities::redirectToPageId(const std::string&)
{
    _calls.emplace_back("redirectToPageId");
}

void MobileAirCapabilities::processReferralLink(const std::string&)
{
    _calls.emplace_back("processReferralLink");
}

void MobileAirCapabilities::openExternalApplication(const std::vector<std::string>&, const std::optional<std::string>&)
{
    _calls.emplace_back("openExternalApplication");
}

void MobileAirCapabilities::openURL(const std::string&)
{
    // Nothing is opened and the address is dropped, so the list tells that a link was requested
    // but not which one.
    _calls.emplace_back("openURL");
}

std::string MobileAirCapabilities::getOSVersion()
{
    // Nothing is cached here, so a change in what the extension reports shows on the next call.
    return AirCapabilities::instance().getOSVersion();
}

std::string MobileAirCapabilities::getDeviceModel()
{
    return AirCapabilities::instance().getDeviceModel();
}

} // namespace brimble
