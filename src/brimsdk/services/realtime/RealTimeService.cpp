/*
 * Turns channel data from the platform into a running subscription and hands incoming messages to
 * registered handlers. Data enters through init(), called with a reply by getRealTimeToken() or
 * with the kept copy by setEnabled(). init() merges it into the key and names held, then brings
 * the channel client into line. Messages come back through the client's callback to _onMessage(),
 * which filters by channel, and on to _processRealTimeData(), which runs deleters, then
 * processors, then releases the queued signals. Handlers have to be registered before a message
 * arrives, since kinds without one are passed over.
 */
#include "brimsdk/services/realtime/RealTimeService.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/server/BrimSDKRequest.h"
#include "brimsdk/server/LogMask.h"
#include "brimsdk/services/ClientService.h"
#include "brimsdk/services/LoginService.h"
#include "brimsdk/services/ServiceSingleton.h"
#include "brimsdk/services/realtime/ChannelClient.h"
#include "brimsdk/utils/BrimLogger.h"
#include "runtime/json/JSON.h"
#include "runtime/testing/ResetList.h"

#include <algorithm>
#include <exception>

namespace brim {

namespace {

constexpr const char* PLACEHOLDER = "_";

rt::Value namesArray(const std::vector<std::string>& names)
{
    rt::Value out = rt::Value::newArray();
    for (const auto& name : names)
        out.asArray()->items.emplace_back(name);
    return out;
}

bool holds(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

RealTimeService& RealTimeService::instance()
{
    // A function-local static, so the reset hook is registered once, on the first call.
    static const rt::testing::ResetOnce resetRegistration {"brim::RealTimeService", &RealTimeService::resetForTesting};
    return ServiceSingleton<RealTimeService>::instance();
}

RealTimeService::RealTimeService()
{
    // Comes first, so that a second construction throws before it has added a logout listener.
    ServiceSingleton<RealTimeService>::claim("RealTimeService should only be accessed by the sdk");
    // `_self` is owned by the service alone and dies with it, so a listener that outlives the
    // service fails to lock and does nothing.
    std::weak_ptr<RealTimeService*> alive = _self;
    LoginService::instance().loggedOut->add([alive] {
        if (auto self = alive.lock())
            (*self)->onLoggedOut();
    });
}

RealTimeService::~RealTimeService() = default;

void RealTimeService::onLoggedOut()
{
    _disable();
    // Without the kept data, the next setEnabled(true) asks the platform again and does not reuse
    // what the last user was given.
    _rawData = rt::Value::null();
}

void RealTimeService::registerProcessor(const std::string& key, Processor processMethod)
{
    _subscribedProcessors[key] = std::move(processMethod);
}

void RealTimeService::registerDeleter(const std::string& key, Deleter processMethod)
{
    _subscribedDeleters[key] = std::move(processMethod);
}

void RealTimeService::setEnabled(bool value)
{
    // Set before unsubscribing: messages that still come in afterwards are dropped by
    // _processRealTimeData().
    _enabled = value;
    if (!value) {
        _disable();
        return;
    }
    if (!_rawData.isNull())
        init(_rawData);
    else
        getRealTimeToken();
}

void RealTimeService::_disable()
{
    if (_channelClient)
        _channelClient->unsubscribe(rt::Value::object({{"channels", namesArray(_channelNames)}}));
    // Key, names and client are kept. Clearing this flag is what lets init() subscribe again with
    // unchanged data, which it would otherwise skip.
    _initialized = false;
}

// A field that is absent or unusable leaves the value held as it is, so the platform can send a
// new key or new names alone.
void RealTimeService::init(const rt::Value& channel)
{
    if (!channel.isObject()) {
        BrimLogger::warn("RealTimeService", "channel data skipped: not an object");
        return;
    }
    bool changed = false;
    const bool hasKey = channel.hasOwn("subscribeKey");
    const bool hasNames = channel.hasOwn("channelNames");
    if (hasKey) {
        rt::Value key = channel.get("subscribeKey");
        if (key.isNullish()) {
            // Nothing to take over: the key held stays.
        } else if (!_subscribeKey || *_subscribeKey != key.toString()) {
            _subscribeKey = key.toString();
            changed = true;
        }
    }
    std::vector<std::string> removed;
    if (hasNames) {
        rt::Value names = channel.get("channelNames");
        if (!names.isArray()) {
            BrimLogger::warn("RealTimeService", "\"channelNames\" skipped: not a list");
        } else {
            std::vector<std::string> wanted;
            for (const auto& name : names.asArray()->items)
                wanted.push_back(name.toString());
            // With a and b held and b and c wanted, a goes into `removed` and the list becomes b,
            // c. Erasing waits for a second loop because it would invalidate this one's iterators.
            // A name wanted twice is added once, as each check sees the names already added.
            for (const auto& name : _channelNames) {
                if (!holds(wanted, name))
                    removed.push_back(name);
            }
            for (const auto& name : removed) {
                _channelNames.erase(std::find(_channelNames.begin(), _channelNames.end(), name));
                changed = true;
            }
            for (const auto& name : wanted) {
                if (!holds(_channelNames, name)) {
                    _channelNames.push_back(name);
                    changed = true;
                }
            }
        }
    }
    // An object with neither field ends the subscription; the kept data stays for a later
    // setEnabled(true).
    if (!hasKey && !hasNames) {
        _disable();
        return;
    }
    // Channels the platform no longer names carry nothing for this user any more: the client
    // stops asking for them too.
    if (_channelClient && !removed.empty())
        _channelClient->unsubscribe(rt::Value::object({{"channels", namesArray(removed)}}));
    // Subscribing again would replace the client's open request, so unchanged data stops here
    // while the service is running.
    if (!changed && _initialized)
        return;
    // Stored even while disabled, so that setEnabled(true) has the latest data to apply.
    _rawData = channel;
    if (!_enabled)
        return;
    // Without a key of the platform's account the client would fall back to the service's public
    // key, where nothing for this user is published.
    if (!_subscribeKey || _subscribeKey->empty()) {
        BrimLogger::warn("RealTimeService", "no subscribe key yet: nothing subscribed");
        _initialized = false;
        return;
    }
    if (!_channelClient) {
        // The callback holds no owning reference: the service owns the client, and a strong one
        // back would keep both alive.
        std::weak_ptr<RealTimeService*> alive = _self;
        ChannelClient::Callbacks callbacks;
        callbacks.message = [alive](const rt::Value& message, const std::string& name, const std::string& timetoken,
                                double age, const std::string& origin) {
            if (auto self = alive.lock())
                (*self)->_onMessage(message, name, timetoken, age, origin);
        };
        _channelClient = ChannelClient::create(rt::Value::object({{"subscribe_key", rt::Value(*_subscribeKey)},
                                                   {"drift_check", 60000}, {"ssl", true}, {"cipher_key", ""}}),
            std::move(callbacks));
    } else if (_channelClient->subscribe_key() != *_subscribeKey) {
        // A new account key: what was asked under the old one says nothing of the new channels.
        _channelClient->changeSubscribeKey(*_subscribeKey);
    }
    _channelClient->subscribe(rt::Value::object({{"channels", namesArray(_channelNames)}}));
    _initialized = true;
}

brimble::FuturePtr<rt::Value> RealTimeService::getRealTimeToken()
{
    brimble::FuturePtr<rt::Value> request = BrimSDKRequest::call("/realtime/subscribe", rt::Value::null(), "POST", 0);
    std::weak_ptr<RealTimeService*> alive = _self;
    // Mapping the request makes the returned future complete after init() has run. The service may
    // be gone by then; the update time and refresh rate are still taken over, and just the channel
    // data is dropped.
    return request->map([alive](const rt::Value& reply) -> rt::Value {
        if (!reply.isReferenceType())
            return rt::Value::null();
        if (reply.hasOwn("updateTime"))
            Brim::client().setUpdateTime(reply.get("updateTime").toString());
        if (reply.hasOwn("refreshRate"))
            Brim::client().setClientRefreshRate(reply.get("refreshRate").toUint32());
        if (reply.hasOwn("channel")) {
            if (auto self = alive.lock())
                (*self)->init(reply.get("channel"));
        }
        return rt::Value::null();
    });
}

void RealTimeService::_onMessage(
    const rt::Value& message, const std::string& channel, const std::string&, double, const std::string&)
{
    // Only the channels the platform names now speak for this user; the placeholder never does.
    if (channel == PLACEHOLDER || !holds(_channelNames, channel))
        return;
    _processRealTimeData(message);
}

void RealTimeService::_processRealTimeData(const rt::Value& data)
{
    if (!_enabled)
        return;
    if (!data.isObject()) {
        BrimLogger::warn("RealTimeService", "message skipped: not an object");
        return;
    }
    BrimLogger::info("RealTime Data", LogMask::mask(rt::JSON::stringify(data)));
    manageField(data, "delete", _subscribedDeleters);
    for (const auto& key : data.asObject()->keys()) {
        auto handler = _subscribedProcessors.find(key);
        if (handler == _subscribedProcessors.end())
            continue;
        // One kind that fails spares the others and the signals of what was applied.
        try {
            // Only kinds with a processor get here. "delete" is among the keys too and is passed
            // over unless a processor has that name.
            handler->second(data.get(key), true);
        } catch (const std::exception& e) {
            BrimLogger::warn("RealTimeService", "\"" + key + "\" not applied", e);
        }
    }
    Brim::signalQueue().releaseSignalDispatchQueue();
}

void RealTimeService::manageField(
    const rt::Value& data, const std::string& field, const std::map<std::string, Deleter>& handlerDict)
{
    if (!data.hasOwn(field))
        return;
    rt::Value group = data.get(field);
    if (!group.isObject()) {
        if (!group.isNullish())
            BrimLogger::warn("RealTimeService", "\"" + field + "\" skipped: not an object");
        return;
    }
    // For {"delete": {"group": ["7", "9"]}} the deleter registered as "group" is called with "7"
    // and then "9". A kind whose list is null is skipped without a warning.
    for (const auto& key : group.asObject()->keys()) {
        auto handler = handlerDict.find(key);
        if (handler == handlerDict.end())
            continue;
        rt::Value ids = group.get(key);
        if (ids.isNull())
            continue;
        if (!ids.isArray()) {
            BrimLogger::warn("RealTimeService", "\"" + field + "\" of \"" + key + "\" skipped: not a list");
            continue;
        }
        for (const auto& id : ids.asArray()->items) {
            // The try is inside the loop, so an id that fails does not keep the ids after it from
            // being deleted.
            try {
                handler->second(id.toString());
            } catch (const std::exception& e) {
                BrimLogger::warn("RealTimeService", "\"" + field + "\" of \"" + key + "\" not applied", e);
            }
        }
    }
}

void RealTimeService::resetForTesting()
{
    ServiceSingleton<RealTimeService>::reset();
}

} // namespace brim
