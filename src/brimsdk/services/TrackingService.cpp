/*
 * Queues named, time-stamped events and posts them in batches that carry a session id.
 * trackEvent() fills _events; _sendBatch() has batchParams() move the queue to _inFlight and hook
 * the outcome, so a success drops the events from the store and a failure queues them again.
 * Batches leave on a forced send, when no user is known, on the timer, at logout and, if switched
 * on, at deactivation. preInitConfig() may run ahead of sdkConfig(), which links login,
 * configuration and application events to the session.
 */
#include "brimsdk/services/TrackingService.h"

#include "async/TriggerFuture.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimTrackingEvent.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/server/BrimSDKRequest.h"
#include "brimsdk/services/BrimStandardEvents.h"
#include "brimsdk/services/LoginService.h"
#include "brimsdk/services/ServiceSingleton.h"
#include "brimsdk/utils/BrimLogger.h"
#include "brimsdk/utils/GUID.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/testing/ResetList.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace brim {

namespace {

constexpr double DEFAULT_BATCH_DELAY = 10000;

// A callback that runs `f` only while the service that registered it is still there.
template<typename F> auto whileAlive(const std::shared_ptr<bool>& alive, F f)
{
    // The callback takes and drops whatever arguments it is called with, so one wrapper fits
    // signals, events and timers. It holds the flag weakly: a strong copy would keep it from ever
    // expiring.
    return [weak = std::weak_ptr<bool>(alive), f = std::move(f)](auto&&...) {
        if (!weak.expired())
            f();
    };
}

} // namespace

TrackingService& TrackingService::instance()
{
    static const rt::testing::ResetOnce resetRegistration {"brim::TrackingService", &TrackingService::resetForTesting};
    return ServiceSingleton<TrackingService>::instance();
}

TrackingService::TrackingService()
    : sessionStarted(std::make_shared<brimble::Signal<std::string>>())
    , _batchTimer(rt::Timer::create(DEFAULT_BATCH_DELAY, 0))
{
    ServiceSingleton<TrackingService>::claim("TrackingService is a singleton");
}

TrackingService::~TrackingService()
{
    // The timer is shared, so another holder could keep it running after the service is gone.
    _batchTimer->stop();
}

std::int64_t TrackingService::_getTime()
{
    return static_cast<std::int64_t>(std::floor(rt::Loop::current().now() / 1000));
}

std::string TrackingService::_getNormalizedName(std::string_view name)
{
    std::string out(name);
    auto space = out.find(' ');
    // Later spaces stay: "level up now" becomes "level_up now".
    if (space != std::string::npos)
        out[space] = '_';
    return out;
}

void TrackingService::preInitConfig(const std::optional<std::string>& appId,
    const std::optional<std::string>& appEnvironment, const std::optional<std::string>& appVersion)
{
    // A call without an id leaves _appId unset, so the next call enters this block again and
    // reloads the install id.
    if (!_appId) {
        _appId = appId;
        StorageManager& storage = StorageManager::instance();
        _installId = storage.loadText(INSTALL_ID);
        // An empty stored text counts as missing and is replaced.
        if (!_installId || _installId->empty()) {
            _installId = GUID::create() + _appId.value_or("");
            storage.storeText(INSTALL_ID, _installId);
        }
    }
    BrimSDKRequest::preInitEnvironment = appEnvironment;
    BrimServerRequest::preInitVersion = appVersion;
}

TrackingService& TrackingService::sdkConfig(
    const std::string& appId, brimble::FuturePtr<rt::Value> configured, LoginService& loginService, Store&)
{
    // The id passed here counts only if none was kept earlier. The two nullopts clear the
    // environment and version set for requests before configuration.
    preInitConfig(appId, std::nullopt, std::nullopt);
    _standardEvents = std::make_unique<BrimStandardEvents>(*this);
    // Events tracked before this point live only in the queue; later ones are also written to the
    // store.
    _hasStore = true;

    loginService.loggingIn->add(whileAlive(_alive, [this] {
        if (!_sessionId)
            _startSession();
    }));
    std::weak_ptr<bool> alive = _alive;
    // Written out because whileAlive() would drop the user argument. A null user clears the id.
    loginService.loggedIn->add([this, alive](const std::shared_ptr<BrimMe>& me) {
        if (!alive.expired())
            _userId = me ? std::optional<std::string>(me->id()) : std::nullopt;
    });
    loginService.loggingOut->add(whileAlive(_alive, [this] {
        // The batch must be built before the session id is cleared, since batchParams() reads the
        // id at that moment.
        _sendBatch();
        _sessionId.reset();
    }));
    loginService.loggedOut->add(whileAlive(_alive, [this] { _userId.reset(); }));

    // A failed configuration still goes on, with null in place of the user, so stored events are
    // queued and the session check runs.
    configured->onResult([this, alive](const brimble::Either<brimble::Failure, rt::Value>& result) {
        if (!alive.expired())
            _onConfigured(result.isRight() ? result.getRight() : rt::Value::null());
    });

    rt::NativeApplication& application = rt::NativeApplication::instance();
    application.addEventListener(rt::Event::ACTIVATE, whileAlive(_alive, [this] { _startSession(); }));
    application.addEventListener(rt::Event::DEACTIVATE, whileAlive(_alive, [this] { _onDeactivate(); }));
    // This only adds the listener; the timer is started in setBatchTimer().
    _batchTimer->addEventListener(rt::TimerEvent::TIMER, whileAlive(_alive, [this] { _sendBatch(); }));
    return *this;
}

void TrackingService::_onConfigured(const rt::Value& me)
{
    auto user = me.as<BrimMe>();
    _userId = user ? std::optional<std::string>(user->id()) : std::nullopt;
    // Events of the store go back in the queue; one tracked since configuration began is
    // queued already and must not go out twice.
    for (const auto& model : Store::instance().getModelsOfType(BrimTrackingEvent::staticClassInfo())) {
        auto event = std::dynamic_pointer_cast<BrimTrackingEvent>(model);
        if (!event) {
            BrimLogger::warn("null event was loaded to store");
            continue;
        }
        auto held = [&](const std::vector<EventPtr>& list) {
            return std::find(list.begin(), list.end(), event) != list.end();
        };
        if (!held(_events) && !held(_inFlight))
            _events.push_back(event);
    }
    // Comes after the stored events are queued: if a session begins here with no user id, its
    // start event is sent at once and takes them along in the same batch.
    _startSession();
}

void TrackingService::_onDeactivate()
{
    if (_sendBatchOnFocusOut)
        _sendBatch();
    _focusOutTime = _getTime();
}

void TrackingService::setBatchTimer(bool enabled, std::uint32_t delay)
{
    _batchTimerEnabled = enabled;
    _batchTimer->setDelay(delay);
    _batchTimer->reset();
    if (!_batchTimer->running() && enabled)
        _batchTimer->start();
}

std::uint32_t TrackingService::batchTimerDelay() const
{
    return static_cast<std::uint32_t>(_batchTimer->delay());
}

void TrackingService::setSendBatchOnFocusOut(bool enabled)
{
    _sendBatchOnFocusOut = enabled;
}

void TrackingService::_startSession()
{
    const std::int64_t now = _getTime();
    const std::int64_t away = now - _focusOutTime;
    // Left at 1000, a return at 1009 keeps the session and one at 1010 begins a new one. The
    // negative test covers a clock set back by ten seconds or more.
    if (!_sessionId || away >= SESSION_TIME_OUT || away <= -SESSION_TIME_OUT) {
        // Must be set before trackEvent(), which would otherwise find no session and call back
        // into this method.
        _sessionId = _installId.value_or("") + std::to_string(now);
        trackEvent(
            std::string(EVENT_SESSION_START), rt::Value::object({{"installId", rt::Value(_installId.value_or(""))}}));
        sessionStarted->dispatch(*_sessionId);
    }
    // Marks that no deactivation is pending. With a clock at 0 or later, away is then at least 10,
    // so another call without a deactivation in between begins a new session.
    _focusOutTime = -SESSION_TIME_OUT;
}

void TrackingService::trackEvent(const std::string& name, const rt::Value& data, bool forceSend)
{
    if (name.empty()) {
        BrimLogger::error("TrackingService", "logged event must have a name!");
        return;
    }
    // Starting the session first puts its start event ahead of this one in the queue.
    if (!_sessionId)
        _startSession();
    const std::string normalized = _getNormalizedName(name);
    const std::int64_t time = _getTime();
    // The id joins name and second: "level up" at 1700000000 gives "level_up1700000000".
    auto event = std::make_shared<BrimTrackingEvent>(normalized + std::to_string(time));
    if (_hasStore)
        Store::instance().updateModel(event, false, true);
    // Data that is not an object, such as an array, is left out and a new object is used.
    rt::Value record = data.isObject() ? data : rt::Value::newObject();
    // Room for the two stamps at once rather than a reallocation on the first.
    record.asObject()->reserve(record.asObject()->size() + 2);
    record.set("eventName", rt::Value(normalized));
    record.set("eventTime", rt::Value(static_cast<double>(time)));
    // batchParams() reads this property back when it builds the batch.
    event->changeDynamicProperty("_data", record);
    if (_hasStore)
        Store::instance().updateModel(event, false, true);
    _events.push_back(event);
    if (_recordForTesting)
        _trackedForTesting.push_back({name, record, forceSend});
    // Without a user id nothing waits for the timer: each event triggers a batch at once.
    if (forceSend || !_userId)
        _sendBatch();
}

void TrackingService::_sendBatch()
{
    if (_events.empty())
        return;
    auto future = brimble::TriggerFuture<rt::Value>::create();
    // batchParams() hooks its handlers to the future before bind() ties it to the request, so they
    // are in place when the outcome arrives.
    rt::Value params = batchParams(future);
    future->bind(BrimSDKRequest::callExemptFromPurge("/tracking/event/batch", params, "POST", 0));
}

rt::Value TrackingService::batchParams(const brimble::FuturePtr<rt::Value>& request)
{
    if (_events.empty())
        return rt::Value::null();
    rt::Value eventData = rt::Value::newArray();
    for (const auto& event : _events)
        eventData.asArray()->items.push_back(event->getField("_data"));
    // The three callbacks share this list, while events tracked during the request collect in
    // _events for a later batch.
    auto sent = std::make_shared<std::vector<EventPtr>>(std::move(_events));
    _events.clear();
    _inFlight.insert(_inFlight.end(), sent->begin(), sent->end());
    std::weak_ptr<bool> alive = _alive;
    // The callbacks capture a raw this, so each must test alive before it touches a member.
    request->onResult([this, alive, sent] {
        if (alive.expired())
            return;
        // One pass over the batches still out, not a search and a shift per event: a batch of
        // thousands would otherwise cost millions of steps. Each event sent takes out one entry,
        // the first one that holds it.
        std::unordered_map<const BrimTrackingEvent*, std::size_t> left;
        left.reserve(sent->size());
        for (const auto& event : *sent)
            ++left[event.get()];
        // With _inFlight [A, B, A] and A sent once, the count for A is 1: the first A goes, the
        // count drops to 0 and the second A stays for its own batch.
        std::erase_if(_inFlight, [&left](const EventPtr& event) {
            auto it = left.find(event.get());
            if (it == left.end() || it->second == 0)
                return false;
            --it->second;
            return true;
        });
    });
    request->onSuccess([this, alive, sent] {
        if (alive.expired() || !_hasStore)
            return;
        Store& store = Store::instance();
        for (const auto& event : *sent) {
            // Two events of one name in one second share an id: the store's record may be the
            // newer one, still waiting for its own batch.
            if (event && store.getModel(BrimTrackingEvent::staticClassInfo(), event->id()) == event)
                store.removeModel(event);
        }
    });
    request->onError([this, alive, sent] {
        if (alive.expired())
            return;
        for (const auto& event : *sent) {
            if (!event) {
                BrimLogger::warn("event became null in between send and error");
                continue;
            }
            // If C was tracked meanwhile, a failed batch of A and B leaves the queue as C, A, B.
            // Nothing is resent here; they wait for the next batch.
            _events.push_back(event);
        }
    });
    return rt::Value::object({{"eventData", eventData}, {"appId", rt::Value(_appId.value_or(""))},
        {"sessionId", _sessionId ? rt::Value(*_sessionId) : rt::Value::null()},
        {"batchTime", rt::Value(static_cast<double>(_getTime()))}});
}

void TrackingService::resetForTesting()
{
    ServiceSingleton<TrackingService>::reset();
}

} // namespace brim
