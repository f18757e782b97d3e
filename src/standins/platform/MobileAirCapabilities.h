// Stand-in of the device's capabilities service, kept to the operations the start-up calls.
#pragma once

#include "brimsdk/anes/IAirCapabilities.h"

#include <string>
#include <vector>

namespace brimble {

// The device facts come from the capabilities extension. This program runs where no messaging,
// sharing or other applications are reachable: every such capability is absent, and the requests
// to use one are only recorded.
class MobileAirCapabilities : public brim::IAirCapabilities {
public:
    MobileAirCapabilities() = default;

    bool hasSmsEnabled() override { return false; }
    void sendMsgWithSms(const std::string& message, const std::optional<std::string>& recipient) override;
    bool hasTwitterEnabled() override { return false; }
    void sendMsgWithTwitter(const std::string& message) override;
    void redirectToTwitterAccount(const std::string& twitterAccount) override;
    bool canPostPictureOnTwitter() override { return false; }
    void postPictureOnTwitter(const std::string& message, const std::shared_ptr<rt::BitmapData>& bitmapData) override;
    bool hasInstagramEnabled() override { return false; }
    void postPictureOnInstagram(const std::string& message, const std::shared_ptr<rt::BitmapData>& bitmapData, double x,
        double y, double width, double height) override;
    bool canSaveOnDisk() override { return false; }
    void saveOnDisk(
        const std::shared_ptr<rt::BitmapData>& bitmapData, std::function<void(const rt::Value&)> onComplete) override;
    void redirecToRating(const std::string& appId, const std::string& appName) override;
    void redirectToPageId(const std::string& pageId) override;
    void processReferralLink(const std::string& url) override;
    void openExternalApplication(
        const std::vector<std::string>& schemes, const std::optional<std::string>& appStoreURL) override;
    void openURL(const std::string& url) override;
    bool canOpenURL(const std::string&) override { return false; }

    std::string getOSVersion() override;
    std::string getDeviceModel() override;

    // The requests by name, oldest first.
    const std::vector<std::string>& calls() const { return _calls; }

private:
    std::vector<std::string> _calls;
};

} // namespace brimble
