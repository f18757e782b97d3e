/*
 * Drives ServerCallManager over real requests against a local development server and checks both
 * what is sent and how replies are read. The fixture points the calls at that server, and its
 * helpers create players, switch the session to one of them, send a call and turn the loop until
 * the reply is in. One test compares the server's request log with a table of expected paths and
 * keys; the others play rounds, chat, buy and claim, then read the resulting state back. The
 * server is shared between tests, so its players, pairings and log outlive a single test, while
 * the session in game.user is set anew.
 */
#include "logic/ServerCallManager.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "logic/ProfileId.h"
#include "logic/ServerCall.h"
#include "logic/User.h"
#include "logic/controller/SessionController.h"
#include "logic/vo/Achievement.h"
#include "logic/vo/BestMatches.h"
#include "logic/vo/DisplayedFriends.h"
#include "logic/vo/OpponentDetails.h"
#include "logic/vo/PlaylistSongPage.h"
#include "logic/vo/PresetMessage.h"
#include "logic/vo/WeeklyStats.h"
#include "media/Song.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace brimble {
namespace {

using Keys = std::set<std::string>;

// Members are built in the order they are declared and destroyed in reverse, so the loop exists
// before the calls that need it and outlives them. The destructor body runs before any member is
// destroyed, which means resetAll() still finds the loop, the game and the calls in place.
class GameServerEndpointsTest : public ::testing::Test {
protected:
    // The user gets a fixed id and token because the key table below sends "u-1" in its data.
    // Tests that need accepted replies replace both with those of a real player, through as() or
    // by hand.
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
        // The version reply is handed in directly instead of being fetched, and its serverUrl is
        // what aims later calls at the local game server. The address ends in a slash because the
        // paths given to call(), such as "user/flags/get/", begin without one.
        calls.onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
    }
    ~GameServerEndpointsTest() override { rt::testing::resetAll(); }

    struct Player {
        std::string id, token;
    };
    // Exactly one side is filled. After a success error is still empty, which is why tests compare
    // it with "" before they read value; after a failure value stays undefined.
    struct Answer {
        rt::Value value;
        std::string error;
    };

    // A platform account with its game record and a session, as the start-up makes them.
    Player newPlayer(const std::string& name, const std::string& facebookId = {})
    {
        // The fragment starts with its own comma so that it can follow the username directly: name
        // "jo" with id "77" gives {"username":"jo","facebookId":"77"}, and without an id nothing
        // is added. Both strings are pasted in unescaped, so they must hold no quotes or
        // backslashes.
        const std::string social = facebookId.empty() ? std::string() : R"(,"facebookId":")" + facebookId + "\"";
        auto seeded
            = rt::JSON::parse(server.control("POST", "/users", R"({"username":")" + name + "\"" + social + "}"));
        rt::Value user;
        // A connection an earlier test left in the pool may fail the first send.
        for (int attempt = 0; attempt < 3 && user.isUndefined(); ++attempt) {
            // The platform account's token is exchanged for a game record. A failed call leaves
            // user undefined, which sends the loop round again, three times at most. The handler
            // is attached after the future has completed and the loop condition reads user right
            // afterwards, so this relies on a finished future calling its handler at once.
            auto grando = calls.getOrCreateGrando(rt::Value::object({{"authToken", seeded.get("authToken")}}));
            EXPECT_TRUE(loop->runUntil([&] { return grando->isComplete(); }));
            grando->onSuccess([&](const rt::Value& v) { user = v.isObject() ? v.get("user") : rt::Value(); });
        }
        // EXPECT is used because ASSERT macros return without a value and so cannot stand in a
        // function that returns a Player. A test therefore goes on after this failure, with an id
        // and token that belong to nobody.
        EXPECT_TRUE(user.isObject()) << "no game record for " << name;
        return {user.get("id").toString(), user.get("token").toString()};
    }

    // One call as `player`, its reply decoded or its error code.
    Answer as(const Player& player, const std::function<void(ServerCallManager::Handler)>& send)
    {
        // The data the tests pass holds no authToken, so the session has to be in game.user before
        // send runs. It also stays there after the return: a direct call on calls that follows
        // goes out as the last player named here, and several tests below build on that.
        game.user->setUserId(player.id);
        game.user->setServerToken(player.token);
        auto reply = TriggerFuture<rt::Value>::create();
        send(ServerCallManager::futureToCallback(reply));
        // The handlers below are attached once the reply is complete, so they have run by the time
        // answer is returned. The lambdas capture locals by reference, which is fine for the same
        // reason.
        EXPECT_TRUE(loop->runUntil([&] { return reply->isComplete(); }));
        Answer answer;
        reply->onSuccess([&](const rt::Value& v) { answer.value = v; });
        reply->onError([&](const Failure& f) { answer.error = f.toString(); });
        return answer;
    }

    Answer getQuiz(const Player& player, const Player& opponent, const std::string& genreId = {})
    {
        auto data = rt::Value::object({{"userId", player.id}, {"opponentId", opponent.id}});
        // Leaving the genre out is a case of its own, not an empty value. With a genre the call
        // opens a new round; without one it picks up a round that waits for this player, and
        // answers MissingGenre when a new one would have to be made.
        if (!genreId.empty())
            data.set("genreId", genreId);
        return as(player, [&](auto done) { calls.getQuiz(data, done); });
    }

    // Answers every question of the quiz: right ones in 1.2 s, or the first choice in 3 s.
    Answer finish(const Player& player, const Player& opponent, const rt::Value& quiz, bool right)
    {
        // One answer is pushed per question, in question order, so the list always has the length
        // of the quiz. A quiz with an empty question list sends an empty answer list, which the
        // refusal table below uses for a result without a pairing.
        rt::Value answers = rt::Value::newArray();
        auto questions = quiz.get("questions");
        for (std::size_t i = 0; i < questions.asArray()->length(); ++i) {
            auto question = questions.at(i);
            // The first choice can happen to be the right one, so right == false does not promise
            // a score of zero. The answer times, 3000 against 1200, still keep the two kinds of
            // run apart.
            answers.asArray()->push(rt::Value::object({{"answerTime", right ? 1200 : 3000},
                {"answerIndex", right ? question.get("answerIndex") : rt::Value(0)}, {"usedPowerUp", false}}));
        }
        auto data = rt::Value::object({{"userId", player.id}, {"answers", answers}, {"opponentId", opponent.id}});
        return as(player, [&](auto done) { calls.sendQuizResult(data, done, nullptr); });
    }

    // Fetches the start-up payload afresh on each call. Tests use it as their window on stored
    // state: "user" for coins and playlists, "pvp" for pairings, "newChallenges" for rounds not
    // yet played. A value kept from an earlier call does not follow later changes.
    Answer userData(const Player& player)
    {
        return as(player, [&](auto done) { calls.getUserData(rt::Value::object({{"userId", player.id}}), done); });
    }

    rt::testing::ManualLoop loop;
    // A reference to the one shared server, so nothing here resets its state. Tests keep apart by
    // giving their players different names and by taking a log mark before they count requests.
    testing::DevServer& server;
    brim::testing::FakeNetworkInfo network;
    testing::FakeGame game;
    SessionController session;
    ServerCallManager calls;
};

// Calls the methods of the table with small data and then looks for the requests in the server's
// log. Key names, path, verb and status are compared; values are not, and the reply handlers
// ignore what comes back, so a row says nothing about whether the game accepted the call.
TEST_F(GameServerEndpointsTest, EveryMethodSendsItsPathWithExactlyItsKeys)
{
    ServerCallManager& s = calls;
    auto none = [](const rt::Value&) {};
    auto data
        = [](std::initializer_list<std::pair<std::string, rt::Value>> members) { return rt::Value::object(members); };
    auto ids = rt::Value::array({"a", "b"});
    // These are the fields found on the wire beyond what a row passes in: v and version on all
    // calls, authToken on those made for a player. A row's data names userId itself, or the method
    // takes it as an argument.
    const Keys common {"v", "version"};
    const Keys player {"userId", "authToken", "v", "version"};
    // The set is taken by value, so inserting into it leaves common and player as they were for
    // the next row.
    auto with = [](Keys keys, std::initializer_list<std::string> more) {
        keys.insert(more);
        return keys;
    };
    // The send member is a closure, so building the table sends nothing; the loop below decides
    // when each request goes out. The path is compared as a whole, including its last slash, which
    // some paths have and others, such as "/user/powerup/use", do not.
    struct Case {
        const char* method;
        std::function<void()> send;
        const char* path;
        Keys keys;
    };
    const std::vector<Case> cases {
        {"getQuiz",
            [&] {
                // The row passes userId and opponentId, yet expects isPremium as well: the method
                // adds that field itself. getFeaturedPlaylist further down does the same.
                s.getQuiz(data({{"userId", "u-1"}, {"opponentId", "o"}}), none);
            },
            "/quiz/get/", with(player, {"opponentId", "isPremium"})},
        {"getUserData",
            [&] {
                s.getUserData(data({{"userId", "u-1"}}), none);
            },
            "/user/data/", player},
        {"sendQuizResult",
            [&] {
                s.sendQuizResult(data({{"userId", "u-1"}, {"answers", ids}}), none, none);
            },
            "/quiz/finish/", with(player, {"answers"})},
        {"getOrCreateGrando",
            [&] {
                // The authToken here is the platform account's and comes from the row's own data,
                // so the expected set is common plus authToken, with no userId. The returned
                // future is dropped, since the log is what gets checked.
                s.getOrCreateGrando(data({{"authToken", "p"}}));
            },
            "/user/get-create-grando/", with(common, {"authToken"})},
        {"updateUser",
            [&] {
                s.updateUser(data({{"userId", "u-1"}, {"description", "d"}}), none);
            },
            "/user/update/", with(player, {"description"})},
        {"updatePassword",
            [&] {
                s.updatePassword(data({{"userId", "u-1"}, {"password", "pw"}}), none);
            },
            "/user/updatepassword/", with(player, {"password"})},
        {"upgradeTokenToGrando",
            [&] {
                s.upgradeTokenToGrando(data({{"grandwellToken", "g"}}), none);
            },
            "/user/grandwell/authenticate/", with(common, {"grandwellToken"})},
        {"usePowerUp",
            [&] {
                s.usePowerUp(data({{"userId", "u-1"}}), none);
            },
            "/user/powerup/use", player},
        {"getPowerUpsList", [&] { s.getPowerUpsList(none); }, "/user/powerup/get", common},
        {"purchaseGenre",
            [&] {
                s.purchaseGenre(data({{"userId", "u-1"}, {"genreId", "3"}}), none);
            },
            "/user/genre/add", with(player, {"genreId"})},
        {"activateGenre",
            [&] {
                s.activateGenre(data({{"userId", "u-1"}, {"genreId", "3"}}), none);
            },
            "/user/genre/activate", with(player, {"genreId"})},
        {"deactivateGenre",
            [&] {
                s.deactivateGenre(data({{"userId", "u-1"}, {"genreId", "3"}}), none);
            },
            "/user/genre/deactivate", with(player, {"genreId"})},
        {"purchasePowerUp",
            [&] {
                s.purchasePowerUp(data({{"userId", "u-1"}}), none);
            },
            "/user/powerup/add", player},
        {"addFreePlaylist",
            [&] {
                s.addFreePlaylist(data({{"userId", "u-1"}}), none);
            },
            "/user/freePlaylist/add", player},
        {"inviteForFreePlaylist",
            [&] {
                s.inviteForFreePlaylist(data({{"userId", "u-1"}}), none);
            },
            "/user/freePlaylist/invite-friends", player},
        {"nudgeUser",
            [&] {
                s.nudgeUser(data({{"userId", "u-1"}}), none);
            },
            "/user/nudge/", player},
        {"nudgeBatchUser",
            [&] {
                s.nudgeBatchUser(data({{"userId", "u-1"}}), none);
            },
            "/user/nudge-batch/", player},
        {"sendPasswordResetInstructions",
            [&] {
                s.sendPasswordResetInstructions(data({{"email", "a@b"}}), none);
            },
            "/user/passwordemail/", with(common, {"email"})},
        {"sendValidationEmail",
            [&] {
                s.sendValidationEmail(data({{"email", "a@b"}, {"userId", "u-1"}, {"mailType", "verify"}}), none);
            },
            "/user/verify-email/", with(player, {"email", "mailType"})},
        {"deletePvpStatus",
            [&] {
                s.deletePvpStatus(data({{"opponentId", "o"}, {"userId", "u-1"}}), none);
            },
            "/quiz/delete/", with(player, {"opponentId"})},
        {"logout", [&] { s.logout("u-1", "iPhone"); }, "/user/logout/", with(player, {"deviceType"})},
        {"getPushToken",
            [&] {
                s.getPushToken(data({{"userId", "u-1"}, {"deviceType", "x"}}), none);
            },
            "/user/pushToken/", with(player, {"deviceType"})},
        {"getAchievementsProgress", [&] { s.getAchievementsProgress("u-1", none); }, "/achievement/progress/", player},
        {"getAdvertisedPlaylists", [&] { s.getAdvertisedPlaylists("u-1", none); }, "/interstitial/playlists/", player},
        {"sendMobileVersionEmail", [&] { s.sendMobileVersionEmail("u-1", "a@b", none); },
            "/interstitial/mobile-version-email/", with(player, {"emailAddress"})},
        {"sendMobileVersionText", [&] { s.sendMobileVersionText("u-1", "555", none); },
            "/interstitial/mobile-version-text/", with(player, {"phoneNumber"})},
        {"sendRateFeedback", [&] { s.sendRateFeedback("u-1", "good", 5); }, "/user/rate-feedback/",
            with(player, {"feedback", "rate"})},
        {"setAdvancedSettings",
            [&] {
                s.setAdvancedSettings(data({{"userId", "u-1"}}), none);
            },
            "/user/updatepush-status/", player},
        {"setFilterChatStatus",
            [&] {
                s.setFilterChatStatus(data({{"userId", "u-1"}}));
            },
            "/user/updatefilter-chat-status/", player},
        {"checkEmailExistence", [&] { s.checkEmailExistence("a@b", none); }, "/user/check-email/",
            with(common, {"email"})},
        {"checkLoginExistence", [&] { s.checkLoginExistence("me", none); }, "/user/check-login/",
            with(common, {"login"})},
        {"getUserFlags", [&] { s.getUserFlags("u-1"); }, "/user/flags/get/", player},
        {"setUserFlags",
            [&] {
                // The whole object travels under the single key "flags"; its member "f" must not
                // show up as a field of its own. deleteUserFlags uses the same key for a list of
                // names.
                s.setUserFlags("u-1", data({{"f", true}}), none, none);
            },
            "/user/flags/update/", with(player, {"flags"})},
        {"deleteUserFlags", [&] { s.deleteUserFlags("u-1", ids, none, none); }, "/user/flags/delete/",
            with(player, {"flags"})},
        {"getLatestChatMessages",
            [&] {
                s.getLatestChatMessages(data({{"userId", "u-1"}, {"opponentId", "o"}}), none);
            },
            "/chat/get", with(player, {"opponentId"})},
        {"sendMessage",
            [&] {
                s.sendMessage(data({{"userId", "u-1"}, {"opponentId", "o"}, {"message", "hi"}}), none);
            },
            "/chat/send", with(player, {"opponentId", "message"})},
        {"sendMessageWithGrando",
            [&] {
                s.sendMessageWithGrando(data({{"userId", "u-1"}}), none);
            },
            "/chat/send-grando/", player},
        {"getStats",
            [&] {
                s.getStats(data({{"userId", "u-1"}, {"opponentId", "o"}}), none);
            },
            "/quiz/stats/", with(player, {"opponentId"})},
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
        {"unlike", [&] { s.unlike(ids, "u-1", "fb"); }, "/user/likes/unlike/",
            with(player, {"songs", "fbAccessToken"})},
        {"saveAlbumId", [&] { s.saveAlbumId("u-1", "al"); }, "/user/albumid/", with(player, {"albumId"})},
        {"getDisplayedFriends", [&] { s.getDisplayedFriends("u-1", ids, none, none); }, "/user/friends/select/",
            with(player, {"playingFriends"})},
        {"processYouTubePermalink", [&] { s.processYouTubePermalink("s", "u-1", none); }, "/youtube/permalink/",
            with(player, {"songId"})},
        {"trackPlaybackSamples", [&] { s.trackPlaybackSamples(rt::Value::newArray()); }, "/analytics/events/",
            with(common, {"events"})},
        {"incrementCounter", [&] { s.incrementCounter("c"); }, "/analytics/increment-counter/",
            with(common, {"counter"})},
        {"getUserConfig",
            [&] {
                s.getUserConfig(data({{"userId", "u-1"}}), none);
            },
            "/user/config/", player},
        {"getPlaylistInfo", [&] { s.getPlaylistInfo("u-1", "3", none); }, "/user/genre/details",
            with(player, {"genreId"})},
        {"getNextSongsInfo", [&] { s.getNextSongsInfo("u-1", "3", 2, none); }, "/music/playlists/song-details/",
            with(player, {"genreId", "page"})},
        {"getProfileDetails", [&] { s.getProfileDetails("u-1", ProfileId::createFromFbId("fb-9"), none); },
            "/user/profile/details/", with(player, {"profileFbId"})},
        {"getProfileDetailsFromGrandoId", [&] { s.getProfileDetailsFromGrandoId("u-1", "g-1", none); },
            "/user/profile/details/", with(common, {"grandoId"})},
        {"fetchAdditionalSongDetails", [&] { s.fetchAdditionalSongDetails("u-1", "p", 1, none); },
            "/music/songs/details/", with(player, {"profileId", "page"})},
        {"getBandsInTownInfo", [&] { s.getBandsInTownInfo(ids, none); }, "/music/bandsintown/",
            with(common, {"artists"})},
        {"getOpponentProfileDetailsList", [&] { s.getOpponentProfileDetailsList("u-1", "p", none); },
            "/user/profile/opponent-details/", with(player, {"profileId"})},
        {"getOpponentProfileDetailsFromGrandoId", [&] { s.getOpponentProfileDetailsFromGrandoId("u-1", "g", none); },
            "/user/profile/opponent-details/", with(player, {"profileGrandoId"})},
        {"reportProfile", [&] { s.reportProfile("u-1", "fb"); }, "/user/profile/report/", with(player, {"fbId"})},
        {"trackCampaignClick", [&] { s.trackCampaignClick(3, "c"); }, "/campaign/track/",
            with(common, {"clicks", "cId"})},
        {"updateOneTimeOffer", [&] { s.updateOneTimeOffer("u-1", "vip", none); }, "/interstitial/one-time-offer/",
            with(player, {"offerType"})},
        {"reportSong",
            [&] {
                s.reportSong(data({{"userId", "u-1"}, {"song", "s"}, {"reason", "Other"}}), none);
            },
            "/music/songs/report/", with(player, {"song", "reason"})},
        {"claimDailyBonus",
            [&] {
                s.claimDailyBonus(data({{"userId", "u-1"}}), none);
            },
            "/user/daily-bonus/claim/", player},
        {"tradeDailyBonus",
            [&] {
                s.tradeDailyBonus(data({{"userId", "u-1"}}), none);
            },
            "/user/daily-bonus/trade/", player},
    };
    // A row added or removed has to change this number too, so a method cannot drop out of the
    // table unnoticed.
    ASSERT_EQ(cases.size(), 67u);
    // The shared log still holds requests of earlier tests. The mark is taken before the first
    // send, so reading from it yields this test's requests and not an older one with the same path
    // and keys.
    int64_t mark = server.logMark();
    // One at a time, as the game sends them: a burst of many would fill the connection pool.
    for (const auto& c : cases) {
        c.send();
        ASSERT_TRUE(loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); })) << c.method;
    }
    // Each case takes the first entry of its path with exactly its keys; the ping may come between.
    auto unmatched = [&](std::vector<testing::LoggedRequest> entries) {
        // The entries come in by value because matching erases from them; each poll below
        // therefore starts from a full copy of the log. The result holds pointers into cases,
        // valid because that vector is const and outlives the calls.
        std::vector<const Case*> missing;
        for (const auto& c : cases) {
            // Matching by path alone would not do: "/user/profile/details/" is sent once with the
            // player keys plus profileFbId and once with the common keys plus grandoId. A matched
            // entry is erased afterwards, so one request cannot satisfy two rows.
            auto found = std::find_if(entries.begin(), entries.end(), [&](const testing::LoggedRequest& e) {
                Keys keys;
                for (const auto& [name, value] : e.form)
                    keys.insert(name);
                // The sets must be equal, so an extra field fails a row just as a missing one
                // does: a getUserData request that also carried isPremium would not match. Since
                // keys is a set, a field sent twice counts once.
                return e.path == c.path && keys == c.keys && e.method == "POST" && e.status == 200;
            });
            if (found == entries.end())
                missing.push_back(&c);
            else
                entries.erase(found);
        }
        return missing;
    };
    // The log is polled rather than read once, so an entry that arrives late still counts. The
    // result of the wait is dropped on purpose of the next loop, which reads the log again and
    // names each method that has no match.
    loop->runUntil([&] { return unmatched(server.log(mark, "game")).empty(); }, 30000);
    for (const Case* c : unmatched(server.log(mark, "game")))
        ADD_FAILURE() << c->method << " sent nothing to " << c->path << " with exactly its keys, as POST answered 200";
    // Every reply is in before the client goes: a transfer cut short would spoil its connection.
    EXPECT_TRUE(loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); }));
}

// Sends hand-made data through call() to see which code the server gives for a bad session, a bad
// shape or a missing member. The logout has to come last, because the player's token is refused
// from then on.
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
    // The player's id is filled in only when a row has no userId of its own. An empty string
    // counts as its own, so the "empty player id" row really sends "" and is answered UnknownUser.
    auto body = [&](std::initializer_list<std::pair<std::string, rt::Value>> members) {
        rt::Value v = rt::Value::object(members);
        if (!v.hasOwn("userId"))
            v.set("userId", id);
        return v;
    };
    // The flags "[1]" and the songs "{}" are strings holding JSON of the other shape, a list where
    // an object is due and the reverse. The password row builds its object directly instead of
    // through body(), so that no userId is added to a call made without a player.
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
        // For a success row the error handler does not run and error stays empty, which equals the
        // row's "". One comparison thus covers both outcomes.
        EXPECT_EQ(error, c.error);
    }

    // Flags are kept, and the logged-out token is refused afterwards.
    auto flagged = TriggerFuture<rt::Value>::create();
    calls.setUserFlags(
        id, rt::Value::object({{"seenIntro", true}}), ServerCallManager::futureToCallback(flagged), nullptr);
    ASSERT_TRUE(loop->runUntil([&] { return flagged->isComplete(); }));
    rt::Value flags;
    flagged->onSuccess([&](const rt::Value& v) { flags = v.get("data"); });
    // strictEquals asks for the boolean itself, so a flag that came back as 1 or as the text
    // "true" would fail here.
    EXPECT_TRUE(flags.get("seenIntro").strictEquals(rt::Value(true)));

    int64_t mark = server.logMark();
    calls.logout(id, "iPhone");
    // logout() gives the test nothing to wait on, so the log tells when the request has arrived.
    // Without this wait the next call could be answered while the token is still good. The mark,
    // taken just before, keeps logouts of other tests out of the count.
    ASSERT_TRUE(loop->runUntil([&] { return server.log(mark, "game", "/user/logout/").size() == 1; }));
    auto after = TriggerFuture<rt::Value>::create();
    calls.getUserFlags(id, ServerCallManager::futureToCallback(after));
    ASSERT_TRUE(loop->runUntil([&] { return after->isComplete(); }));
    std::string error;
    after->onError([&](const Failure& f) { error = f.toString(); });
    EXPECT_EQ(error, "AUTHENTICATION_FAILED");
}

// The local game server's state seen through the client: challenges and their turns, the
// catalogue, chat, likes, the daily spin, offers, permalinks, best matches and profiles.

TEST_F(GameServerEndpointsTest, ARoundGoesFromItsCreatorToTheOpponentAndCountsForTheWinner)
{
    // The round runs through its states in order: "init" while ann has yet to play,
    // "secondPlayerTurn" once her answers are stored, "completed" after bob's. The checks between
    // the steps depend on that order, as do the refusals for whoever is not due.
    Player ann = newPlayer("round_ann");
    Player bob = newPlayer("round_bob");

    EXPECT_EQ(getQuiz(ann, bob).error, "MissingGenre") << "a new round needs a playlist";
    // The refused call before this one left no pairing behind: the same two players now get a
    // fresh round in state "init".
    Answer created = getQuiz(ann, bob, "2");
    ASSERT_EQ(created.error, "");
    rt::Value quiz = created.value.get("quiz");
    EXPECT_EQ(created.value.get("opponentId").toString(), bob.id);
    EXPECT_EQ(created.value.get("opponentName").toString(), "round_bob");
    EXPECT_EQ(quiz.get("createdBy").toString(), ann.id);
    EXPECT_EQ(quiz.get("currentState").toString(), "init");
    EXPECT_EQ(quiz.get("genreId").toString(), "2");
    ASSERT_EQ(quiz.get("questions").asArray()->length(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        auto question = quiz.get("questions").at(i);
        ASSERT_EQ(question.get("songs").asArray()->length(), 4u);
        int right = question.get("answerIndex").toInt32();
        EXPECT_TRUE(right >= 0 && right < 4);
        // Every choice carries samples the storage service serves.
        auto song = question.get("songs").at(static_cast<std::size_t>(right));
        // rfind with position 0 can match at the very start only, so the result 0 means the
        // address begins with the storage prefix. A prefix found further along would give npos
        // instead.
        EXPECT_EQ(song.get("songUrl").toString().rfind(server.url("storage") + "/samples/", 0), 0u);
        EXPECT_TRUE(song.get("songUrls").get("aac-/stereo/15s/HD/").isString());
    }

    EXPECT_EQ(getQuiz(bob, ann).error, "NotUserTurn") << "the creator plays first";
    // Read before the answers go out, because the check below expects exactly ten coins more than
    // this balance for the five right answers.
    int64_t cashBefore = static_cast<int64_t>(userData(ann).value.get("user").get("cash").toNumber());
    Answer first = finish(ann, bob, quiz, true);
    ASSERT_EQ(first.error, "");
    EXPECT_EQ(static_cast<int64_t>(first.value.get("cash").toNumber()), cashBefore + 10) << "coins for right answers";
    EXPECT_TRUE(first.value.get("newAchievements").isArray());
    EXPECT_EQ(finish(ann, bob, quiz, true).error, "NotUserTurn") << "a turn is stored once";

    // Bob's payload announces the new challenge until he plays it.
    Answer bobs = userData(bob);
    ASSERT_EQ(bobs.value.get("newChallenges").asArray()->length(), 1u);
    EXPECT_EQ(bobs.value.get("newChallenges").at(0).get("id").toString(), ann.id);
    // Ann's challenge is bob's first pairing, so 30 - 1 leaves 29, although he did not open the
    // pairing himself.
    EXPECT_EQ(bobs.value.get("quizToCreate").toInt32(), 29) << "one pairing of thirty";

    Answer second = getQuiz(bob, ann);
    ASSERT_EQ(second.error, "");
    EXPECT_EQ(second.value.get("quiz").get("currentState").toString(), "secondPlayerTurn");
    // The second player receives the first one's answers inside the questions. The 1200 is the
    // time finish() sent for ann's right answers, so this shows that her turn was stored and
    // handed on.
    EXPECT_EQ(second.value.get("quiz").get("questions").at(0).get("firstUserAnswer").get("answerTime").toInt32(), 1200);
    ASSERT_EQ(finish(bob, ann, second.value.get("quiz"), false).error, "");

    // Ann won: the pairing in her start-up payload says so from her side.
    rt::Value pvp = userData(ann).value.get("pvp");
    ASSERT_TRUE(pvp.isArray());
    ASSERT_EQ(pvp.asArray()->length(), 1u);
    rt::Value pairing = pvp.at(0);
    // The a side is the player who opened the pairing, not whoever reads the payload: in the
    // refusal test below, cid's payload lists eve as aId. Ann is both opener and reader here, so
    // a's scores are hers.
    EXPECT_EQ(pairing.get("aId").toString(), ann.id);
    EXPECT_EQ(pairing.get("bId").toString(), bob.id);
    EXPECT_EQ(pairing.get("aWeeklyScore").toInt32(), 1);
    EXPECT_EQ(pairing.get("aGlobalScore").toInt32(), 1);
    EXPECT_EQ(pairing.get("bWeeklyScore").toInt32(), 0);
    EXPECT_TRUE(pairing.get("hasWonPreviousQuiz").strictEquals(rt::Value(true)));
    EXPECT_EQ(pairing.get("quiz").get("currentState").toString(), "completed");
    EXPECT_EQ(pairing.get("chat").get("chatStatus").get("state").toString(), "OK")
        << "a completed round opens the chat";

    // The second player starts the next round at once: he played the last turn and saw how it
    // ended, so it is not shown to him again.
    EXPECT_EQ(getQuiz(ann, bob, "1").error, "NotUserTurn");
    // With the round completed it is bob's turn to open the next one, which is why ann was just
    // refused even though she named a playlist. His reply carries no previousQuiz.
    Answer next = getQuiz(bob, ann, "3");
    ASSERT_EQ(next.error, "");
    EXPECT_EQ(next.value.get("quiz").get("createdBy").toString(), bob.id);
    EXPECT_FALSE(next.value.hasOwn("previousQuiz"));

    Answer stats = as(bob, [&](auto done) {
        calls.getStats(rt::Value::object({{"userId", bob.id}, {"opponentId", ann.id}}), done);
    });
    rt::Value history = stats.value.get("history");
    ASSERT_TRUE(history.isArray());
    // The history runs from oldest to newest, so its last entry is the current week. Scores are
    // given from the asking player's side: bob asks, so userScore is his 0 and opponentScore is
    // ann's 1. The playlist entry is keyed by "2", the genre of the round they finished.
    rt::Value week = history.at(history.asArray()->length() - 1);
    EXPECT_EQ(week.get("userScore").toInt32(), 0);
    EXPECT_EQ(week.get("opponentScore").toInt32(), 1);
    EXPECT_EQ(week.get("playlistsPlayed").get("2").get("opponent").toInt32(), 1);
}

// The steps share one set of pairings and run in a fixed order. Cid and dee start with a seeded
// round at dee's turn; cid and eve must stay unpaired until the end, since a refusal row and a
// later control call both count on it.
TEST_F(GameServerEndpointsTest, ChallengePathsRefuseWithTheCodesTheClientCompares)
{
    Player cid = newPlayer("codes_cid");
    Player dee = newPlayer("codes_dee");
    Player eve = newPlayer("codes_eve");
    // An id that no player has, with a token that is real. The row using it expects UnknownUser
    // and not AUTHENTICATION_FAILED, so the code tells that the id was the trouble.
    Player nobody {"987654320", cid.token};
    // A pairing the control call makes, at the opponent's turn.
    server.control("POST", "/game/challenges",
        R"({"userId":")" + cid.id + R"(","opponentId":")" + dee.id + R"(","state":"secondPlayerTurn"})");
    // The control call reports a refusal by throwing std::runtime_error. The seeded pairing above
    // must exist first, or this request would succeed and make it.
    EXPECT_THROW(server.control(
                     "POST", "/game/challenges", R"({"userId":")" + cid.id + R"(","opponentId":")" + dee.id + R"("})"),
        std::runtime_error)
        << "a pairing is made once";

    auto chat = [&](const Player& from, const Player& to, const std::string& text) {
        return as(from, [&](auto done) {
            calls.sendMessage(rt::Value::object({{"userId", from.id}, {"opponentId", to.id}, {"message", text}}), done);
        });
    };
    auto nudge = [&](const Player& from, const Player& to) {
        return as(from, [&](auto done) {
            calls.nudgeUser(rt::Value::object({{"opponentId", to.id}, {"userId", from.id}}), done);
        });
    };
    // Dee is the player whose turn it is, so the call gets past the turn check that would answer
    // NotUserTurn. What remains is a list with one answer that does not fit the quiz of the
    // pairing.
    auto wrongCount = [&] {
        auto data = rt::Value::object({{"userId", dee.id},
            {"answers", rt::Value::array({rt::Value::object({{"answerTime", 1}, {"answerIndex", 0}})})},
            {"opponentId", cid.id}});
        return as(dee, [&](auto done) { calls.sendQuizResult(data, done, nullptr); });
    };
    struct Case {
        const char* name;
        std::function<Answer()> send;
        const char* error;
    };
    const Case cases[] = {
        {"an unknown opponent",
            [&] {
                // Only the id of the opponent is used for this call, so the token can stay empty;
                // the session is cid's.
                return getQuiz(cid, Player {"987654320", {}}, "1");
            },
            "UnkownOpponent"},
        {"oneself", [&] { return getQuiz(cid, cid, "1"); }, "UnkownOpponent"},
        {"an unknown playlist", [&] { return getQuiz(cid, eve, "99"); }, "MissingGenre"},
        {"the opponent's turn", [&] { return getQuiz(cid, dee); }, "NotUserTurn"},
        {"the answers of another quiz", wrongCount, "GENERIC_ERROR"},
        {"a result without a pairing",
            [&] {
                return finish(eve, dee, rt::Value::object({{"questions", rt::Value::newArray()}}), true);
            },
            "UnkownOpponent"},
        {"a nudge on one's own turn", [&] { return nudge(dee, cid); }, "NotUserTurn"},
        {"a nudge on the opponent's turn", [&] { return nudge(cid, dee); }, ""},
        {"chat without a pairing", [&] { return chat(cid, eve, "hello"); }, "WrongChatStatus"},
        {"an empty message", [&] { return chat(cid, dee, ""); }, "InvalidMessage"},
        {"an unknown player", [&] { return getQuiz(nobody, dee, "1"); }, "UnknownUser"},
    };
    // Rows run from top to bottom on the same stored state. A refused getQuiz must not create a
    // pairing: the row with playlist "99" names cid and eve, and the later chat row still expects
    // WrongChatStatus because they have none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.send().error, c.error);
    }
    // Before a completed round the chat is locked: the message does not pass.
    Answer locked = chat(cid, dee, "hello");
    EXPECT_EQ(locked.error, "");
    // A locked chat is not a failure of the call: error is empty and sendStatus carries the
    // refusal. Without a pairing, as in the table above, the same call does fail with a code.
    EXPECT_EQ(locked.value.get("sendStatus").toString(), "Refused");

    // A random opponent is someone the player has no pairing with yet.
    Answer random = as(eve, [&](auto done) {
        // The data holds "random" in place of an opponentId, which getQuiz() of the fixture always
        // sends, so the call is made directly here.
        calls.getQuiz(rt::Value::object({{"userId", eve.id}, {"random", 1}, {"genreId", "5"}}), done);
    });
    ASSERT_EQ(random.error, "");
    EXPECT_NE(random.value.get("opponentId").toString(), eve.id);
    // Eve and cid are paired by a control call further down. If this round had already paired
    // them, that call would throw, as a pairing is made once.
    EXPECT_NE(random.value.get("opponentId").toString(), cid.id);
    EXPECT_TRUE(random.value.get("isRandomEncounter").strictEquals(rt::Value(true)));

    // A deleted pairing is refused to both players, and stays listed with its deleter.
    ASSERT_EQ(as(dee,
                  [&](auto done) {
                      calls.deletePvpStatus(
                          rt::Value::object({{"opponentId", cid.id}, {"userId", dee.id}, {"reportUser", false}}), done);
                  })
                  .error,
        "");
    EXPECT_EQ(getQuiz(dee, cid).error, "PvpDeleted");
    // A playlist is named here, as for a new round, and the answer is still PvpDeleted: deletion
    // is checked for the player who did not delete as well, and a new round does not revive the
    // pairing.
    EXPECT_EQ(getQuiz(cid, dee, "1").error, "PvpDeleted");
    rt::Value pvp = userData(cid).value.get("pvp");
    // This count has to be read before eve's pairing is made below, after which cid's list holds
    // two.
    ASSERT_EQ(pvp.asArray()->length(), 1u);
    EXPECT_EQ(pvp.at(0).get("deleterId").toString(), dee.id);

    // A completed round opens the chat; the message is kept and counted for the receiver.
    server.control("POST", "/game/challenges",
        R"({"userId":")" + eve.id + R"(","opponentId":")" + cid.id + R"(","state":"completed"})");
    Answer sent = chat(eve, cid, "good game");
    ASSERT_EQ(sent.error, "");
    EXPECT_EQ(sent.value.get("sendStatus").toString(), "Ok");
    rt::Value list = userData(cid).value.get("pvp");
    // Cid's list now has the deleted pairing with dee and the one with eve, so the right entry is
    // searched by its opener instead of by position. If it is absent, counted stays false and the
    // check after the loop fails.
    bool counted = false;
    for (std::size_t i = 0; i < list.asArray()->length(); ++i) {
        if (list.at(i).get("aId").toString() == eve.id)
            counted = list.at(i).get("chat").get("count").toInt32() == 1
                && list.at(i).get("chat").get("messagesReceivedCount").toInt32() == 1;
    }
    EXPECT_TRUE(counted) << "the unread message is in the receiver's pairing";
    // The chat's reply arrives decoded.
    rt::Value meeting;
    // The request goes out in cid's session, which the userData(cid) call above left in game.user.
    // The handler is given directly rather than through a future, so the wait below watches for
    // meeting to become defined.
    calls.getLatestChatMessages(rt::Value::object({{"userId", cid.id}, {"opponentId", eve.id}}),
        [&](const rt::Value& decoded) { meeting = decoded; });
    ASSERT_TRUE(loop->runUntil([&] { return !meeting.isUndefined(); }));
    EXPECT_EQ(meeting.get("meetInfo").get("type").toString(), "login");
}

// One player's state is carried through the whole test: playlists, coins, power-ups, likes and the
// daily spin. Later expectations are worked out from the cash and playlists of earlier steps, so
// moving a purchase changes the numbers after it.
TEST_F(GameServerEndpointsTest, CatalogueLikesDailySpinAndPermalinkComeFromTheStoredState)
{
    Player fay = newPlayer("shop_fay");
    server.control("POST", "/game/players/" + fay.id, R"({"genres":[]})"); // no starter playlists: the shop's first
    auto buy = [&](const std::string& genreId) {
        return as(fay, [&](auto done) {
            calls.purchaseGenre(rt::Value::object({{"userId", fay.id}, {"genreId", genreId}}), done);
        });
    };
    Answer payload = userData(fay);
    EXPECT_EQ(payload.value.get("config").get("starterMessages").at(0).get("text").toString(), "Good game!");
    rt::Value record = payload.value.get("user");
    // The starting balance for the sums below: cash - 100 after playlist "1", then less the price
    // of the power-up pack. The two refused purchases in between must take nothing, or the second
    // sum would not come out.
    int64_t cash = static_cast<int64_t>(record.get("cash").toNumber());

    // A purchase takes the playlist's price and adds the playlist to the player's own.
    Answer bought = buy("1");
    ASSERT_EQ(bought.error, "");
    EXPECT_EQ(static_cast<int64_t>(bought.value.get("cash").toNumber()), cash - 100);
    EXPECT_EQ(bought.value.get("genreId").toString(), "1");
    EXPECT_EQ(buy("1").error, "GenreAlreadyOwned");
    EXPECT_EQ(buy("99").error, "MissingGenre");
    rt::Value genres = userData(fay).value.get("user").get("genres");
    ASSERT_EQ(genres.asArray()->length(), 1u);
    EXPECT_EQ(genres.at(0).get("genreName").toString(), "Pop Parade");
    // Playlist "1" is the only one fay owns, since her starter list was emptied, so switching it
    // off would leave her with none.
    EXPECT_EQ(as(fay,
                  [&](auto done) {
                      calls.deactivateGenre(rt::Value::object({{"userId", fay.id}, {"genreId", "1"}}), done);
                  })
                  .error,
        "TooFewGenresForUser");

    // Power-ups are bought from the list with coins.
    Answer packs = as(fay, [&](auto done) { calls.getPowerUpsList(done); });
    rt::Value pack = packs.value.get("powerupList").at(0);
    int64_t powerups = static_cast<int64_t>(userData(fay).value.get("user").get("powerups").toNumber());
    Answer refill = as(fay, [&](auto done) {
        calls.purchasePowerUp(rt::Value::object({{"userId", fay.id}, {"productId", pack.get("productId")}}), done);
    });
    ASSERT_EQ(refill.error, "");
    EXPECT_EQ(refill.value.get("cash").toNumber(), static_cast<double>(cash - 100) - pack.get("price").toNumber());
    EXPECT_EQ(refill.value.get("powerup").toNumber(), static_cast<double>(powerups) + pack.get("count").toNumber());

    Answer details = as(fay, [&](auto done) { calls.getPlaylistInfo(fay.id, "2", done); });
    EXPECT_EQ(details.value.get("details").get("genreId").toString(), "2");
    EXPECT_TRUE(details.value.get("details").get("songs").isArray());
    // Pages are counted from zero: pages 0 and 1 hold five songs each, so page 2 holds 12 - 2 * 5
    // = 2 and is the last.
    Answer page = as(fay, [&](auto done) { calls.getNextSongsInfo(fay.id, "2", 2, done); });
    EXPECT_EQ(page.value.get("songs").asArray()->length(), 2u) << "twelve songs, pages of five";
    EXPECT_TRUE(page.value.get("hasReachedEnd").strictEquals(rt::Value(true)));
    Answer offers = as(fay, [&](auto done) { calls.getAdvertisedPlaylists(fay.id, done); });
    // Fay owns one playlist at this point, so seven others remain to be offered. Buying another
    // one earlier in the test would lower this count.
    EXPECT_EQ(offers.value.get("playlists").asArray()->length(), 7u) << "the playlists not owned";
    Answer featured = as(fay, [&](auto done) { calls.getFeaturedPlaylist(fay.id, "", done); });
    EXPECT_EQ(featured.value.get("featuredPlaylist").get("type").toString(), "free");

    // Likes: the map of each asked song to the asked players who like it. The like search is
    // asked with a social-network token, which must be one the social network gave out.
    server.control("POST", "/facebook/tokens", R"({"fbToken":"fb-token","facebookId":"fb-shop-fay"})");
    // like() takes no reply handler, so the test waits until no call is open before it asks who
    // likes what. The session is still fay's from the last as() call.
    calls.like(rt::Value::array({"101", "102"}), fay.id, "fb-token");
    ASSERT_TRUE(loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); }));
    Answer likes = as(fay, [&](auto done) {
        calls.getLikedObjects(
            rt::Value::array({rt::Value(fay.id)}), rt::Value::array({"101", "103"}), "fb-token", done, nullptr);
    });
    // Fay liked 101 and 102, and 101 and 103 are asked for. The song nobody asked about likes
    // comes back with an empty list, not as a missing key, while 102 was not in the question.
    EXPECT_EQ(likes.value.get("101").at(0).toString(), fay.id);
    EXPECT_EQ(likes.value.get("103").asArray()->length(), 0u);

    // The daily spin: the board's winning tile is paid once.
    rt::Value board = userData(fay).value.get("user").get("dailyBonus");
    ASSERT_TRUE(board.isObject());
    rt::Value items = board.get("items");
    ASSERT_EQ(items.asArray()->length(), 9u);
    rt::Value won;
    // The board is searched for its winning tile because neither its place nor its kind is fixed.
    // With no winner won stays undefined and the assertion after the loop ends the test.
    for (std::size_t i = 0; i < 9; ++i) {
        if (items.at(i).get("winner").toBoolean())
            won = items.at(i);
    }
    ASSERT_TRUE(won.isObject());
    // A coin or power-up win pays its label; a playlist win (a picture, no frame) adds a playlist.
    bool playlist = won.get("frameName").toString().empty();
    // The kind of win is read off the frame name: empty means a playlist and is checked as
    // "genres", one containing "Coins" means "cash", and what is left means "powerups". The label
    // is a number to add only in the last two cases.
    bool coins = won.get("frameName").toString().find("Coins") != std::string::npos;
    const char* paid = playlist ? "genres" : coins ? "cash" : "powerups";
    // Puts the three kinds of win on one scale: the number of playlists owned, or the balance
    // itself. A user without a genres list counts as zero playlists.
    auto amount = [&](const rt::Value& user) {
        return playlist ? static_cast<double>(user.get(paid).isArray() ? user.get(paid).asArray()->length() : 0)
                        : user.get(paid).toNumber();
    };
    // Read right before the claim, so the difference is the win alone. A playlist win must raise
    // it by 1, and a tile labelled 50 by 50.
    double before = amount(userData(fay).value.get("user"));
    Answer claimed = as(fay, [&](auto done) { calls.claimDailyBonus(rt::Value::object({{"userId", fay.id}}), done); });
    ASSERT_EQ(claimed.error, "");
    EXPECT_EQ(amount(claimed.value.get("user")), before + (playlist ? 1 : won.get("label").toNumber()));
    // The board is gone from the user once it has been claimed, which is what makes the second
    // claim below fail with GENERIC_ERROR instead of paying again.
    EXPECT_FALSE(claimed.value.get("user").hasOwn("dailyBonus"));
    EXPECT_EQ(as(fay,
                  [&](auto done) {
                      calls.claimDailyBonus(rt::Value::object({{"userId", fay.id}}), done);
                  })
                  .error,
        "GENERIC_ERROR");

    // A permalink resolves to the song with its sample under "soundUrl".
    std::string text;
    game.user->setUserId(fay.id);
    // The reply is taken as text and parsed by the test, unlike replies that go through
    // futureToCallback. The wait ends when text is no longer empty; the token in game.user is
    // still fay's from the last as() call.
    calls.processYouTubePermalink("104", fay.id, [&](const rt::Value& body) { text = body.toString(); });
    ASSERT_TRUE(loop->runUntil([&] { return !text.empty(); }));
    rt::Value song = rt::JSON::parse(text);
    EXPECT_EQ(song.get("id").toString(), "104");
    EXPECT_EQ(song.get("soundUrl").toString(), server.url("storage") + "/samples/free/104.mp3");
}

TEST_F(GameServerEndpointsTest, BestMatchesAndProfilesDescribeOtherPlayers)
{
    Player gus = newPlayer("match_gus");
    Player hal = newPlayer("match_hal");
    // Both players end up owning playlist "4" and nothing else. The compatibility of 100 and the
    // playlist at position 0 checked below hold only because their lists are the same and have one
    // entry.
    for (const Player* p : {&gus, &hal}) {
        server.control("POST", "/game/players/" + p->id, R"({"genres":[]})"); // "4" their only playlist
        ASSERT_EQ(as(*p,
                      [&](auto done) {
                          calls.purchaseGenre(rt::Value::object({{"userId", p->id}, {"genreId", "4"}}), done);
                      })
                      .error,
            "");
    }

    // Suggestions are players without a pairing, renewed at a time to come.
    Answer matches = as(gus, [&](auto done) { calls.getBestMatchesDetails(gus.id, done); });
    ASSERT_EQ(matches.error, "");
    rt::Value list = matches.value.get("details");
    ASSERT_TRUE(list.isArray());
    EXPECT_GT(list.asArray()->length(), 0u);
    for (std::size_t i = 0; i < list.asArray()->length(); ++i)
        EXPECT_NE(list.at(i).get("id").toString(), gus.id);
    EXPECT_GT(matches.value.get("reset").toNumber(), 1.7e9);

    Answer details = as(gus, [&](auto done) {
        // Two ids are asked for and one of them belongs to nobody. The reply then has one entry
        // and no error, whereas asking for the profile of that same id, at the end of the test,
        // fails with UnknownUser.
        calls.getOpponentsDetails(gus.id, rt::Value::array({rt::Value(hal.id), rt::Value("987654320")}), done);
    });
    ASSERT_EQ(details.value.get("details").asArray()->length(), 1u) << "unknown players are left out";
    rt::Value card = details.value.get("details").at(0);
    EXPECT_EQ(card.get("name").toString(), "match_hal");
    EXPECT_EQ(card.get("musicCompatibility").toInt32(), 100) << "the same playlists";
    EXPECT_EQ(card.get("playlists").at(0).get("genreId").toString(), "4");

    // A profile comes under "data", its likes paged.
    game.user->setUserId(hal.id);
    // like() is called directly and not through as(), so hal's session has to be put in place by
    // hand. The next as() call switches back to gus.
    game.user->setServerToken(hal.token);
    calls.like(rt::Value::array({"301", "302"}), hal.id, "fb-token");
    ASSERT_TRUE(loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); }));
    Answer profile
        = as(gus, [&](auto done) { calls.getProfileDetails(gus.id, ProfileId::createFromId(hal.id), done); });
    rt::Value page = profile.value.get("data");
    EXPECT_EQ(page.get("id").toString(), hal.id);
    EXPECT_EQ(page.get("userPlaylists").at(0).get("genreId").toString(), "4");
    // The likes keep the order in which they were sent, 301 and then 302, so position 1 is the
    // second song.
    EXPECT_EQ(page.get("likes").get("data").at(1).get("id").toString(), "302");
    EXPECT_FALSE(page.get("likes").hasOwn("nextPage")) << "two likes fit one page";
    // The card carries hal's platform id beside his game id. The lookup by platform id must lead
    // to the same profile, which the check on hal.id confirms.
    std::string platformId = card.get("brimId").toString();
    Answer byPlatform = as(gus, [&](auto done) { calls.getProfileDetailsFromGrandoId(gus.id, platformId, done); });
    EXPECT_EQ(byPlatform.value.get("data").get("id").toString(), hal.id) << "a profile asked for without a session";
    Answer unknown
        = as(gus, [&](auto done) { calls.getProfileDetails(gus.id, ProfileId::createFromId("987654320"), done); });
    EXPECT_EQ(unknown.error, "UnknownUser");
}

// Each reply a screen reads through a record, as the local game server answers it to a seeded
// player, reads whole into its typed members.
TEST_F(GameServerEndpointsTest, EachReplyAScreenReadsReadsThroughItsRecord)
{
    // Names and a social id of this run's own: the shared server keeps the players of earlier tests.
    static int run = 0;
    // The process id separates runs against a server that is still up, and the counter separates
    // repeats within one process. With process id 4321 the first run gives the tag "43211", the
    // name "fay43211" and the social id "7743211".
    const std::string tag = std::to_string(::getpid()) + std::to_string(++run);
    const std::string joFuid = "77" + tag;
    const Player fay = newPlayer("fay" + tag);
    const Player gil = newPlayer("gil" + tag);
    // Players who never met fay, so that the best matches have someone to list; jo is a friend of
    // hers on the social network.
    newPlayer("jo" + tag, joFuid);
    // The returned players are not needed, as hal and ivy merely have to exist without a pairing
    // with fay. Gil will not do for that, because the next call pairs him with her.
    newPlayer("hal" + tag);
    newPlayer("ivy" + tag);
    server.control("POST", "/game/challenges",
        R"({"userId":")" + fay.id + R"(","opponentId":")" + gil.id + R"(","state":"completed"})");
    // Seeds two weeks: 2 to 1 for fay a week ago and 1 to 0 in the current one. The weekly
    // statistics below are read back against these numbers.
    server.control("POST", "/game/weeks",
        R"({"userId":")" + fay.id + R"(","opponentId":")" + gil.id
            + R"(","weeks":[{"weeksAgo":1,"userWins":2,"opponentWins":1},{"weeksAgo":0,"userWins":1,"opponentWins":0}]})");
    server.control("POST", "/game/achievements", R"({"userId":")" + fay.id + R"(","progress":{"quizzer":12}})");

    auto badges = Achievement::listFromJson(
        as(fay, [&](auto done) { calls.getAchievementsProgress(fay.id, done); }).value, "Achievements");
    // The reader's result is tested before it is dereferenced, here and for the other records
    // below; ASSERT ends the test where EXPECT would go on to use an empty result.
    ASSERT_TRUE(badges);
    ASSERT_EQ(badges->size(), 1u);
    EXPECT_EQ(badges->front().name, "ACHIEVEMENT_QUIZZER");
    EXPECT_EQ(badges->front().progress, 12);
    EXPECT_EQ(badges->front().goal, 50);
    // The flag is true while progress is 12 and the goal is 50, so completed cannot be worked out
    // from those two numbers and has to be read from the reply.
    EXPECT_TRUE(badges->front().completed);
    EXPECT_TRUE(badges->front().image);

    auto weeks = WeeklyStats::listFromJson(
        as(fay,
            [&](auto done) {
                calls.getStats(rt::Value::object({{"userId", fay.id}, {"opponentId", gil.id}}), done);
            })
            .value,
        "Stats");
    ASSERT_TRUE(weeks);
    ASSERT_EQ(weeks->size(), 2u) << "oldest first, this week last";
    EXPECT_EQ(weeks->front().userScore, 2);
    EXPECT_EQ(weeks->front().opponentScore, 1);
    ASSERT_EQ(weeks->front().playlists.size(), 1u);
    EXPECT_EQ(weeks->front().playlists[0].genreId, "1");
    EXPECT_FALSE(weeks->front().playlists[0].name.empty());
    // The playlist's wins must add up to the week's: 2 for fay and 1 for gil make 3. The sum is
    // checked because the split between the two members is not the point here.
    EXPECT_EQ(weeks->front().playlists[0].user + weeks->front().playlists[0].opponent, 3);

    auto page = PlaylistSongPage::fromJson(
        as(fay, [&](auto done) { calls.getNextSongsInfo(fay.id, "1", 2, done); }).value, "Songs");
    ASSERT_TRUE(page);
    // This is page 2 again, counted from zero, so the first ten of the twelve songs are skipped.
    ASSERT_EQ(page->songs.size(), 2u) << "the last two of twelve songs, five a page";
    EXPECT_TRUE(page->hasReachedEnd);
    EXPECT_TRUE(page->songs[0]->getArtist());

    auto matches = BestMatches::fromJson(
        as(fay, [&](auto done) { calls.getBestMatchesDetails(fay.id, done); }).value, "Best Matches");
    ASSERT_TRUE(matches);
    ASSERT_FALSE(matches->details.empty());
    EXPECT_TRUE(matches->details.front()->getOpponentId());
    EXPECT_GT(matches->reset, 0);

    const rt::Value config = as(fay, [&](auto done) {
        calls.getUserConfig(rt::Value::object({{"userId", fay.id}}), done);
    }).value.get("config");
    auto nudges = PresetMessage::listFromValue(config.get("nudgeMessages"), "Nudges");
    ASSERT_EQ(nudges.size(), 3u);
    EXPECT_EQ(nudges[0]->getMessage(), "Your turn!");

    auto slots = DisplayedFriends::fromJson(
        as(fay,
            [&](auto done) {
                calls.getDisplayedFriends(fay.id, rt::Value::array({joFuid}), done, [](const rt::Value&) {});
            })
            .value,
        "Displayed Friends");
    ASSERT_TRUE(slots);
    // Only jo's social id was passed as a playing friend, so she takes the first of three places
    // and the two left over hold the word "bestMatch" in place of an id.
    EXPECT_EQ(slots->slots, (std::vector<std::string> {joFuid, "bestMatch", "bestMatch"}))
        << "a playing friend without a game with the player, then best matches";

    // Fay asks for her own profile's opponents, so the reply is about the players she has a
    // pairing with. That is gil alone, and the map is keyed by his game id.
    const rt::Value opponents
        = as(fay, [&](auto done) { calls.getOpponentProfileDetailsList(fay.id, fay.id, done); }).value.get("data");
    auto activities = OpponentActivity::mapFromValue(opponents, "Opponent Profile Details");
    ASSERT_EQ(activities.size(), 1u) << opponents.toString();
    ASSERT_TRUE(activities.count(gil.id));
    // Whether gil counts as online is not fixed by the test, so the raw reply is the measure for
    // the record. It must be a boolean first: a missing member could otherwise pass unnoticed as a
    // plain false.
    const rt::Value online = opponents.get(gil.id).get("online");
    ASSERT_TRUE(online.isBoolean()) << "each opponent is marked online or not";
    EXPECT_EQ(activities[gil.id].online, online.asBoolean());
    EXPECT_GE(activities[gil.id].musicCompatibility, 0);
    EXPECT_LE(activities[gil.id].musicCompatibility, 100);
}

} // namespace
} // namespace brimble
