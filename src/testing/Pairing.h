#pragma once

// A new platform account signed in to the local game server, and the pairing of two players as
// the player's start-up data lists it: what the social tests against the local servers start from.

#include "async/TriggerFuture.h"
#include "logic/ServerCallManager.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/json/JSON.h"
#include "testing/DevServer.h"

#include <functional>
#include <memory>
#include <string>

namespace brimble::testing {

using Wait = std::function<bool(const std::function<bool()>&)>;

struct SignedInAccount {
    std::string platformId;
    std::string platformToken;
    std::string gameId;
    std::string gameToken;
};

// A new account named `username`, signed in to the game server through `calls`.
inline SignedInAccount signInAccount(
    DevServer& server, ServerCallManager& calls, const std::string& username, const Wait& wait)
{
    auto seeded = rt::JSON::parse(server.control("POST", "/users", R"({"username":")" + username + R"("})"));
    SignedInAccount account {seeded.get("userId").toString(), seeded.get("authToken").toString(), {}, {}};
    auto future = calls.getOrCreateGrando(rt::Value::object({{"authToken", seeded.get("authToken")}}));
    rt::Value grando;
    future->onSuccess([&](const rt::Value& v) { grando = v; });
    EXPECT_TRUE(wait([&] { return future->isComplete(); }));
    account.gameId = grando.get("user").get("id").toString();
    account.gameToken = grando.get("user").get("token").toString();
    return account;
}

// The pairing of `myId` with `opponentId` as "user/data/" lists it, or null.
inline std::shared_ptr<PvPStatus> pairingFromUserData(
    ServerCallManager& calls, const std::string& myId, const std::string& opponentId, const Wait& wait)
{
    auto future = TriggerFuture<rt::Value>::create();
    calls.getUserData(rt::Value::object({{"userId", myId}}), ServerCallManager::futureToCallback(future));
    EXPECT_TRUE(wait([&] { return future->isComplete(); }));
    rt::Value data;
    future->onSuccess([&](const rt::Value& v) { data = v.isString() ? rt::JSON::parse(v.asString()) : v; });
    rt::Value list = data.get("pvp");
    if (!list.isArray()) {
        ADD_FAILURE() << "no games in " << rt::JSON::stringify(data);
        return nullptr;
    }
    for (const auto& e : list.asArray()->items) {
        if (e.get("opponentId").toString() == opponentId || e.get("bId").toString() == opponentId
            || e.get("aId").toString() == opponentId) {
            auto status = std::make_shared<PvPStatus>();
            status->initWithObject(e);
            return status;
        }
    }
    return nullptr;
}

} // namespace brimble::testing
