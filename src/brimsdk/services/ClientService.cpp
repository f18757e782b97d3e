#include "brimsdk/services/ClientService.h"

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/BrimSdkContext.h"
#include "brimsdk/anes/IAirCapabilities.h"
#include "brimsdk/anes/IFacebook.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimReminder.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/server/BrimSDKRequest.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/AppService.h"
#include "brimsdk/services/LoginService.h"
#include "brimsdk/services/ServiceSingleton.h"
#include "brimsdk/services/UserService.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "brimsdk/services/connection/duo/DuoService.h"
#include "brimsdk/services/connection/group/BrimGroup.h"
#include "brimsdk/services/connection/group/GroupService.h"
#include "brimsdk/services/realtime/RealTimeService.h"
#include "brimsdk/utils/BrimLogger.h"
#include "brimsdk/utils/BrimTools.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/testing/ResetList.h"

#include <ctime>

namespace brim {

namespace {

// The device services the game installed; an empty registry when it installed none.
BrimANEManager& anes()
{
    static BrimANEManager none;
    BrimANEManager* installed = BrimSdkContext::anesOrNull();
    return installed ? *installed : none;
}

constexpr double DEFAULT_REFRESH_DELAY = 15000;

// Minutes, UTC minus local time: a device an hour ahead of UTC gives -60.
double localTimezoneOffset()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return -static_cast<double>(local.tm_gmtoff) / 60.0;
}

// A member of the reply that must be an object keyed by id: present in that form, or skipped
// with a warning (and then neither processed nor swept).
bool objectMember(const rt::Value& data, const char* name)
{
    if (!data.hasOwn(name))
        return false;
    if (data.get(name).isObject())
        return true;
    BrimLogger::warn("ClientService", std::string("skipped \"") + name + "\" of the client data: not an object");
    return false;
}

} // namespace

ClientService& ClientService::instance()
{
    static const rt::testing::ResetOnce resetRegistration {"brim::ClientService", &ClientService::resetForTesting};
    return ServiceSingleton<ClientService>::instance();
}

ClientService::ClientService()
    : _refreshTimer(rt::Timer::create(DEFAULT_REFRESH_DELAY, 0))
    , _timezoneOffset(localTimezoneOffset())
{
    ServiceSingleton<ClientService>::claim("ClientService should only be accessed by the sdk.");
    std::weak_ptr<bool> alive = _alive;
    _refreshTimer->addEventListener(rt::TimerEvent::TIMER, [this, alive] {
        if (!alive.expired())
            refresh(true);
    });
    LoginService::instance().loggedOut->add([this, alive] {
        if (!alive.expired())
            resetTimer();
    });
}

ClientService::~ClientService()
{
    _refreshTimer->stop();
}

void ClientService::resetTimer()
{
    _refreshTimer->reset();
}

std::uint32_t ClientService::refreshDelay() const
{
    return static_cast<std::uint32_t>(_refreshTimer->delay());
}

bool ClientService::refreshTimerRunning() const
{
    return _refreshTimer->running();
}

brimble::FuturePtr<rt::Value> ClientService::clientInit(
    const rt::Value& fields, const std::optional<std::string>& pushToken)
{
    if (_refreshTimer->running())
        resetTimer();
    rt::Value list = fields.isArray() ? fields : rt::Value::newArray();
    list.asArray()->items.push_back(rt::Value("app"));

    auto facebook = anes().facebook();
    auto fbToken = facebook ? facebook->getAccessToken() : std::nullopt;
    rt::Value params = rt::Value::object({{"deviceToken", pushToken ? rt::Value(*pushToken) : rt::Value::null()},
        {"fbToken", fbToken ? rt::Value(*fbToken) : rt::Value::null()}, {"appBuildKind", rt::Value(Brim::clientType())},
        {"fields", list}, {"timezoneOffset", rt::Value(_timezoneOffset)}});
    Brim::tools().applyDeviceIDs(params);
    params.set("deviceType", rt::Value(Brim::tools().deviceType()));
    auto capabilities = anes().airCapabilities();
    params.set("deviceOSVersion", rt::Value(capabilities ? capabilities->getOSVersion() : std::string()));

    std::weak_ptr<bool> alive = _alive;
    return BrimSDKRequest::call("/client/init", params, "POST", 0)->map([this, alive](const rt::Value& reply) {
        return alive.expired() ? rt::Value::null() : _onSuccess(reply, true);
    });
}

rt::Value ClientService::_onSuccess(const rt::Value& data, bool wipeOut)
{
    if (!Brim::me()) {
        BrimLogger::error("must be logged in to process a client/init or refresh");
        return rt::Value::null();
    }
    if (!data.isObject()) {
        BrimLogger::warn("ClientService", "skipped client data that is not an object");
        return data;
    }
    // The reply is the token's: when its own user is not the signed-in one, that user is.
    Brim::accountService().adoptTokenHolder(data);
    Store& store = Store::instance();
    const bool groups = objectMember(data, "groups");
    const bool contacts = objectMember(data, "contacts");
    const bool reminders = objectMember(data, "pendingReminders");

    if (wipeOut) {
        if (groups)
            store.flagGarbage(BrimGroup::staticClassInfo());
        if (contacts)
            store.flagGarbage(BrimDuo::staticClassInfo());
        if (reminders)
            store.flagGarbage(BrimReminder::staticClassInfo());
    }

    if (objectMember(data, "users")) {
        Store::processMultipleModelsWithData(data, "users",
            [](const rt::Value& entry) -> BrimModelPtr { return Brim::userService().processUserData(entry); });
    }
    if (groups) {
        Store::processMultipleModelsWithData(data, "groups",
            [](const rt::Value& entry) -> BrimModelPtr { return Brim::groupService().processGroupData(entry); });
    }
    if (contacts) {
        Store::processMultipleModelsWithData(data, "contacts",
            [](const rt::Value& entry) -> BrimModelPtr { return Brim::duoService().processDuoData(entry); });
    }
    if (reminders) {
        Store::processMultipleModelsWithData(data, "pendingReminders",
            [](const rt::Value& entry) -> BrimModelPtr { return Brim::accountService().processReminderData(entry); });
    }

    if (wipeOut) {
        store.willTakeOut->dispatch();
        if (groups)
            store.takeOut(BrimGroup::staticClassInfo());
        if (contacts)
            store.takeOut(BrimDuo::staticClassInfo());
        if (reminders)
            store.takeOut(BrimReminder::staticClassInfo());
    }

    if (objectMember(data, "app")) {
        rt::Value available = rt::Value::newArray();
        if (data.hasOwn("availableAppIds")) {
            if (data.get("availableAppIds").isArray())
                available = data.get("availableAppIds");
            else
                BrimLogger::warn("ClientService", "skipped \"availableAppIds\" of the client data: not a list");
        }
        auto listed = [&](const std::string& key) {
            for (const auto& id : available.asArray()->items) {
                if (id.isString() && id.asString() == key)
                    return true;
            }
            return false;
        };
        for (const auto& [key, entry] : data.get("app").asObject()->entries()) {
            if (!entry.isObject()) {
                BrimLogger::warn("ClientService", "skipped the app \"" + key.str() + "\": not an object");
                continue;
            }
            if (!entry.hasOwn("id"))
                entry.set("id", rt::Value(key));
            if (listed(key.str()))
                entry.set("availableToUser", rt::Value(true));
            Brim::appService().processAppData(entry, true);
        }
    }

    auto token = Brim::authToken();
    Brim::appService().processAppData(rt::Value::object({{"appId", rt::Value(std::string(BrimApp::NATTERLY))},
                                          {"authToken", token ? rt::Value(*token) : rt::Value::null()}}),
        true);

    if (data.hasOwn("updateTime"))
        _updateTime = data.get("updateTime").toString();
    if (data.hasOwn("channel"))
        Brim::realTime().init(data.get("channel"));
    if (data.hasOwn("suggestedContactsCount"))
        Brim::duoService().setSuggestedContactsCount(data.get("suggestedContactsCount").toInt32());
    if (objectMember(data, "delete")) {
        rt::Value deletions = data.get("delete");
        auto each = [&](const char* kind, const auto& deleter) {
            if (!objectMember(deletions, kind))
                return;
            for (const auto& [id, ignored] : deletions.get(kind).asObject()->entries())
                deleter(id.str());
        };
        each("group", [](const std::string& id) { Brim::groupService().deleteGroup(id); });
        each("contact", [](const std::string& id) { Brim::duoService().deleteDuo(id); });
    }
    if (data.hasOwn("refreshRate"))
        setClientRefreshRate(data.get("refreshRate").toUint32());

    Brim::dataLoaded()->dispatch(data);
    BrimSignalQueue::instance().releaseSignalDispatchQueue();

    if (_refreshEnabled && !_refreshTimer->running())
        _refreshTimer->start();
    return data;
}

void ClientService::refresh(bool fromTimer)
{
    if (!_updateTime || _updateTime->empty()) {
        BrimLogger::error("calling '/client/refresh/' requires receiving the updateTime field from the '/client/init'");
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    BrimSDKRequest::call(
        "/client/refresh", rt::Value::object({{"latestUpdateTime", rt::Value(*_updateTime)}}), "POST", 0)
        ->onSuccess([this, alive](const rt::Value& reply) {
            if (!alive.expired())
                _onSuccess(reply, false);
        });
    if (!fromTimer)
        resetTimer();
}

void ClientService::setClientRefresh(bool enabled, std::uint32_t delay)
{
    _refreshEnabled = enabled;
    setClientRefreshRate(delay);
}

void ClientService::setClientRefreshRate(std::uint32_t delay)
{
    _refreshTimer->setDelay(delay);
    if (!_refreshEnabled)
        resetTimer();
}

void ClientService::resetForTesting()
{
    ServiceSingleton<ClientService>::reset();
}

} // namespace brim
