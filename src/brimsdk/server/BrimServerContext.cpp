/*
 * Answers the request classes' questions by calling the facade's functions at that moment, with a
 * neutral default for one that is unset. No facade answer is cached, so a changed token or app
 * record shows in the next call. The connection flag is the one value kept here beside the facade,
 * and a change of it is passed back through the facade's callback.
 */
#include "brimsdk/server/BrimServerContext.h"

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/BrimSdkContext.h"
#include "brimsdk/anes/INetworkInfo.h"
#include "runtime/testing/ResetList.h"

namespace brim {

namespace {

struct State {
    BrimServerContext::Facade facade;
    bool isConnected {true};
};

State& state()
{
    static State s;
    static const rt::testing::ResetOnce resetRegistration {
        "brim::BrimServerContext", &BrimServerContext::resetForTesting};
    return s;
}

// A record that cannot hold members and a null or undefined member both give "", so callers need
// only test for emptiness. A numeric member 42 reads as "42".
std::string memberText(const rt::Value& record, std::string_view name)
{
    if (!record.isReferenceType())
        return {};
    rt::Value v = record.get(name);
    return v.isNullish() ? std::string() : v.toString();
}

} // namespace

void BrimServerContext::setFacade(Facade facade)
{
    state().facade = std::move(facade);
}

brimble::FuturePtr<rt::Value> BrimServerContext::configured()
{
    if (state().facade.configured) {
        // A null future counts as unset, because callPrepared uses the result without a check.
        if (auto f = state().facade.configured())
            return f;
    }
    return brimble::Future<rt::Value>::failed();
}

rt::Value BrimServerContext::app()
{
    return state().facade.app ? state().facade.app() : rt::Value::null();
}

std::string BrimServerContext::authToken()
{
    return state().facade.authToken ? state().facade.authToken() : std::string();
}

std::string BrimServerContext::clientVersion()
{
    return state().facade.clientVersion ? state().facade.clientVersion() : std::string();
}

BrimServerContext::ErrorHandler BrimServerContext::genericErrorHandler()
{
    return state().facade.genericErrorHandler ? state().facade.genericErrorHandler() : ErrorHandler();
}

bool BrimServerContext::isConnected()
{
    return state().isConnected;
}

void BrimServerContext::setIsConnected(bool value)
{
    if (state().isConnected == value)
        return;
    // Stored before the callback runs, so a listener that reads isConnected sees the new value.
    state().isConnected = value;
    if (state().facade.onConnectionStatusChange)
        state().facade.onConnectionStatusChange(value);
}

bool BrimServerContext::deviceConnected()
{
    BrimANEManager* anes = BrimSdkContext::anesOrNull();
    if (!anes || !anes->networkInfo())
        return true;
    return anes->networkInfo()->isConnected();
}

std::string BrimServerContext::hostOf(const rt::Value& app)
{
    return memberText(app, "host");
}

std::string BrimServerContext::authTokenOf(const rt::Value& app)
{
    return memberText(app, "authToken");
}

bool BrimServerContext::isSameApp(const rt::Value& a, const rt::Value& b)
{
    // Two null records do not count as the same app.
    return a.isReferenceType() && a.strictEquals(b);
}

void BrimServerContext::resetForTesting()
{
    state() = State {};
}

} // namespace brim
