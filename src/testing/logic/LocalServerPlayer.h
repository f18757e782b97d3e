#pragma once

// A new player of the local servers for a round played end to end: the game's server calls point
// at the local game server, and the game and the session hold the signed-in player. For the
// end-to-end tests only.

#include "app/startup/BrimbleStartupLoader.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/QuizController.h"
#include "logic/proxy/SessionProxy.h"
#include "media/SongPlayerManager.h"
#include "platform/native/AirAACPlayer.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace brimble::testing {

class LocalServerPlayer {
public:
    LocalServerPlayer() = delete;

    // Points `calls` at the local servers, seeds a player named after `prefix` and signs it in on
    // `game` and `session`; answers its seeding ("authToken") and its game record ("user").
    static rt::Value signIn(DevServer& server, rt::Loop& loop, ServerCallManager& calls, FakeGame& game,
        SessionProxy& session, const std::string& prefix)
    {
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        GameConfig::setStorageUrl(server.url("storage"));
        rt::Capabilities::useProfile("Desktop");
        calls.onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        // A new player for each test: the shared server keeps the players of earlier ones.
        static int players = 0;
        const std::string name = prefix + std::to_string(::getpid()) + "x" + std::to_string(++players);
        auto seeded = rt::JSON::parse(server.control("POST", "/users", R"({"username":")" + name + R"("})"));
        rt::Value user;
        for (int attempt = 0; attempt < 3 && !user.isObject(); ++attempt) {
            auto grando = calls.getOrCreateGrando(rt::Value::object({{"authToken", seeded.get("authToken")}}));
            EXPECT_TRUE(loop.runUntil([&] { return grando->isComplete(); }));
            grando->onSuccess([&](const rt::Value& v) { user = v.isObject() ? v.get("user") : rt::Value(); });
        }
        game.user = std::make_shared<User>();
        game.user->setUserId(user.get("id").toString());
        game.user->setServerToken(user.get("token").toString());
        game.userId = game.user->getUserId();
        session.setUser(game.user);
        return rt::Value::object({{"authToken", seeded.get("authToken")}, {"user", user}});
    }

    // What a round leaves in the game's settings and players, undone (before a round too).
    static void resetRound()
    {
        rt::testing::resetAll();
        QuizController::propertiesOfGlobalInterestToBeUsedSparingly->areQuizResultsBeingSent = false;
    }
    // Undoes signIn once the calls in flight have ended.
    static void signOut(DevServer& server)
    {
        server.clearScripts();
        resetRound();
        rt::URLRequestDefaults::setCAFile("");
    }
};

} // namespace brimble::testing
