/*
 * Answers requests for three device identifiers through callbacks, either from fixed settings or
 * from the native half. answersFixed() picks the path for each request; the native path keeps what
 * it learns in the object and reuses it. An advertising id asked for outside iOS arrives later as
 * a status event, so its callbacks wait in a list until _onStatus() serves them. Posted answers
 * and the status listener hold a weak reference to _alive, which expires when a reset destroys the
 * object.
 */
#include "platform/native/AirDeviceId.h"

#include "platform/native/common/CVANEUtils.h"
#include "platform/native/common/ExtensionSupport.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/StatusEvent.h"
#include "runtime/loop/Trace.h"
#include "runtime/testing/ResetList.h"

namespace brimble {

namespace {

// Emptying the slot destroys the object, so a reference from getInstance() must not be used across
// a reset.
std::unique_ptr<AirDeviceId>& instanceSlot()
{
    static std::unique_ptr<AirDeviceId> instance;
    static const rt::testing::ResetOnce resetRegistration {"brimble::AirDeviceId", &AirDeviceId::resetForTesting};
    return instance;
}

// The all-zero vendor or advertising id of a device that withholds it is no id at all.
std::optional<std::string> withoutZero(const std::optional<std::string>& id)
{
    if (id && *id == AirDeviceId::ZERO_ID)
        return std::nullopt;
    return id;
}

// Null and empty both count as not yet answered, so the next request asks again. The all-zero id
// counts as known.
bool known(const std::optional<std::string>& id)
{
    return id && !id->empty();
}

} // namespace

AirDeviceId& AirDeviceId::getInstance()
{
    auto& slot = instanceSlot();
    if (!slot)
        slot.reset(new AirDeviceId());
    return *slot;
}

AirDeviceId::AirDeviceId()
{
    _extCtx = rt::ExtensionContext::createExtensionContext(EXTENSION_ID);
    // The object stays usable without a context: answersFixed() then sends each request to the
    // fixed answers.
    if (!_extCtx) {
        rt::trace("[AirDeviceId] Error - Extension Context is null.");
        return;
    }
    // The context is shared and may outlive this object, so the listener checks the token before
    // it touches this.
    std::weak_ptr<bool> alive = _alive;
    _extCtx->addEventListener(rt::StatusEvent::STATUS, [this, alive](rt::StatusEvent& event) {
        if (alive.lock())
            _onStatus(event);
    });
}

AirDeviceId::~AirDeviceId() = default;

void AirDeviceId::resetForTesting()
{
    instanceSlot().reset();
}

bool AirDeviceId::isOnIOS()
{
    return native::manufacturerIsIOS();
}

bool AirDeviceId::isOnAndroid()
{
    return native::manufacturerIsAndroid();
}

bool AirDeviceId::isSupported()
{
    return _extCtx && _extCtx->call("isSupported").toBoolean();
}

bool AirDeviceId::answersFixed(Identifier which) const
{
    // ask() and getIDFA() use _extCtx without testing it, so this check has to come before them.
    return _settings[static_cast<std::size_t>(which)].overridden || !isOnDevice() || !_extCtx;
}

std::optional<std::string> AirDeviceId::ask(const char* function, const std::string* salt)
{
    rt::Value answer = salt ? _extCtx->call(function, *salt) : _extCtx->call(function);
    return native::CVANE_FREObjectToNSString(answer);
}

void AirDeviceId::getID(const std::string& salt, Callback callback)
{
    _lastSalt = salt;
    if (answersFixed(Identifier::ID))
        return answerFixed(Identifier::ID, std::move(callback));
    ++setting(Identifier::ID).requests;
    // A kept id is returned whatever the salt: after a request with "a", one with "b" still gets
    // the id made with "a".
    if (!known(_id))
        _id = ask("getID", &salt);
    if (callback)
        callback(_id);
}

void AirDeviceId::getIDFV(Callback callback)
{
    if (answersFixed(Identifier::IDFV))
        return answerFixed(Identifier::IDFV, std::move(callback));
    ++setting(Identifier::IDFV).requests;
    if (!known(_idfv))
        _idfv = ask("getIDFV");
    // The raw value is kept and the zero id is turned to null only on the way out. A withheld id
    // is therefore known and is not asked for again.
    if (callback)
        callback(withoutZero(_idfv));
}

void AirDeviceId::getIDFA(Callback callback)
{
    if (answersFixed(Identifier::IDFA))
        return answerFixed(Identifier::IDFA, std::move(callback));
    ++setting(Identifier::IDFA).requests;
    if (known(_idfa)) {
        if (callback)
            callback(withoutZero(_idfa));
        return;
    }
    if (isOnIOS()) {
        _idfa = ask("getIDFA");
        if (callback)
            callback(withoutZero(_idfa));
        return;
    }
    // Elsewhere the answer comes as a status; one native request serves every waiting callback.
    bool first = _idfaCallbacks.empty();
    // Queued before the native call, so that a status sent during that call already finds the
    // callback.
    _idfaCallbacks.push_back(std::move(callback));
    if (first)
        _extCtx->call("getIDFA");
}

void AirDeviceId::_onStatus(rt::StatusEvent& event)
{
    if (event.code() == "LOGGING") {
        rt::trace("[AirDeviceId] " + event.level());
    } else if (event.code() == "IDFA_VALUE") {
        _idfa = event.level();
        // The list is moved out first because a callback may call getIDFA() again and change
        // _idfaCallbacks during the loop. With _idfa already set to a non-empty value, such a call
        // is answered at once.
        std::vector<Callback> waiting = std::move(_idfaCallbacks);
        _idfaCallbacks.clear();
        for (auto& callback : waiting)
            if (callback)
                callback(withoutZero(_idfa));
    }
}

void AirDeviceId::setTimingForTesting(Identifier which, Timing timing)
{
    // Either setter alone takes the identifier over; the other part keeps its present value.
    // Setting only the timing of ID still answers "simulator".
    setting(which).overridden = true;
    setting(which).timing = timing;
}

void AirDeviceId::setValueForTesting(Identifier which, std::optional<std::string> raw)
{
    setting(which).overridden = true;
    setting(which).raw = std::move(raw);
}

int AirDeviceId::requestCountForTesting(Identifier which) const
{
    return _settings[static_cast<std::size_t>(which)].requests;
}

std::optional<std::string> AirDeviceId::fixedAnswer(Identifier which) const
{
    const std::optional<std::string>& raw = _settings[static_cast<std::size_t>(which)].raw;
    // The device id is passed on even when it is all zeros; the other two become null.
    return which == Identifier::ID ? raw : withoutZero(raw);
}

void AirDeviceId::answerFixed(Identifier which, Callback callback)
{
    Setting& s = setting(which);
    // Counted before the callback is tested, so a request without a callback counts too.
    ++s.requests;
    if (!callback)
        return;
    switch (s.timing) {
    case Timing::AtOnce:
        callback(fixedAnswer(which));
        return;
    case Timing::Later: {
        std::weak_ptr<bool> alive = _alive;
        // The answer is worked out when the task runs, so a value set after the request but before
        // that turn is the one delivered.
        rt::postTask([this, alive, which, callback = std::move(callback)] {
            // A reset in between means the request belongs to an earlier test.
            if (alive.lock())
                callback(fixedAnswer(which));
        });
        return;
    }
    case Timing::Never:
        _held.push_back({which, std::move(callback)});
        return;
    }
}

int AirDeviceId::releaseHeldForTesting()
{
    // Moved out first, so a callback that asks again under Timing::Never is held for the next
    // release and does not alter the list being walked.
    std::vector<Held> held = std::move(_held);
    _held.clear();
    for (Held& h : held)
        h.callback(fixedAnswer(h.which));
    return static_cast<int>(held.size());
}

} // namespace brimble
