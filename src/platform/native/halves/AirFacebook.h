#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class URLLoader;
}

namespace brimble::native {

// The social-network extension's native half, over a simulated social-network SDK that speaks to
// the graph API at the graph URL: "/dialog/oauth" logs in the account signed in on this device (the
// device is named by its vendor id), graph requests and web dialogs go to their paths, and the
// deferred app link of the install comes from "/applinks/deferred". The session's token is cached
// in the device folder (owner-only), so a later run opens it again at setup.
class AirFacebook {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.AirFacebook";
    static constexpr const char* TOKEN_CACHE_FILE = "facebook-session.json";

    // The SDK's values that the half compares or passes.
    static constexpr int STATE_CREATED = 0;
    static constexpr int STATE_CREATED_TOKEN_LOADED = 1;
    static constexpr int STATE_CLOSED_LOGIN_FAILED = 257;
    static constexpr int STATE_CLOSED = 258;
    static constexpr int STATE_OPEN = 513;
    static constexpr int STATE_OPEN_TOKEN_EXTENDED = 514;
    static constexpr int AUDIENCE_FRIENDS = 20;
    static constexpr int LOGIN_SYSTEM_ACCOUNT = 3;
    static constexpr int LOGIN_DEFAULT = 0;
    static constexpr int CATEGORY_PERMISSIONS = 3;
    static constexpr int CATEGORY_USER_CANCELLED = 6;
    static constexpr int WEB_DIALOG_NOT_COMPLETED = 1;

    static AirFacebook& sharedInstance();
    static void registerHalf();

    // The graph API's base URL, without a trailing slash (empty: every request fails as offline).
    void setGraphUrl(std::string url) { _graphUrl = std::move(url); }
    const std::string& graphUrl() const { return _graphUrl; }

    const std::optional<std::string>& appID() const { return _appID; }
    const std::optional<std::string>& urlSchemeSuffix() const { return _urlSchemeSuffix; }
    int sessionState() const { return _session.state; }
    int lastLoginBehavior() const { return _session.loginBehavior; }
    const std::vector<std::string>& sessionPermissions() const { return _session.permissions; }
    // Whether the friend cache exists, and how often it was asked to prefetch.
    bool hasFriendCache() const { return _friendCache; }
    int friendCachePrefetches() const { return _prefetches; }

    // The token cache of the device folder; none when there is no folder or no cache. A cache
    // that cannot be read is moved aside (device log) and counts as none.
    static std::optional<std::filesystem::path> tokenCacheFile();
    // The device's name for the social network: its vendor id (none without a device folder).
    static std::optional<std::string> deviceName();
    // Whether an address of this scheme belongs to the app itself.
    bool isOwnScheme(const std::string& scheme) const;

    // A fresh SDK: no app id, no session, no friend cache; requests in flight are dropped.
    void reset();

    struct Session {
        int state {STATE_CREATED};
        std::optional<std::string> token;
        double expirationSeconds {0};
        std::vector<std::string> permissions;
        int loginBehavior {LOGIN_DEFAULT};
    };

private:
    AirFacebook() = default;

    // The named functions.
    void setup(const std::string& appID, const std::optional<std::string>& suffix);
    void openSession(const std::vector<std::string>& permissions, const std::string& type, bool systemFlow);
    void reauthorize(const std::vector<std::string>& permissions, const std::string& type);
    void closeSession();
    void request(const std::string& path, const std::map<std::string, std::string>& parameters,
        const std::string& method, const std::string& callbackName);
    bool canPresentShareDialog() const;
    void shareLinkDialog(const std::map<std::string, std::string>& share, const std::string& callbackName);
    void webDialog(
        const std::string& method, std::map<std::string, std::string> parameters, const std::string& callbackName);
    void openDeferredAppLink();

    // What the SDK's handlers get: the reply object, or an error with its SDK fields.
    struct Error {
        int code {0}; // the reply's "error" code, or the HTTP failure's
        int category {0};
        std::string type;
        std::string description;
        bool shouldNotifyUser {false};
        std::string userMessage;
        bool systemAccountRefused {false};
        rt::Value body; // the "error" object of the reply, when there is one
    };
    using Handler = std::function<void(const rt::Value& result, const std::optional<Error>& error)>;
    void send(const std::string& path, std::map<std::string, std::string> parameters, const std::string& method,
        Handler handler);
    void onOpened(const std::optional<Error>& error);
    void loginAnswered(const rt::Value& result, const std::optional<Error>& error);
    void reauthorizeAnswered(const rt::Value& result, const std::optional<Error>& error);
    void saveSession();
    void loadCachedSession();
    void makeFriendCache();
    void log(const std::string& message);
    void dispatch(const std::string& code, const std::string& message);

    std::optional<std::string> _appID;
    std::optional<std::string> _urlSchemeSuffix;
    std::string _graphUrl;
    Session _session;
    bool _friendCache {false};
    int _prefetches {0};
    struct InFlight {
        std::shared_ptr<rt::URLLoader> loader;
        std::shared_ptr<bool> answered;
    };
    std::vector<InFlight> _inFlight;
    std::shared_ptr<int> _generation {std::make_shared<int>(0)};
};

} // namespace brimble::native
