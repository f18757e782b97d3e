/*
 * Runs the library's facade: one process-wide ClassState holds the single configured Brim, and
 * static methods reach its services through it. config builds the services in dependency order,
 * then looks for the signed-in user in the model database or the cached user file and completes
 * the configured future with that user or null. The request classes see the facade through
 * callbacks installed into BrimServerContext, and connection changes come back the same way.
 * Accessors that need the instance throw before config, while a few answer with null or a failed
 * future.
 */
#include "brimsdk/core/Brim.h"

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/BrimSdkContext.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimModel.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/datastore/ModelDatabaseService.h"
#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/server/BrimServerContext.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "brimsdk/server/BrimServerRequestSender.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/AppService.h"
#include "brimsdk/services/ClientService.h"
#include "brimsdk/services/FacebookService.h"
#include "brimsdk/services/LoginService.h"
#include "brimsdk/services/NotificationService.h"
#include "brimsdk/services/ShopService.h"
#include "brimsdk/services/TrackingService.h"
#include "brimsdk/services/UserService.h"
#include "brimsdk/services/chat/ChatService.h"
#include "brimsdk/services/connection/duo/DuoService.h"
#include "brimsdk/services/connection/group/GroupService.h"
#include "brimsdk/services/multiplayergame/MultiplayerGameService.h"
#include "brimsdk/services/realtime/RealTimeService.h"
#include "brimsdk/utils/BrimLogger.h"
#include "brimsdk/utils/BrimPasswordUtil.h"
#include "brimsdk/utils/BrimTools.h"
#include "brimsdk/utils/BrimUtils.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

namespace brim {

namespace {

constexpr const char* CALL_CONFIG = "call .config before using any services.";

// The table the chat service reads itself, later than the rest of the database.
constexpr const char* MESSAGE_TABLE = "table_Message";

// Declared ahead because the ClassState constructor calls it, while its own callbacks need
// state().
void installServerFacade();

struct ClassState {
    // The callbacks call state() only when they run. None may run during this constructor, since
    // re-entering the initialisation of a static is undefined behaviour.
    ClassState() { installServerFacade(); }

    std::unique_ptr<Brim> instance;
    // Lives outside the instance, so listeners can subscribe before config.
    std::shared_ptr<brimble::Signal<bool>> onConnectionStatusChange {std::make_shared<brimble::Signal<bool>>()};
    // Callbacks of a configuration's asynchronous loads check it is still the current one,
    // since tests drop the instance while the database may still answer.
    std::shared_ptr<int> generation {std::make_shared<int>(0)};
};

ClassState& state()
{
    static ClassState s;
    return s;
}

// On the reset list from the start, before the server context that its facade is installed into:
// the list resets newest first, so the context is cleared before this puts the facade back.
const rt::testing::ResetOnce resetRegistration {"brim::Brim", &Brim::resetForTesting};

// The request classes read the facade through their context, which also keeps the connection
// flag; its changes come back here to be announced.
void installServerFacade()
{
    BrimServerContext::Facade facade;
    facade.configured = [] { return Brim::configured(); };
    facade.app = [] {
        // Brim::app() throws without an instance, so that case is tested first and becomes a null
        // value.
        auto app = state().instance ? Brim::app() : nullptr;
        return app ? rt::Value(app) : rt::Value::null();
    };
    // The request classes receive plain text, so a missing token or version reaches them as an
    // empty string.
    facade.authToken = [] { return Brim::authToken().value_or(std::string()); };
    facade.clientVersion = [] { return Brim::clientVersion().value_or(std::string()); };
    facade.genericErrorHandler
        = [] { return state().instance ? Brim::genericErrorHandler() : BrimServerContext::ErrorHandler(); };
    facade.onConnectionStatusChange = [](bool value) { state().onConnectionStatusChange->dispatch(value); };
    BrimServerContext::setFacade(std::move(facade));
    // The store's custom models travel as platform requests to this game's own app host.
    Store::instance().setRequestSender(std::make_shared<BrimServerRequestSender>());
}

// The common gate of the accessors that need config: it turns a missing instance into an rt::Error
// instead of a null dereference.
Brim& configuredInstance()
{
    if (!state().instance)
        throw rt::Error(CALL_CONFIG);
    return *state().instance;
}

// The original's truthiness of an id member.
rt::Value idArgument(const rt::Value& data)
{
    // Data that cannot have members yields a null id without being asked for one.
    if (!data.isReferenceType())
        return rt::Value::null();
    rt::Value id = data.get("id");
    return id.toBoolean() ? id : rt::Value::null();
}

} // namespace

Brim::Brim(const std::string& appId, const std::string& clientType, const std::string& clientVersion,
    const std::string& environment, std::shared_ptr<BrimANEManager> aneManager)
    : _configured(Configured::create())
    , _initialize(Configured::create())
    , _dataLoaded(std::make_shared<brimble::Signal<rt::Value>>())
    , _appId(appId)
    , _clientType(clientType)
    , _clientVersion(clientVersion)
    , _environment(environment)
    , _aneManager(std::move(aneManager))
{
}

// Defaulted here, where the service headers are included, because deleting through the unique_ptr
// members needs complete types.
Brim::~Brim() = default;

brimble::FuturePtr<rt::Value> Brim::config(const std::string& appId, const std::string& clientType,
    const std::string& clientVersion, const std::string& environment, std::shared_ptr<BrimANEManager> aneManager,
    ErrorHandler genericErrorHandler, bool chatSync, bool loadLocal)
{
    ClassState& s = state();
    // A second config throws for as long as the instance exists. reset() keeps the instance, so it
    // does not allow a new config; resetForTesting does.
    if (s.instance)
        throw rt::Error("Brim should be accessed only in a static way.");
    // The instance is in place before any service is built, so that services may reach the
    // facade while they are being built.
    s.instance.reset(new Brim(appId, clientType, clientVersion, environment, std::move(aneManager)));
    Brim& self = *s.instance;

    // ClassState installs the facade only once, so this call puts it back if the server context
    // was reset since.
    installServerFacade();
    // The context gets a raw pointer; the instance's shared pointer keeps the manager alive. Both
    // settings precede the services, so helpers used during construction already find them.
    BrimSdkContext::setANEManager(self._aneManager.get());
    BrimSdkContext::setEnvironment(self._environment);

    self._tools = std::make_unique<BrimTools>();
    self._passUtil = std::make_unique<BrimPasswordUtil>();
    self._utils = std::make_unique<BrimUtils>();
    // Services obtained through instance() are singletons held by plain pointer; those made with
    // make_unique are destroyed with this instance.
    self._loginService = &LoginService::instance();
    // Must precede AccountService, whose construction dereferences _trackingService.
    self._trackingService
        = &TrackingService::instance().sdkConfig(appId, self._configured, *self._loginService, Store::instance());
    self._accountService = std::make_unique<AccountService>(*self._trackingService);
    self._userService = std::make_unique<UserService>();
    self._duoService = &DuoService::instance();
    self._groupService = &GroupService::instance();
    self._shopService = std::make_unique<ShopService>();
    // A configuration without a manager is allowed, and the service is then built with a null SDK
    // pointer.
    self._facebookService
        = std::make_unique<FacebookService>(self._aneManager ? self._aneManager->facebook() : nullptr);
    self._notificationService = std::make_unique<NotificationService>();

    // Set before the user is loaded, since a future that is already complete may run its callbacks
    // at once.
    self._genericErrorHandler = std::move(genericErrorHandler);
    self._chatSync = chatSync;

    self.loadSignedInUser(loadLocal);

    // Model signals queued while the user was loaded go out once the facade is ready.
    self._configured->onSuccess([] { BrimSignalQueue::instance().releaseSignalDispatchQueue(); });
    return self._configured;
}

void Brim::loadSignedInUser(bool loadLocal)
{
    // Without local loading the model database is not read, and the cached user file alone decides
    // who is signed in.
    if (!loadLocal) {
        loadCachedUser();
        return;
    }
    // Only the lifetime of the pointer counts, not the number in it: resetForTesting replaces the
    // shared pointer, which makes this weak one expire.
    std::weak_ptr<int> generation = state().generation;
    // The message table is named here to leave it out of this load.
    ModelDatabaseService::loadModelsFromDatabase({MESSAGE_TABLE})
        ->onResult([generation](const brimble::Either<brimble::Failure, rt::Value>& result) {
            if (generation.expired() || !state().instance)
                return;
            Brim& self = *state().instance;
            if (result.isRight()) {
                // Only the first BrimMe counts. An empty list or a failed cast leaves me null and
                // falls through to the cached user.
                Store::ModelList users = Store::instance().getModelsOfType(BrimMe::staticClassInfo());
                if (auto me = users.empty() ? nullptr : std::dynamic_pointer_cast<BrimMe>(users.front())) {
                    // The id is set before the futures complete, so a callback that asks for
                    // Brim::me() can already look the user up.
                    self._meID = me->id();
                    self._configured->complete(rt::Value(me));
                    // A user found in the database completes initialize as well, without waiting
                    // for clientInit. The cached-user path leaves it pending.
                    self._initialize->complete(rt::Value::null());
                    return;
                }
            }
            // A sound database the disk has no room for is kept for a later start; the cached
            // user file decides meanwhile.
            if (result.isLeft() && LocalDatabase::isDiskFull(result.left().value())) {
                // Clears only the models in memory; unlike the path below, this one leaves the
                // database itself alone.
                Store::instance().purgeStore();
                self.loadCachedUser();
                return;
            }
            // An unreadable database and one without the user are alike: start from an empty one
            // and let the cached user file decide.
            Store::instance().purgeStore();
            // The cached user is read only once the purge has answered, so the restore does not
            // run alongside it. The generation is checked again because a reset may come in
            // between.
            LocalDatabase::purgeDatabase()->onResult([generation] {
                if (!generation.expired() && state().instance)
                    state().instance->loadCachedUser();
            });
        });
}

void Brim::loadCachedUser()
{
    brimble::FuturePtr<AccountService::MePtr> restored;
    try {
        // restoreMe can fail in two ways: by throwing, caught below, or through its future,
        // handled in the callback. Both end with nobody signed in.
        restored = _accountService->restoreMe();
    } catch (const std::exception& e) {
        // Nobody is signed in then; configuration must still complete.
        BrimLogger::error("could not read the cached user", e.what());
        // An already completed null lets the code below treat this case like any other answer.
        restored = brimble::Future<AccountService::MePtr>::completed(nullptr);
    }
    std::weak_ptr<int> generation = state().generation;
    restored->onResult([generation](const brimble::Either<brimble::Failure, AccountService::MePtr>& result) {
        if (generation.expired() || !state().instance)
            return;
        Brim& self = *state().instance;
        std::shared_ptr<BrimMe> me = result.isRight() ? result.right() : nullptr;
        if (me)
            self._meID = me->id();
        // Completes with null rather than failing when there is no user, so success of configured
        // means ready, not signed in.
        self._configured->complete(me ? rt::Value(me) : rt::Value::null());
    });
}

// Clears the user's data but keeps the instance, its services and the configured future.
void Brim::reset()
{
    Brim& self = configuredInstance();
    Store::instance().purgeStore();
    // The returned future is not awaited, so reset may return before the purge has finished.
    LocalDatabase::purgeDatabase();
    self._accountService->purgeMeData();
    // A completed future cannot serve a second wait, so the next clientInit gets a new one.
    // Callers who kept the earlier pointer must fetch initialize() again.
    self._initialize = Configured::create();
}

// Returns the client service's own future. Only its success completes initialize; after a failure
// initialize stays pending, and a later successful call can still complete it.
brimble::FuturePtr<rt::Value> Brim::clientInit(const rt::Value& fields, const std::optional<std::string>& pushToken)
{
    auto future = ClientService::instance().clientInit(fields, pushToken);
    std::weak_ptr<int> generation = state().generation;
    future->onSuccess([generation] {
        // The initialize future of the moment: after a reset, the new one.
        if (!generation.expired() && state().instance)
            state().instance->_initialize->complete(rt::Value::null());
    });
    return future;
}

brimble::FuturePtr<rt::Value> Brim::init(const rt::Value&, const std::optional<std::string>&)
{
    return brimble::Future<rt::Value>::failed();
}

// Needs config first, because notifications() throws without an instance.
brimble::FuturePtr<rt::Value> Brim::deviceLogin(const std::string& pushToken)
{
    return notifications().setPushToken(pushToken);
}

void Brim::setRefresh(bool enabled)
{
    ClientService::instance().setClientRefresh(enabled, 15000);
}

bool Brim::isConnected()
{
    // Called for its side effect: the first call builds ClassState and so installs the facade.
    state();
    return BrimServerContext::isConnected();
}

void Brim::setIsConnected(bool value)
{
    // Without this, a change made before any other use of the facade would have no installed
    // callback to announce it.
    state();
    BrimServerContext::setIsConnected(value);
}

const std::shared_ptr<brimble::Signal<bool>>& Brim::onConnectionStatusChange()
{
    return state().onConnectionStatusChange;
}

void Brim::setMeID(const std::optional<std::string>& id)
{
    configuredInstance()._meID = id;
}

// Answers null before config, whereas setMeID throws.
std::optional<std::string> Brim::meID()
{
    const ClassState& s = state();
    return s.instance ? s.instance->_meID : std::nullopt;
}

// Builds a model by reflection: the id goes to the constructor, then each entry of data, id
// included, is set by name. For {id: "7", foo: 1} the model is created with "7"; if setting foo
// throws, a warning is logged and the model is still returned. This method itself does not add the
// model to the Store.
std::shared_ptr<BrimModel> Brim::createUnmanagedModel(const rt::ClassInfo& type, const rt::Value& data)
{
    auto model = std::dynamic_pointer_cast<BrimModel>(type.create({idArgument(data)}));
    if (!model)
        throw rt::ArgumentError(type.qualifiedName + " is not a model class");
    // Narrower than the test in idArgument: reference data that is not a plain object can supply
    // an id, but none of its properties are copied.
    if (!data.isObject())
        return model;
    for (const auto& [name, value] : data.asObject()->entries()) {
        // The try sits inside the loop, so one unknown or read-only property does not stop the
        // rest from being set.
        try {
            type.set(*model, name, value);
        } catch (const rt::Error&) {
            BrimLogger::warn("property " + name.str() + " is not accessible or does not exist");
        }
    }
    return model;
}

const std::string& Brim::appId()
{
    return configuredInstance()._appId;
}

const std::string& Brim::clientType()
{
    return configuredInstance()._clientType;
}

std::optional<std::string> Brim::clientVersion()
{
    if (!state().instance)
        return std::nullopt;
    return state().instance->_clientVersion;
}

std::optional<std::string> Brim::environment()
{
    if (!state().instance)
        return std::nullopt;
    return state().instance->_environment;
}

Brim& Brim::instance()
{
    return configuredInstance();
}

bool Brim::chatSync()
{
    return configuredInstance()._chatSync;
}

// Answers with a failed future instead of throwing, so the request classes can ask at any time
// through the facade.
brimble::FuturePtr<rt::Value> Brim::configured()
{
    if (!state().instance)
        return brimble::Future<rt::Value>::failed();
    return state().instance->_configured;
}

std::shared_ptr<Brim::Configured> Brim::initialize()
{
    return configuredInstance()._initialize;
}

const std::shared_ptr<brimble::Signal<rt::Value>>& Brim::dataLoaded()
{
    return configuredInstance()._dataLoaded;
}

const Brim::ErrorHandler& Brim::genericErrorHandler()
{
    return configuredInstance()._genericErrorHandler;
}

// Only the id is kept here and the model is looked up on each call, so the result follows the
// Store and callers must expect null.
std::shared_ptr<BrimMe> Brim::me()
{
    Brim& self = configuredInstance();
    if (!self._meID)
        return nullptr;
    return Store::instance().getModel<BrimMe>(*self._meID);
}

// The app's model is stored under the same id that was given to config.
std::shared_ptr<BrimApp> Brim::app()
{
    return Store::instance().getModel<BrimApp>(configuredInstance()._appId);
}

// Null at each missing step: no instance, no user or no account. The instance is tested first
// because me() would throw.
std::optional<std::string> Brim::authToken()
{
    if (!state().instance)
        return std::nullopt;
    auto user = me();
    if (!user || !user->account())
        return std::nullopt;
    return user->account()->authToken();
}

BrimANEManager& Brim::anes()
{
    Brim& self = configuredInstance();
    // config accepts a null manager, so a configured library can still throw here, with the same
    // text as an unconfigured one.
    if (!self._aneManager)
        throw rt::Error(CALL_CONFIG);
    return *self._aneManager;
}

BrimTools& Brim::tools()
{
    return *configuredInstance()._tools;
}

BrimPasswordUtil& Brim::passwordUtils()
{
    return *configuredInstance()._passUtil;
}

BrimUtils& Brim::utils()
{
    return *configuredInstance()._utils;
}

LoginService& Brim::loginService()
{
    return *configuredInstance()._loginService;
}

AccountService& Brim::accountService()
{
    return *configuredInstance()._accountService;
}

UserService& Brim::userService()
{
    return *configuredInstance()._userService;
}

ShopService& Brim::shopService()
{
    return *configuredInstance()._shopService;
}

FacebookService& Brim::facebookService()
{
    return *configuredInstance()._facebookService;
}

NotificationService& Brim::notifications()
{
    return *configuredInstance()._notificationService;
}

// Goes straight to the singleton, as do the accessors below, so it does not throw for a missing
// configuration as accountService() does.
AppService& Brim::appService()
{
    return AppService::instance();
}

DuoService& Brim::duoService()
{
    return DuoService::instance();
}

GroupService& Brim::groupService()
{
    return GroupService::instance();
}

ChatService& Brim::chatService()
{
    return ChatService::instance();
}

MultiplayerGameService& Brim::multiplayerGameService()
{
    return MultiplayerGameService::instance();
}

TrackingService& Brim::tracking()
{
    return TrackingService::instance();
}

ClientService& Brim::client()
{
    return ClientService::instance();
}

RealTimeService& Brim::realTime()
{
    return RealTimeService::instance();
}

Store& Brim::store()
{
    return Store::instance();
}

BrimSignalQueue& Brim::signalQueue()
{
    return BrimSignalQueue::instance();
}

StorageManager& Brim::storage()
{
    return StorageManager::instance();
}

// Returns the process to its unconfigured state. Pending requests go first, then the instance,
// then the contexts and the singleton services.
void Brim::resetForTesting()
{
    BrimServerRequest::dropPendingForTesting();
    ClassState& s = state();
    s.instance.reset();
    // The signal object itself is kept, so pointers to it stay valid, but earlier listeners hear
    // nothing more.
    s.onConnectionStatusChange->removeAll();
    // Releasing the old counter expires the weak pointers in pending callbacks, which then return
    // without touching a newer instance.
    s.generation = std::make_shared<int>(0);
    BrimServerContext::resetForTesting();
    // Must follow the context reset, which clears the facade; the ClassState constructor will not
    // run again to restore it.
    installServerFacade();
    // Drops the raw manager pointer set by config, since the instance that shared ownership of the
    // manager is gone.
    BrimSdkContext::resetForTesting();
    AppService::resetForTesting();
    ChatService::resetForTesting();
    ClientService::resetForTesting();
    DuoService::resetForTesting();
    GroupService::resetForTesting();
    LoginService::resetForTesting();
    MultiplayerGameService::resetForTesting();
    RealTimeService::resetForTesting();
    TrackingService::resetForTesting();
}

} // namespace brim
