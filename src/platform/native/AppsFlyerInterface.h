#pragma once

#include <optional>
#include <string>

namespace brimble {

// The install-attribution service's extension (another firm's), simulated: each tracking is
// posted to the device-services server's "/attribution/track" with the developer key, the store
// application number and the player's id once it is known. Only iOS and Android report; the key
// never reaches a log.
class AppsFlyerInterface {
public:
    static constexpr const char* EXTENSION_ID = "com.appsflyer.adobeair";

    AppsFlyerInterface();
    ~AppsFlyerInterface();
    AppsFlyerInterface(const AppsFlyerInterface&) = delete;
    AppsFlyerInterface& operator=(const AppsFlyerInterface&) = delete;

    void setDeveloperKey(const std::string& key, const std::string& appId);
    // Reports an app launch or a session start.
    void sendTracking();
    void setAppUserId(const std::string& appUserId);

    // The device-services server's base URL (empty: reports are dropped).
    static void setServer(std::string baseUrl);
    static const std::string& server();

    // What the next tracking sends (tests).
    const std::string& appId() const { return _appId; }
    const std::optional<std::string>& appUserId() const { return _appUserId; }
    bool hasDeveloperKey() const { return !_devKey.empty(); }
    int trackingsSent() const { return _trackings; }

private:
    std::string _devKey;
    std::string _appId;
    std::optional<std::string> _appUserId;
    int _trackings {0};
};

} // namespace brimble
