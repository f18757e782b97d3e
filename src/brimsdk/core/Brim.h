#pragma once

#include "async/Future.h"
#include "async/Signal.h"
#include "async/TriggerFuture.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
struct ClassInfo;
}

namespace brim {

class AccountService;
class AppService;
class BrimANEManager;
class BrimApp;
class BrimMe;
class BrimModel;
class BrimPasswordUtil;
class BrimSignalQueue;
class BrimTools;
class BrimUtils;
class ChatService;
class ClientService;
class DuoService;
class FacebookService;
class GroupService;
class LoginService;
class MultiplayerGameService;
class NotificationService;
class RealTimeService;
class ShopService;
class StorageManager;
class Store;
class TrackingService;
class UserService;

// The one entry point of the platform library. The game configures it once with its application,
// environment and device-service registry; from then on everything of the library is reached
// through these static members. Services the facade builds while configuring live in the hidden
// instance; the others are singletons of their own, built on first access.
class Brim {
public:
    static constexpr std::string_view ENVIRONMENT_DEV = "dev";
    static constexpr std::string_view ENVIRONMENT_TEST = "test";
    static constexpr std::string_view ENVIRONMENT_STAGE = "stage";
    static constexpr std::string_view ENVIRONMENT_PROD = "prod";

    using ErrorHandler = std::function<void(const brimble::Failure&)>;
    using Configured = brimble::TriggerFuture<rt::Value>;

    Brim(const Brim&) = delete;
    Brim& operator=(const Brim&) = delete;
    ~Brim();

    // Builds the library and finds out who is signed in; the future completes with the signed-in
    // user's BrimMe, or null, and never fails. A second call throws "Brim should be accessed only
    // in a static way." and keeps the first configuration. The registry is kept for the life of
    // the library.
    static brimble::FuturePtr<rt::Value> config(const std::string& appId, const std::string& clientType,
        const std::string& clientVersion, const std::string& environment, std::shared_ptr<BrimANEManager> aneManager,
        ErrorHandler genericErrorHandler = {}, bool chatSync = false, bool loadLocal = true);

    // Forgets the signed-in user's local data: the store, the model database and the cached user
    // file. The configuration and the user's id stay; `initialize` starts over.
    static void reset();

    // Client initialisation through the client service; its success completes `initialize`.
    static brimble::FuturePtr<rt::Value> clientInit(
        const rt::Value& fields, const std::optional<std::string>& pushToken = std::nullopt);
    // Starts nothing: client initialisation goes through clientInit. Always a failed future.
    static brimble::FuturePtr<rt::Value> init(
        const rt::Value& fields, const std::optional<std::string>& pushToken = std::nullopt);
    static brimble::FuturePtr<rt::Value> deviceLogin(const std::string& pushToken);
    // Periodic client refresh on or off, every 15 s.
    static void setRefresh(bool enabled);

    static bool isConnected();
    // Announces a change on onConnectionStatusChange; an unchanged value announces nothing.
    static void setIsConnected(bool value);
    static const std::shared_ptr<brimble::Signal<bool>>& onConnectionStatusChange();

    static void setMeID(const std::optional<std::string>& id);
    // The signed-in user's id; null while unconfigured or when nobody is signed in.
    static std::optional<std::string> meID();

    // A model the store does not know: `type` built with data.id (when truthy), then every member
    // of data copied by name; a member the class cannot take is skipped with a warning.
    static std::shared_ptr<BrimModel> createUnmanagedModel(const rt::ClassInfo& type, const rt::Value& data);

    // Configuration values. appId and clientType throw "call .config before using any services."
    // while unconfigured; clientVersion and environment are null then.
    static const std::string& appId();
    static const std::string& clientType();
    static std::optional<std::string> clientVersion();
    static std::optional<std::string> environment();

    // The hidden instance and its state; each throws while unconfigured, except `configured`,
    // which is then a failed future (null error).
    static Brim& instance();
    static bool chatSync();
    static brimble::FuturePtr<rt::Value> configured();
    static std::shared_ptr<Configured> initialize();
    static const std::shared_ptr<brimble::Signal<rt::Value>>& dataLoaded();
    static const ErrorHandler& genericErrorHandler();

    // The signed-in user and this game's app record in the store, or null. Throw while
    // unconfigured; authToken is then null.
    static std::shared_ptr<BrimMe> me();
    static std::shared_ptr<BrimApp> app();
    static std::optional<std::string> authToken();

    // Held by the instance: throw while unconfigured.
    static BrimANEManager& anes();
    static BrimTools& tools();
    static BrimPasswordUtil& passwordUtils();
    static BrimUtils& utils();
    static LoginService& loginService();
    static AccountService& accountService();
    static UserService& userService();
    static ShopService& shopService();
    static FacebookService& facebookService();
    static NotificationService& notifications();

    // Singletons of their own: usable at any time.
    static AppService& appService();
    static DuoService& duoService();
    static GroupService& groupService();
    static ChatService& chatService();
    static MultiplayerGameService& multiplayerGameService();
    static TrackingService& tracking();
    static ClientService& client();
    static RealTimeService& realTime();
    static Store& store();
    static BrimSignalQueue& signalQueue();
    static StorageManager& storage();

    // Back to the unconfigured library, connected, with the services and singletons it built
    // dropped.
    static void resetForTesting();

private:
    Brim(const std::string& appId, const std::string& clientType, const std::string& clientVersion,
        const std::string& environment, std::shared_ptr<BrimANEManager> aneManager);

    void loadSignedInUser(bool loadLocal);
    void loadCachedUser();

    std::shared_ptr<Configured> _configured;
    std::shared_ptr<Configured> _initialize;
    std::shared_ptr<brimble::Signal<rt::Value>> _dataLoaded;

    std::string _appId;
    std::string _clientType;
    std::string _clientVersion;
    std::string _environment;
    ErrorHandler _genericErrorHandler;
    std::shared_ptr<BrimANEManager> _aneManager;
    std::unique_ptr<BrimTools> _tools;
    std::unique_ptr<BrimPasswordUtil> _passUtil;
    std::unique_ptr<BrimUtils> _utils;
    LoginService* _loginService {nullptr};
    TrackingService* _trackingService {nullptr};
    std::unique_ptr<AccountService> _accountService;
    std::unique_ptr<UserService> _userService;
    DuoService* _duoService {nullptr};
    GroupService* _groupService {nullptr};
    std::unique_ptr<ShopService> _shopService;
    std::unique_ptr<FacebookService> _facebookService;
    std::unique_ptr<NotificationService> _notificationService;
    std::optional<std::string> _meID;
    bool _chatSync {false};
};

} // namespace brim
