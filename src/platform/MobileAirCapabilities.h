/*
 * Declares a stateless adapter in which the unavailable features are answered inline, with a false
 * query beside an empty action, and the rest is defined out of line.
 */
#pragma once

#include "brimsdk/anes/IAirCapabilities.h"

#include <string>
#include <vector>

namespace brimble {

// The device's capabilities for the platform library: each operation the capabilities extension
// has goes to it unchanged; Instagram and saving to disk are not offered on this platform.
class MobileAirCapabilities : public brim::IAirCapabilities {
public:
    MobileAirCapabilities() = default;

    bool hasSmsEnabled() override;
    void sendMsgWithSms(const std::string& message, const std::optional<std::string>& recipient) override;
    bool hasTwitterEnabled() override;
    void sendMsgWithTwitter(const std::string& message) override;
    void redirectToTwitterAccount(const std::string& twitterAccount) override;
    bool canPostPictureOnTwitter() override;
    void postPictureOnTwitter(const std::string& message, const std::shared_ptr<rt::BitmapData>& bitmapData) override;
    // Callers should ask this first, since postPictureOnInstagram does nothing and reports
    // nothing.
    bool hasInstagramEnabled() override { return false; }
    void postPictureOnInstagram(
        const std::string&, const std::shared_ptr<rt::BitmapData>&, double, double, double, double) override
    {
    }
    bool canSaveOnDisk() override { return false; }
    // The callback is dropped without being called, so code that waits for it would wait forever;
    // canSaveOnDisk tells beforehand.
    void saveOnDisk(const std::shared_ptr<rt::BitmapData>&, std::function<void(const rt::Value&)>) override { }
    // The spelling has to match the base interface, because override fails to compile on a name
    // the base does not declare.
    void redirecToRating(const std::string& appId, const std::string& appName) override;
    void redirectToPageId(const std::string& pageId) override;
    void processReferralLink(const std::string& url) override;
    void openExternalApplication(
        const std::vector<std::string>& schemes, const std::optional<std::string>& appStoreURL) override;
    void openURL(const std::string& url) override;
    bool canOpenURL(const std::string& url) override;

    std::string getOSVersion() override;
    std::string getDeviceModel() override;
};

} // namespace brimble
