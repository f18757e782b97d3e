#pragma once

#include "platform/native/common/TestSeams.h"
#include "runtime/loop/EventDispatcher.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class BitmapData;
class ExtensionContext;
class StatusEvent;
} // namespace rt

namespace brimble {

// The device capabilities extension: text messages and tweets through the device's composers,
// the device model and system version, opening addresses and other apps (or their store pages),
// the store's rating page, social pages, and referral links resolved to the store. Off a device
// nothing reaches the native half: queries answer false and actions do nothing, except the model
// and the system version, which come from the runtime's description of the device.
//
// The public fields let tests give the device composers and apps, and record what was sent and
// opened; they add to what the native half answers.
class AirCapabilities : public rt::EventDispatcher {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.AirCapabilities";

    static AirCapabilities& instance();
    ~AirCapabilities() override;

    bool useNativeExtension() const;

    bool hasSmsEnabled();
    bool hasTwitterEnabled();
    void sendMsgWithSms(const std::string& message, const std::optional<std::string>& recipient = std::nullopt);
    void sendMsgWithTwitter(const std::string& message);
    void redirecToRating(const std::string& appId, const std::string& appName);
    // The hardware model ("iPhone7,2").
    std::string getDeviceModel();
    void processReferralLink(const std::string& url);
    // The social network's page and the short-message service's account, in their app or on the
    // web: whether anything opened (false where the phone cannot open it, as openURL answers).
    bool redirectToPageId(const std::string& pageId);
    bool redirectToTwitterAccount(const std::string& twitterAccount);
    bool canPostPictureOnTwitter();
    void postPictureOnTwitter(const std::string& message, const std::shared_ptr<rt::BitmapData>& bitmapData);
    // Opens the first of the addresses an app answers to, else the store address; dispatches an
    // OpenURLEvent telling which. Not on Android devices.
    void openExternalApplication(
        const std::vector<std::string>& schemes, const std::optional<std::string>& appStoreURL = std::nullopt);
    bool canOpenURL(const std::string& url);
    // Whether the address left the game (for its app, the store or the desktop's opener).
    bool openURL(const std::string& url);
    // The version of the operating system ("8.1.3").
    std::string getOSVersion();

    // --- tests ---
    // What a test says the phone can do, besides what the native half answers.
    struct Script {
        std::vector<std::string> openableURLs;
        bool hasSMS {false};
        bool hasTwitter {false};
        bool canPostPictureOnTwitter {false};
        // The phone cannot open what it is asked to (no opener on the desktop).
        bool refusesToOpen {false};
    };
    native::ScriptSeam<Script>& scriptSeam() { return _script; }
    // Installs a script of the phone's answers and hands it to the test to change.
    Script& scriptForTesting();
    // What the game asked of the phone, for a test's recorder: the kind ("openURL", "tweet",
    // "textMessage", "rating" with "appId|appName", "page", "twitterAccount") and its value.
    struct Asked {
        std::string kind;
        std::string value;
    };
    native::RecorderSeam<Asked>& askedSeam() { return _asked; }
    // The values of one kind a recorder holds, oldest first.
    static std::vector<std::string> valuesOf(const native::TestRecorder<Asked>& recorder, std::string_view kind);
    static void resetForTesting();

private:
    AirCapabilities();
    void onStatus(rt::StatusEvent& event);
    bool native() const { return useNativeExtension() && _extContext; }
    std::optional<std::string> textCall(const char* name);
    bool boolCall(const char* name);

    std::shared_ptr<rt::ExtensionContext> _extContext;
    native::ScriptSeam<Script> _script;
    native::RecorderSeam<Asked> _asked;
    std::shared_ptr<bool> _alive {std::make_shared<bool>(true)};
};

} // namespace brimble
