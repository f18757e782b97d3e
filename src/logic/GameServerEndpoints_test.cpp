#include "logic/ServerCallManager.h"

#include "app/log/Logger.h"
#include "app/seams/FakeGame.h"
#include "app/settings/GameConfig.h"
#include "app/startup/BrimbleStartupLoader.h"
#include "brimsdk/anes/FakeDeviceServices.h"
#include "logic/ProfileId.h"
#include "logic/ServerCall.h"
#include "logic/User.h"
#include "logic/controller/SessionController.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace brimble {
namespace {

using Keys = std::set<std::string>;

class GameServerEndpointsTest : public ::testing::Test {
protected:
    GameServerEndpointsTest()
        : server(testing::DevServer::shared())
    {
        Logger::setConsole([](const std::string&) {});
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        game.network = &network;
        game.user = std::make_shared<User>();
        game.user->setUserId("u-1");
        game.user->setServerToken("tok-1");
        calls.onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
    }
    ~GameServerEndpointsTest() override
    {
        ServerCallManager::resetForTesting();
        BrimbleStartupLoader::resetForTesting();
        GameConfig::resetForTesting();
        Logger::resetForTesting();
    }

    rt::testing::ManualLoop loop;
    testing::DevServer& server;
    brim::testing::FakeNetworkInfo network;
    testing::FakeGame game;
    SessionController session;
    ServerCallManager calls;
};

TEST_F(GameServerEndpointsTest, EveryMethodSendsItsPathWithExactlyItsKeys)
{
    ServerCallManager& s = calls;
    auto none = [](const rt::Value&) {};
    auto data = [](std::initializer_list<std::pair<std::string, rt::Value>> members) { return rt::Value::object(members); };
    auto ids = rt::Value::array({"a", "b"});
    const Keys common {"v", "version"};
    const Keys player {"userId", "authToken", "v", "version"};
    auto with = [](Keys keys, std::initializer_list<std::string> more) {
        keys.insert(more);
        return keys;
    };
    struct Case {
        const char* method;
        std::function<void()> send;
        const char* path;
        Keys keys;
    };
    const std::vector<Case> cases {
        {"getQuiz", [&] { s.getQuiz(data({{"userId", "u-1"}, {"opponentId", "o"}}), none); }, "/quiz/get/",
            with(player, {"opponentId", "isPremium"})},
        {"getUserData", [&] { s.getUserData(data({{"userId", "u-1"}}), none); }, "/user/data/", player},
        {"sendQuizResult", [&] { s.sendQuizResult(data({{"userId", "u-1"}, {"answers", ids}}), none, none); },
            "/quiz/finish/", with(player, {"answers"})},
        {"getOrCreateGrando", [&] { s.getOrCreateGrando(data({{"authToken", "p"}})); }, "/user/get-create-grando/",
            with(common, {"authToken"})},
        {"updateUser", [&] { s.updateUser(data({{"userId", "u-1"}, {"description", "d"}}), none); }, "/user/update/",
            with(player, {"description"})},
        {"updatePassword", [&] { s.updatePassword(data({{"userId", "u-1"}, {"password", "pw"}}), none); },
            "/user/updatepassword/", with(player, {"password"})},
        {"upgradeTokenToGrando", [&] { s.upgradeTokenToGrando(data({{"grandwellToken", "g"}}), none); },
            "/user/grandwell/authenticate/", with(common, {"grandwellToken"})},
        {"usePowerUp", [&] { s.usePowerUp(data({{"userId", "u-1"}}), none); }, "/user/powerup/use", player},
        {"getPowerUpsList", [&] { s.getPowerUpsList(none); }, "/user/powerup/get", common},
        {"purchaseGenre", [&] { s.purchaseGenre(data({{"userId", "u-1"}, {"genreId", "3"}}), none); }, "/user/genre/add",
            with(player, {"genreId"})},
        {"activateGenre", [&] { s.activateGenre(data({{"userId", "u-1"}, {"genreId", "3"}}), none); },
            "/user/genre/activate", with(player, {"genreId"})},
        {"deactivateGenre", [&] { s.deactivateGenre(data({{"userId", "u-1"}, {"genreId", "3"}}), none); },
            "/user/genre/deactivate", with(player, {"genreId"})},
        {"purchasePowerUp", [&] { s.purchasePowerUp(data({{"userId", "u-1"}}), none); }, "/user/powerup/add", player},
        {"addFreePlaylist", [&] { s.addFreePlaylist(data({{"userId", "u-1"}}), none); }, "/user/freePlaylist/add", player},
        {"inviteForFreePlaylist", [&] { s.inviteForFreePlaylist(data({{"userId", "u-1"}}), none); },
            "/user/freePlaylist/invite-friends", player},
        {"nudgeUser", [&] { s.nudgeUser(data({{"userId", "u-1"}}), none); }, "/user/nudge/", player},
        {"nudgeBatchUser", [&] { s.nudgeBatchUser(data({{"userId", "u-1"}}), none); }, "/user/nudge-batch/", player},
        {"sendPasswordResetInstructions", [&] { s.sendPasswordResetInstructions(data({{"email", "a@b"}}), none); },
            "/user/passwordemail/", with(common, {"email"})},
        {"sendValidationEmail",
            [&] { s.sendValidationEmail(data({{"email", "a@b"}, {"userId", "u-1"}, {"mailType", "verify"}}), none); },
            "/user/verify-email/", with(player, {"email", "mailType"})},
        {"deletePvpStatus", [&] { s.deletePvpStatus(data({{"opponentId", "o"}, {"userId", "u-1"}}), none); },
            "/quiz/delete/", with(player, {"opponentId"})},
        {"logout", [&] { s.logout("u-1", "iPhone"); }, "/user/logout/", with(player, {"deviceType"})},
        {"getPushToken", [&] { s.getPushToken(data({{"userId", "u-1"}, {"deviceType", "x"}}), none); },
            "/user/pushToken/", with(player, {"deviceType"})},
        {"getAchievementsProgress", [&] { s.getAchievementsProgress("u-1", none); }, "/achievement/progress/", player},
        {"getAdvertisedPlaylists", [&] { s.getAdvertisedPlaylists("u-1", none); }, "/interstitial/playlists/", player},
        {"sendMobileVersionEmail", [&] { s.sendMobileVersionEmail("u-1", "a@b", none); },
            "/interstitial/mobile-version-email/", with(player, {"emailAddress"})},
        {"sendMobileVersionText", [&] { s.sendMobileVersionText("u-1", "555", none); },
            "/interstitial/mobile-version-text/", with(player, {"phoneNumber"})},
        {"sendRateFeedback", [&] { s.sendRateFeedback("u-1", "good", 5); }, "/user/rate-feedback/",
            with(player, {"feedback", "rate"})},
        {"setAdvancedSettings", [&] { s.setAdvancedSettings(data({{"userId", "u-1"}}), none); },
            "/user/updatepush-status/", player},
        {"setFilterChatStatus", [&] { s.setFilterChatStatus(data({{"userId", "u-1"}})); },
            "/user/updatefilter-chat-status/", player},
        {"checkEmailExistence", [&] { s.checkEmailExistence("a@b", none); }, "/user/check-email/",
            with(common, {"email"})},
        {"checkLoginExistence", [&] { s.checkLoginExistence("me", none); }, "/user/check-login/",
            with(common, {"login"})},
        {"getUserFlags", [&] { s.getUserFlags("u-1"); }, "/user/flags/get/", player},
        {"setUserFlags", [&] { s.setUserFlags("u-1", data({{"f", true}}), none, none); }, "/user/flags/update/",
            with(player, {"flags"})},
        {"deleteUserFlags", [&] { s.deleteUserFlags("u-1", ids, none, none); }, "/user/flags/delete/",
            with(player, {"flags"})},
        {"getLatestChatMessages", [&] { s.getLatestChatMessages(data({{"userId", "u-1"}, {"opponentId", "o"}}), none); },
            "/chat/get", with(player, {"opponentId"})},
        {"sendMessage", [&] { s.sendMessage(data({{"userId", "u-1"}, {"opponentId", "o"}, {"message", "hi"}}), none); },
            "/chat/send", with(player, {"opponentId", "message"})},
        {"sendMessageWithGrando", [&] { s.sendMessageWithGrando(data({{"userId", "u-1"}}), none); },
            "/chat/send-grando/", player},
        {"getStats", [&] { s.getStats(data({{"userId", "u-1"}, {"opponentId", "o"}}), none); }, "/quiz/stats/",
            with(player, {"opponentId"})},
        {"getNewPlaylists", [&] { s.getNewPlaylists("u-1", none); }, "/interstitial/new-playlists/", player},
        {"getFeaturedPlaylist", [&] { s.getFeaturedPlaylist("u-1", "ref", none); }, "/campaign/featured-playlist/",
            with(player, {"displayedRef", "isPremium"})},
        {"logFeaturedPlaylistEvent", [&] { s.logFeaturedPlaylistEvent("ref", "shown"); },
            "/campaign/featured-playlist/log-event/", with(common, {"ref", "type"})},
        {"getOpponentsDetails", [&] { s.getOpponentsDetails("u-1", ids, none); }, "/best-matches/details/",
            with(player, {"opponentIds"})},
        {"shuffleBestMatch", [&] { s.shuffleBestMatch("u-1", "o", none); }, "/best-matches/shuffle/",
            with(player, {"opponentId"})},
        {"getBestMatchesDetails", [&] { s.getBestMatchesDetails("u-1", none); }, "/best-matches/matches/", player},
        {"getLikedObjects", [&] { s.getLikedObjects(ids, ids, "fb", none, none); }, "/user/likes/is-liking/",
            with(common, {"users", "songs", "fbAccessToken"})},
        {"like", [&] { s.like(ids, "u-1", "fb"); }, "/user/likes/like/", with(player, {"songs", "fbAccessToken"})},
        {"unlike", [&] { s.unlike(ids, "u-1", "fb"); }, "/user/likes/unlike/", with(player, {"songs", "fbAccessToken"})},
        {"saveAlbumId", [&] { s.saveAlbumId("u-1", "al"); }, "/user/albumid/", with(player, {"albumId"})},
        {"getDisplayedFriends", [&] { s.getDisplayedFriends("u-1", ids, none, none); }, "/user/friends/select/",
            with(player, {"playingFriends"})},
        {"processYouTubePermalink", [&] { s.processYouTubePermalink("s", "u-1", none); }, "/youtube/permalink/",
            with(player, {"songId"})},
        {"trackPlaybackSamples", [&] { s.trackPlaybackSamples(rt::Value::newArray()); }, "/analytics/events/",
            with(common, {"events"})},
        {"incrementCounter", [&] { s.incrementCounter("c"); }, "/analytics/increment-counter/",
            with(common, {"counter"})},
        {"getUserConfig", [&] { s.getUserConfig(data({{"userId", "u-1"}}), none); }, "/user/config/", player},
        {"getPlaylistInfo", [&] { s.getPlaylistInfo("u-1", "3", none); }, "/user/genre/details", with(player, {"genreId"})},
        {"getNextSongsInfo", [&] { s.getNextSongsInfo("u-1", "3", 2, none); }, "/music/playlists/song-details/",
            with(player, {"genreId", "page"})},
        {"getProfileDetails", [&] { s.getProfileDetails("u-1", ProfileId::createFromFbId("fb-9"), none); },
            "/user/profile/details/", with(player, {"profileFbId"})},
        {"getProfileDetailsFromGrandoId", [&] { s.getProfileDetailsFromGrandoId("u-1", "g-1", none); },
            "/user/profile/details/", with(common, {"grandoId"})},
        {"fetchAdditionalSongDetails", [&] { s.fetchAdditionalSongDetails("u-1", "p", 1, none); },
            "/music/songs/details/", with(player, {"profileId", "page"})},
        {"getBandsInTownInfo", [&] { s.getBandsInTownInfo(ids, none); }, "/music/bandsintown/", with(common, {"artists"})},
        {"getOpponentProfileDetailsList", [&] { s.getOpponentProfileDetailsList("u-1", "p", none); },
            "/user/profile/opponent-details/", with(player, {"profileId"})},
        {"getOpponentProfileDetailsFromGrandoId", [&] { s.getOpponentProfileDetailsFromGrandoId("u-1", "g", none); },
            "/user/profile/opponent-details/", with(player, {"profileGrandoId"})},
        {"reportProfile", [&] { s.reportProfile("u-1", "fb"); }, "/user/profile/report/", with(player, {"fbId"})},
        {"trackCampaignClick", [&] { s.trackCampaignClick(3, "c"); }, "/campaign/track/", with(common, {"clicks", "cId"})},
        {"updateOneTimeOffer", [&] { s.updateOneTimeOffer("u-1", "vip", none); }, "/interstitial/one-time-offer/",
            with(player, {"offerType"})},
        {"reportSong", [&] { s.reportSong(data({{"userId", "u-1"}, {"song", "s"}, {"reason", "Other"}}), none); },
            "/music/songs/report/", with(player, {"song", "reason"})},
        {"claimDailyBonus", [&] { s.claimDailyBonus(data({{"userId", "u-1"}}), none); }, "/user/daily-bonus/claim/",
            player},
        {"tradeDailyBonus", [&] { s.tradeDailyBonus(data({{"userId", "u-1"}}), none); }, "/user/daily-bonus/trade/",
            player},
    };
    ASSERT_EQ(cases.size(), 67u);
    int64_t mark = server.logMark();
    // One at a time, as the game sends them: a burst of many would fill the connection pool.
    for (const auto& c : cases) {
        c.send();
        ASSERT_TRUE(loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); })) << c.method;
    }
    // Each case takes the first entry of its path with exactly its keys; the ping may come between.
    auto unmatched = [&](std::vector<testing::LoggedRequest> entries) {
        std::vector<const Case*> missing;
        for (const auto& c : cases) {
            auto found = std::find_if(entries.begin(), entries.end(), [&](const testing::LoggedRequest& e) {
                Keys keys;
                for (const auto& [name, value] : e.form)
                    keys.insert(name);
                return e.path == c.path && keys == c.keys && e.method == "POST" && e.status == 200;
            });
            if (found == entries.end())
                missing.push_back(&c);
            else
                entries.erase(found);
        }
        return missing;
    };
    loop->runUntil([&] { return unmatched(server.log(mark, "game")).empty(); }, 30000);
    for (const Case* c : unmatched(server.log(mark, "game")))
        ADD_FAILURE() << c->method << " sent nothing to " << c->path << " with exactly its keys, as POST answered 200";
    // Every reply is in before the client goes: a transfer cut short would spoil its connection.
    EXPECT_TRUE(loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); }));
}

TEST_F(GameServerEndpointsTest, LocalGameServerChecksTheEnvelopeAndAnswersFromItsState)
{
    // A real player: a platform account, its game record and a session token.
    auto seeded = rt::JSON::parse(server.control("POST", "/users", R"({"username":"envelope"})"));
    // A call is sent once; a connection the pool kept from an earlier test may fail it before it
    // leaves, so the record is asked for again then.
    rt::Value user;
    for (int attempt = 0; attempt < 3 && user.isUndefined(); ++attempt) {
        auto grando = calls.getOrCreateGrando(rt::Value::object({{"authToken", seeded.get("authToken")}}));
        ASSERT_TRUE(loop->runUntil([&] { return grando->isComplete(); }));
        grando->onSuccess([&](const rt::Value& v) { user = v.isObject() ? v.get("user") : rt::Value(); });
    }
    std::string id = user.get("id").toString();
    ASSERT_FALSE(user.isUndefined()) << "no player record";
    game.user->setUserId(id);
    game.user->setServerToken(user.get("token").toString());

    struct Case {
        const char* name;
        const char* path;
        rt::Value data;
        const char* error; // empty: a success
    };
    auto body = [&](std::initializer_list<std::pair<std::string, rt::Value>> members) {
        rt::Value v = rt::Value::object(members);
        if (!v.hasOwn("userId"))
            v.set("userId", id);
        return v;
    };
    const Case cases[] = {
        {"own session", "user/flags/get/", body({}), ""},
        {"unknown player", "user/flags/get/", body({{"userId", "987654321"}}), "UnknownUser"},
        {"empty player id", "user/flags/get/", body({{"userId", ""}}), "UnknownUser"},
        {"another token", "user/flags/get/", body({{"authToken", "not-mine"}}), "AUTHENTICATION_FAILED"},
        {"flags must be an object", "user/flags/update/", body({{"flags", "[1]"}}), "GENERIC_ERROR"},
        {"songs must be a list", "user/likes/like/", body({{"songs", "{}"}, {"fbAccessToken", "f"}}), "GENERIC_ERROR"},
        {"a required member missing", "user/genre/add", body({}), "GENERIC_ERROR"},
        {"a login of the wrong form", "user/update/", body({{"login", "a b"}}), "INVALID_USERNAME"},
        {"an unknown address", "user/passwordemail/", rt::Value::object({{"email", "nobody@nowhere.example"}}),
            "USER_NOT_FOUND"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = TriggerFuture<rt::Value>::create();
        calls.call(c.path, "POST", c.data, ServerCallManager::futureToCallback(reply));
        ASSERT_TRUE(loop->runUntil([&] { return reply->isComplete(); }));
        std::string error;
        reply->onError([&](const Failure& f) { error = f.toString(); });
        EXPECT_EQ(error, c.error);
    }

    // Flags are kept, and the logged-out token is refused afterwards.
    auto flagged = TriggerFuture<rt::Value>::create();
    calls.setUserFlags(id, rt::Value::object({{"seenIntro", true}}), ServerCallManager::futureToCallback(flagged), nullptr);
    ASSERT_TRUE(loop->runUntil([&] { return flagged->isComplete(); }));
    rt::Value flags;
    flagged->onSuccess([&](const rt::Value& v) { flags = v.get("data"); });
    EXPECT_TRUE(flags.get("seenIntro").strictEquals(rt::Value(true)));

    int64_t mark = server.logMark();
    calls.logout(id, "iPhone");
    ASSERT_TRUE(loop->runUntil([&] { return server.log(mark, "game", "/user/logout/").size() == 1; }));
    auto after = TriggerFuture<rt::Value>::create();
    calls.getUserFlags(id, ServerCallManager::futureToCallback(after));
    ASSERT_TRUE(loop->runUntil([&] { return after->isComplete(); }));
    std::string error;
    after->onError([&](const Failure& f) { error = f.toString(); });
    EXPECT_EQ(error, "AUTHENTICATION_FAILED");
}

} // namespace
} // namespace brimble
