#pragma once

// The live mode against the local servers: the platform library configured on a manual loop
// whose clock follows the wall clock while the network delivers, the storage service's clips,
// and a fake game holding the player's record.

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/AppService.h"
#include "brimsdk/services/LoginService.h"
#include "brimsdk/services/TrackingService.h"
#include "core/settings/GameConfig.h"
#include "live/BBLiveManager.h"
#include "logic/User.h"
#include "media/SongPlayerManager.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/brimsdk/AccountsTestLibrary.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "testing/live/LiveTestLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace brimble::testing {

inline double realNowMs()
{
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

class LiveE2E : public ::testing::Test {
protected:
    LiveE2E()
    {
        rt::testing::resetAll();
        brim::Brim::tracking().recordForTesting();
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setStorageUrl(server.url("storage"));
        mark = server.logMark();
        brim::BrimSdkConfig::setServerOverride(server.url("platform"));
        auto anes = std::make_shared<brim::BrimANEManager>();
        anes->setFacebook(std::make_shared<brim::testing::FakeFacebook>());
        auto configured = brim::Brim::config("Brimble", "desktop", "2.4.0", "prod", anes, {}, false, false);
        EXPECT_TRUE(loop->runUntil([&] { return configured->isComplete(); }));
        // This game's app record, as the client initialisation brings it: the platform host.
        brim::Brim::appService().processAppData(rt::Value::object({{"appId", "Brimble"},
            {"host", rt::Value(server.url("platform").substr(std::string("https://").size()))}}));
        game.songs = std::make_shared<SongPlayerManager>();
        game.user = user;
    }
    ~LiveE2E() override
    {
        brim::testing::closeLibrary(loop);
        rt::URLRequestDefaults::setCAFile({});
    }
    // Lets the network deliver, the loop's clock following the wall clock, until done or 20 s.
    template<typename F> bool pump(const F& done)
    {
        for (int i = 0; i < 400 && !done(); ++i) {
            const double before = realNowMs();
            loop->runUntil(done, 50);
            loop.advance(std::max(1.0, realNowMs() - before));
        }
        return done();
    }
    template<typename T> T settled(const FuturePtr<T>& future, const char* what)
    {
        EXPECT_TRUE(pump([&] { return future->isComplete(); })) << what;
        T value {};
        std::string error;
        future->onSuccess([&](const T& v) { value = v; });
        future->onError([&](const Failure& f) { error = f.toString(); });
        EXPECT_EQ(error, "") << what;
        return value;
    }
    // A platform account whose game record is a live player's with `powerups` power-ups, signed
    // in, and the live manager that has seen the sign-in; `me` receives the account's id.
    std::shared_ptr<BBLiveManager> signInLivePlayer(const std::string& username, int powerups, std::string& me)
    {
        rt::Value account = control("POST", "/users", R"({"username":")" + username + R"(","firstName":"Eve"})");
        me = account.get("userId").toString();
        control("POST", "/live/players",
            R"({"userId":")" + me + R"(","cash":0,"powerups":)" + std::to_string(powerups) + "}");
        brim::Brim::accountService().processMeData(
            rt::Value::object({{"userId", rt::Value(me)}, {"authToken", account.get("authToken")}}));
        brim::Brim::setMeID(me);
        user->setUserId("g-" + me);
        user->addFlag("isLiveUser", true);
        auto manager = std::make_shared<BBLiveManager>();
        manager->init();
        brim::LoginService::instance().loggedIn->dispatch(brim::Brim::me());
        return manager;
    }
    rt::Value control(const std::string& method, const std::string& path, const std::string& body = {})
    {
        return rt::JSON::parse(server.control(method, path, body));
    }

    DevServer& server = DevServer::shared();
    rt::testing::ManualLoop loop {realNowMs()};
    brim::testing::StorageTestDirectory directory;
    testing::LiveFakeGame game;
    std::shared_ptr<User> user {std::make_shared<User>()};
    int64_t mark {0};
};

} // namespace brimble::testing
