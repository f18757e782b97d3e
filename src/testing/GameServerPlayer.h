#pragma once

// The game's server calls pointed at the local game server for a test, and a new player signed in
// there: what the shop's tests against the local servers start from.

#include "app/startup/BrimbleStartupLoader.h"
#include "async/TriggerFuture.h"
#include "brimsdk/server/BrimServerContext.h"
#include "brimsdk/server/ServerRequest.h"
#include "core/settings/GameConfig.h"
#include "logic/ServerCallManager.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"

#include <functional>
#include <memory>
#include <string>

namespace brimble::testing {

// The platform library's request layer configured at once (no app record, no platform token) and
// `calls` sending to the local game server.
inline void useLocalGameServer(
    DevServer& server, const std::shared_ptr<TriggerFuture<rt::Value>>& configured, ServerCallManager& calls)
{
    rt::URLRequestDefaults::setCAFile(server.caFile());
    GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
    brim::BrimServerContext::setFacade({
        .configured = [configured] { return configured; },
        .app = [] { return rt::Value::null(); },
        .authToken = [] { return std::string(); },
        .clientVersion = [] { return std::string("2.4.0"); },
        .genericErrorHandler = {},
        .onConnectionStatusChange = {},
    });
    configured->complete(rt::Value::null());
    calls.onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
}

// Undoes `useLocalGameServer` and the scripts a test left on the server.
inline void leaveLocalGameServer(DevServer& server)
{
    server.clearScripts();
    rt::testing::resetAll();
    rt::URLRequestDefaults::setCAFile({});
}

// Lets the local servers answer, the manual clock following the wall clock in steps of 50 ms,
// until `done` holds or twenty seconds have passed; whether it holds.
template<typename F> bool pumpUntil(rt::testing::ManualLoop& loop, const F& done)
{
    for (int i = 0; i < 400 && !done(); ++i) {
        loop->runUntil(done, 50);
        loop.advance(50);
    }
    return done();
}

// A new account named `username` signed in to the game server through `calls`: the player's game
// record ("id", "token", "cash", ...), or null. `wait` runs the loop until its condition holds.
// A kept connection that fails its first send is tried again.
inline rt::Value signInNewPlayer(DevServer& server, ServerCallManager& calls, const std::string& username,
    const std::function<bool(const std::function<bool()>&)>& wait)
{
    auto seeded = rt::JSON::parse(server.control("POST", "/users", R"({"username":")" + username + R"("})"));
    rt::Value record;
    for (int attempt = 0; attempt < 3 && !record.isObject(); ++attempt) {
        auto grando = calls.getOrCreateGrando(rt::Value::object({{"authToken", seeded.get("authToken")}}));
        if (!wait([&] { return grando->isComplete(); }))
            continue;
        grando->onSuccess([&](const rt::Value& v) { record = v.isObject() ? v.get("user") : rt::Value(); });
    }
    return record.isObject() ? record : rt::Value::null();
}

} // namespace brimble::testing
