#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class BitmapData;
class Value;
} // namespace rt

namespace brim {

// System capabilities of the device: messaging, sharing, saving pictures, opening other apps.
class IAirCapabilities {
public:
    virtual ~IAirCapabilities() = default;

    virtual bool hasSmsEnabled() = 0;
    virtual void sendMsgWithSms(const std::string& message, const std::optional<std::string>& recipient = std::nullopt)
        = 0;

    virtual bool hasTwitterEnabled() = 0;
    virtual void sendMsgWithTwitter(const std::string& message) = 0;
    virtual void redirectToTwitterAccount(const std::string& twitterAccount) = 0;
    virtual bool canPostPictureOnTwitter() = 0;
    virtual void postPictureOnTwitter(const std::string& message, const std::shared_ptr<rt::BitmapData>& bitmapData)
        = 0;

    virtual bool hasInstagramEnabled() = 0;
    virtual void postPictureOnInstagram(const std::string& message, const std::shared_ptr<rt::BitmapData>& bitmapData,
        double x, double y, double width, double height)
        = 0;

    virtual bool canSaveOnDisk() = 0;
    // onComplete is called with what the device reports about the saved picture.
    virtual void saveOnDisk(
        const std::shared_ptr<rt::BitmapData>& bitmapData, std::function<void(const rt::Value&)> onComplete)
        = 0;

    virtual void redirecToRating(const std::string& appId, const std::string& appName) = 0;
    virtual void redirectToPageId(const std::string& pageId) = 0;
    virtual void processReferralLink(const std::string& url) = 0;
    virtual void openExternalApplication(
        const std::vector<std::string>& schemes, const std::optional<std::string>& appStoreURL = std::nullopt)
        = 0;
    virtual void openURL(const std::string& url) = 0;
    virtual bool canOpenURL(const std::string& url) = 0;

    // The OS version text; the library sends it as deviceOSVersion and builds the Android OS name from it.
    virtual std::string getOSVersion() = 0;
    virtual std::string getDeviceModel() = 0;
};

} // namespace brim
