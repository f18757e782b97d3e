// The local servers' data fit the game a player plays: what a new player owns, what the shop sells,
// who can be challenged, what a live player sees and what the storage host serves, each checked
// against the services of an App run in this process.
#include "Accounts.h"
#include "App.h"
#include "AppTest.h"
#include "Digest.h"
#include "GameCatalogue.h"
#include "GamePlayers.h"
#include "GameShop.h"
#include "Pictures.h"
#include "Service.h"
#include "SmileyNames.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Gives each test a running app and one seeded player, who has two pairs of credentials:
// platformId with platformToken, and userId with token. The helpers game, platform and controlGet
// call the matching server and return the parsed body. They ask app for the address on each call,
// so they keep working after restart has moved the ports.
class GameDataTest : public devserver::testing::AppTest {
protected:
    GameDataTest()
        : AppTest("devserver-data")
    {
    }
    void SetUp() override
    {
        // The base goes first, as the calls below need its running app.
        AppTest::SetUp();
        json seeded = control("/users", {{"username", "newcomer"}, {"email", "newcomer@example.org"}});
        platformId = seeded["userId"].get<std::string>();
        platformToken = seeded["authToken"].get<std::string>();
        // userId is still empty here, so game adds no player and the platform's token is the one
        // sent. The reply brings the game's own id and token, which later calls use.
        payload = game("/user/get-create-grando/", {{"authToken", platformToken}});
        userId = payload["user"]["id"].get<std::string>();
        token = payload["user"]["token"].get<std::string>();
    }
    // The servers started again on the same data, on new ports.
    void restart()
    {
        // The old app is gone before the new one is built, so the two don't share the data
        // directory. SetUp isn't run again: userId and token from before must still be accepted,
        // and a service address a test kept from before is out of date.
        app.reset();
        devserver::Options options;
        options.dataDir = dir;
        options.listener.threads = 4;
        app = std::make_unique<devserver::App>(options);
        app->start();
    }
    // Posts as the fixture's player unless the form names a userId itself. Even an empty userId
    // counts as named: neither id nor token is added then, which lets a test call without a
    // player.
    json game(const std::string& path, httplib::Params form) const
    {
        // The form is a multimap, so emplace puts a second value beside one the caller gave
        // instead of replacing it. A caller with its own authToken must therefore give a userId
        // too, once the fixture has one.
        form.emplace("v", "1");
        form.emplace("version", "2.4.0");
        if (!userId.empty() && !form.count("userId")) {
            form.emplace("userId", userId);
            form.emplace("authToken", token);
        }
        auto result = client(app->service("game")->url()).Post(path, form);
        if (!result)
            throw std::runtime_error("no reply from " + path);
        // Refusals also come with status 200 and give their reason in the body's "error", so this
        // holds for calls a test expects to be refused.
        EXPECT_EQ(result->status, 200) << path << ": " << result->body;
        return json::parse(result->body);
    }
    // Adds the /api prefix and the player's platform token. The status isn't checked here; callers
    // look for "error" in the body.
    json platform(const std::string& path, httplib::Params form) const
    {
        form.emplace("apiVersion", "1.3.0");
        form.emplace("authToken", platformToken);
        auto result = client(app->service("platform")->url()).Post("/api" + path, form);
        if (!result)
            throw std::runtime_error("no reply from " + path);
        return json::parse(result->body);
    }
    json controlGet(const std::string& path) const
    {
        auto result = client(app->controlUrl()).Get(path);
        // A missing reply throws, which ends the test at its cause and not at a null result
        // further on.
        if (!result)
            throw std::runtime_error("no reply from control " + path);
        return json::parse(result->body);
    }
    // The platform ids the game server gives these game players, each known to the platform.
    void expectKnownToThePlatform(const std::vector<std::string>& gameIds) const
    {
        for (const auto& id : gameIds) {
            // Goes from the game id to the brimId in the profile, then asks the platform for that
            // id and expects the same one back.
            json profile = game("/user/profile/details/", {{"profileId", id}});
            std::string brimId = profile["data"].value("brimId", std::string());
            SCOPED_TRACE("game player " + id + ", platform id " + brimId);
            json user = platform("/user/" + brimId + "/get", {});
            EXPECT_FALSE(user.contains("error")) << user.dump();
            EXPECT_EQ(user.value("userId", std::string()), brimId);
        }
    }

    // The ids and tokens of one player, first the platform's and then the game server's.
    std::string platformId, platformToken, userId, token;
    // The game server's first reply, as it was in SetUp; what a test changes later doesn't show in
    // it.
    json payload;
};

TEST_F(GameDataTest, TheServersDataFitTheGame)
{
    const std::string storage = app->service("storage")->url();
    // One named check. An ASSERT inside run leaves only that lambda, so the checks after a failed
    // one still run.
    struct Check {
        const char* what;
        std::function<void()> run;
    };
    // The checks run in order on the same app and player, so later ones see what earlier ones did,
    // such as the coins given and the playlist bought.
    const std::vector<Check> checks {
        {"a new player owns starter playlists, each of which a quiz is played on",
            [&] {
                const json& genres = payload["user"]["genres"];
                ASSERT_TRUE(genres.is_array());
                EXPECT_GE(genres.size(), 3u);
                EXPECT_LE(genres.size(), 6u);
                // Built on the running app's own database, so it looks at the data the server
                // works with.
                devserver::GameCatalogue catalogue(app->database(), storage);
                for (const auto& genre : genres) {
                    std::string id = genre.value("genreId", std::string());
                    EXPECT_TRUE(genre.value("activated", false)) << id;
                    EXPECT_GE(catalogue.songs(id).size(), 4u) << id;
                    // The client joins the cover's file name to its covers' folder.
                    std::string cover = genre.value("picUrl", std::string());
                    EXPECT_EQ(cover.find('/'), std::string::npos) << id << ": " << cover;
                    auto fetched = client(storage).Get("/images/facebook/" + cover);
                    ASSERT_TRUE(fetched) << cover;
                    EXPECT_EQ(fetched->status, 200) << cover;
                    // Drawn for the playlist's id, as the client draws the playlist where it has no picture.
                    EXPECT_EQ(fetched->body, devserver::Pictures::cover(id, 100, 100)) << id << ": " << cover;
                }
            }},
        {"the best matches are players the platform knows",
            [&] {
                json matches = game("/best-matches/matches/", {});
                std::vector<std::string> ids;
                for (const auto& details : matches["details"])
                    ids.push_back(details["id"].get<std::string>());
                EXPECT_EQ(ids.size(), 3u) << matches.dump();
                expectKnownToThePlatform(ids);
            }},
        {"the bots are players the platform knows",
            [&] {
                std::vector<std::string> ids;
                // Held in a variable because the loop refers into it; looping over a member of the
                // temporary reply would leave a dangling reference.
                const json bots = controlGet("/game/bots");
                for (const auto& id : bots["bots"])
                    ids.push_back(id.get<std::string>());
                // With an empty list the check below would pass without looking at any bot.
                EXPECT_FALSE(ids.empty());
                expectKnownToThePlatform(ids);
            }},
        {"every shop playlist is one the game server plays, and a bought one makes a quiz",
            [&] {
                devserver::GameCatalogue catalogue(app->database(), storage);
                json playlists = devserver::GameShop(app->database()).playlists();
                ASSERT_GT(playlists.size(), 100u);
                for (const auto& record : playlists) {
                    std::string id = record.value("genreId", std::string());
                    // ASSERT ends the check at the first bad playlist, so a broken catalogue gives
                    // one failure and not a hundred.
                    ASSERT_TRUE(catalogue.genre(id)) << id;
                    ASSERT_GE(catalogue.songs(id).size(), 4u) << id;
                }
                std::string id = playlists[0]["genreId"].get<std::string>();
                // A large balance, so that the purchase tests the playlist and not the player's
                // coins.
                control("/game/players/" + userId, {{"cash", 100000}});
                json bought = game("/user/genre/add", {{"genreId", id}});
                ASSERT_FALSE(bought.contains("error")) << bought.dump();
                json quiz = game("/quiz/get/", {{"random", "1"}, {"genreId", id}});
                ASSERT_TRUE(quiz.contains("quiz")) << quiz.dump();
                EXPECT_EQ(quiz["quiz"]["genreId"], id);
                EXPECT_EQ(quiz["quiz"]["questions"].size(), 5u);
            }},
        {"a random opponent is found after every bot has a pairing with the player",
            [&] {
                const std::string genre = payload["user"]["genres"][0]["genreId"].get<std::string>();
                std::set<std::string> opponents;
                // The set drops repeats, so five entries after five quizzes mean that no opponent
                // came twice. The shop check above has already asked for one random quiz, so the
                // player doesn't start without pairings.
                for (int i = 0; i < 5; ++i) {
                    json quiz = game("/quiz/get/", {{"random", "1"}, {"genreId", genre}});
                    ASSERT_TRUE(quiz.contains("quiz")) << i << ": " << quiz.dump();
                    EXPECT_TRUE(quiz["isRandomEncounter"].get<bool>());
                    opponents.insert(quiz["opponentId"].get<std::string>());
                }
                EXPECT_EQ(opponents.size(), 5u);
            }},
        {"a live player sees the running tournament",
            [&] {
                // The player is made live by platformId, while the flag is then read from the game
                // server and the event from the platform, so both servers must know of it.
                control("/live/players", {{"userId", platformId}, {"cash", 500}, {"powerups", 3}});
                // A start below zero and an end above it put the present inside the event.
                control("/live/events",
                    {{"id", "now-on"}, {"name", "Friday Night Live"}, {"startIn", -60}, {"endIn", 3600},
                        {"playlists", {{"1", "Pop Parade"}}}});
                json flags = game("/user/flags/get/", {});
                EXPECT_TRUE(flags["data"].contains("isLiveUser")) << flags.dump();
                json events = platform("/live-events/get", {});
                ASSERT_FALSE(events.contains("error")) << events.dump();
                // Searches the whole reply for the id, so the check doesn't depend on where the
                // event sits in it.
                EXPECT_NE(events.dump().find("now-on"), std::string::npos) << events.dump();
            }},
        {"the storage host serves the chat's newer smiley set",
            [&] {
                auto result = client(storage).Get("/assets/smileys.json");
                ASSERT_TRUE(result);
                ASSERT_EQ(result->status, 200);
                json set = json::parse(result->body);
                ASSERT_TRUE(set["smileys"].is_object());
                // Keeps the loop below from passing on an empty or very short list of names.
                EXPECT_GT(devserver::smileyNames().size(), 10u);
                for (const auto& name : devserver::smileyNames())
                    EXPECT_TRUE(set["smileys"].contains(name)) << name;
                // rfind with position 0 can match only at the start, so a result of 0 means the
                // text begins with the prefix. The address checks use the same idiom.
                for (const auto& [name, picture] : set["smileys"].items())
                    EXPECT_EQ(picture.get<std::string>().rfind("iVBORw0KGgo", 0), 0u) << name << " is not a PNG";
            }},
        {"the shop home's category links show pictures the storage serves",
            [&] {
                // A GET with its parameters in the query, so it can't go through game, which
                // posts.
                auto home = client(app->service("game")->url())
                                .Get("/user/genre/shop", httplib::Params {{"userId", userId}, {"authToken", token}},
                                    httplib::Headers {});
                ASSERT_TRUE(home);
                ASSERT_EQ(home->status, 200) << home->body;
                // Counts the addresses looked at. Without the check on it at the end, a shop home
                // with no links would pass.
                size_t links = 0;
                for (const auto& section : json::parse(home->body)) {
                    if (section.value("type", std::string()) != "sections")
                        continue;
                    for (const auto& link : section["data"]) {
                        for (const auto& [language, url] : link["urls"].items()) {
                            ++links;
                            const std::string address = url.get<std::string>();
                            // The added slash makes the port match whole: without it an address on
                            // port 8080 would pass for a storage on port 80. It also means that
                            // the cut below leaves a path starting with a slash.
                            ASSERT_EQ(address.rfind(storage + "/", 0), 0u) << address << " is not on " << storage;
                            auto fetched = client(storage).Get(address.substr(storage.size()));
                            ASSERT_TRUE(fetched) << address;
                            EXPECT_EQ(fetched->status, 200) << address;
                            // The hex escape stops at the P, which is no hex digit, so the prefix
                            // is four bytes long.
                            EXPECT_EQ(fetched->body.rfind("\x89PNG", 0), 0u) << address;
                        }
                    }
                }
                EXPECT_GT(links, 0u);
            }},
    };
    for (const auto& check : checks) {
        SCOPED_TRACE(check.what);
        check.run();
    }
}

// A forgotten password reaches its end: the reset mail lands in the mailbox, its link's page sets
// the new password (hashed as the game hashes it), the game's log-in takes it and the link works
// once. The log-in's "confirm your address" popup resends without a player id: the mail goes to an
// address an account waits for, and its link confirms it.
TEST_F(GameDataTest, TheMailboxCarriesThePasswordResetAndTheConfirmationToTheirEnd)
{
    const std::string salt = "Tune Quiz rocks big!"; // the game's
    // The salt goes after the password; the other way round the hash would differ from the one the
    // reset page saves, and the log-in with the new password would fail.
    auto hashOf = [&](const std::string& password) { return devserver::sha256Hex(password + salt); };
    // An address under "emails" can be used to log in at once, while one under "pendingEmails", as
    // for the second account below, still waits for its confirmation.
    control("/users",
        {{"userId", "forgetful"}, {"username", "forgetful"}, {"emails", json::array({"forgetful@example.org"})},
            {"passwordHash", hashOf("old secret")}});
    // Posts by itself and not through platform, which would add the seeded player's token. No
    // reply gives a null json, which holds neither a token nor an error, so the expectations fail
    // without a crash.
    auto logIn = [&](const std::string& email, const std::string& password) {
        httplib::Params form {
            {"apiVersion", "1.3.0"}, {"appId", "Brimble"}, {"email", email}, {"passwordHash", hashOf(password)}};
        auto result = client(app->service("platform")->url()).Post("/api/user/account/authenticate", form);
        return result ? json::parse(result->body) : json();
    };
    // Takes the last mail listed for the address and gives its link only if it is of the expected
    // kind, otherwise an empty string.
    auto lastLink = [&](const std::string& to, const std::string& kind) {
        json mails = controlGet("/mail?to=" + to)["mails"];
        EXPECT_FALSE(mails.empty()) << to;
        return mails.empty() || mails.back()["kind"] != kind ? std::string() : mails.back()["link"].get<std::string>();
    };
    auto web = client(app->service("web")->url());
    // Cuts off the web server's address, as the web client already has it. The link must start
    // with that address; an empty one would make substr throw.
    auto pathOf = [&](const std::string& link) { return link.substr(app->service("web")->url().size()); };

    EXPECT_EQ(game("/user/passwordemail/", {{"email", "nobody@example.org"}})["error"], "USER_NOT_FOUND");
    json sent = game("/user/passwordemail/", {{"email", "forgetful@example.org"}});
    EXPECT_FALSE(sent.contains("error")) << sent.dump();
    const std::string link = lastLink("forgetful@example.org", "password");
    // Guards the steps below, which cut both the page's path and the code out of this link.
    ASSERT_NE(link.find("/password/reset?code="), std::string::npos) << link;
    auto form = web.Get(pathOf(link));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->status, 200);
    EXPECT_NE(form->body.find("name=\"password\""), std::string::npos);
    // The code is what follows "code=", five characters on, up to the end of the link.
    const std::string code = link.substr(link.find("code=") + 5);
    auto saved = web.Post("/password/reset", httplib::Params {{"code", code}, {"password", "new secret"}});
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, 200) << saved->body;
    EXPECT_TRUE(logIn("forgetful@example.org", "new secret").contains("authToken"));
    // The old password has to fail as well: the reset replaces it and doesn't add a second one.
    EXPECT_EQ(logIn("forgetful@example.org", "old secret")["error"], "INVALID_PASSWORD");
    auto again = web.Post("/password/reset", httplib::Params {{"code", code}, {"password", "third secret"}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 404) << "a link works once";

    control("/users",
        {{"userId", "waiting"}, {"username", "waiting"}, {"pendingEmails", json::array({"waiting@example.org"})},
            {"passwordHash", hashOf("secret")}});
    // The password is right, so the refusal is about the address alone. This is the state the
    // confirmation has to change.
    EXPECT_EQ(logIn("waiting@example.org", "secret")["error"], "REQUIRE_VERIFIED_EMAIL");
    // The empty userId keeps game from adding the seeded player, so the server has only the
    // address to go by.
    httplib::Params resend {{"userId", ""}, {"email", "waiting@example.org"}, {"mailType", "verify"}};
    json resent = game("/user/verify-email/", resend);
    EXPECT_FALSE(resent.contains("error")) << resent.dump();
    EXPECT_EQ(game("/user/verify-email/",
                  {{"userId", ""}, {"email", "stranger@example.org"}, {"mailType", "verify"}})["error"],
        "UnknownUser");
    const std::string confirm = lastLink("waiting@example.org", "confirm");
    // Opening the link is enough to confirm the address; unlike the reset, no form is posted after
    // it.
    auto confirmed = web.Get(pathOf(confirm));
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(confirmed->status, 200) << confirmed->body;
    EXPECT_TRUE(logIn("waiting@example.org", "secret").contains("authToken"));
}

// The daily spin never offers a playlist the player owns, and a trade takes back only the copy
// its claim added: a board a test fixes with an owned playlist pays nothing and trades nothing.
TEST_F(GameDataTest, TheDailySpinLeavesOwnedPlaylistsAlone)
{
    // Names and not ids, since a playlist tile carries the playlist's name as its label and no id.
    std::set<std::string> owned;
    for (const auto& genre : payload["user"]["genres"])
        owned.insert(genre["genreName"].get<std::string>());
    // Each pass looks at one day's board and then moves the server's day on by one, so the pick by
    // day reaches different playlists.
    for (int day = 0; day < 8; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        json board = game("/user/data/", {})["user"]["dailyBonus"];
        ASSERT_EQ(board["items"].size(), 9u) << board.dump();
        int playlists = 0;
        for (const auto& item : board["items"]) {
            // A picture marks a playlist tile; the coin and power-up tiles of a drawn board have
            // null here.
            if (item["picUrl"].is_string()) {
                ++playlists;
                EXPECT_FALSE(owned.contains(item["label"].get<std::string>())) << item.dump();
            }
        }
        // The newcomer owns only a few of the catalogue's playlists, so two are left to offer each
        // day; fewer would mean that coins had taken a place.
        EXPECT_EQ(playlists, 2);
        control("/game/day", {{"days", 1}});
    }

    // Asks the server on each call, so the state before and after a claim can be compared. As a
    // set it ignores order and repeats.
    auto ownedIds = [&] {
        std::set<std::string> ids;
        const json data = game("/user/data/", {});
        for (const auto& genre : data["user"]["genres"])
            ids.insert(genre["genreId"].get<std::string>());
        return ids;
    };
    // Puts a known board on the server's current day: eight tiles of 10 coins and, at index 4, the
    // winning playlist. Its non-empty picUrl is what makes the server take the tile for a
    // playlist.
    auto fixBoard = [&](const std::string& genreId) {
        json items = json::array();
        for (int i = 0; i < 9; ++i)
            items.push_back(i == 4 ? json {{"label", "Playlist " + genreId}, {"frameName", ""}, {"picUrl", "cover.png"},
                                {"genreId", genreId}}
                                   : json {{"label", "10"}, {"frameName", "smCoins"}});
        control("/game/daily-bonus", {{"userId", userId}, {"items", items}, {"winner", 4}});
    };
    const std::string mine = payload["user"]["genres"][0]["genreId"].get<std::string>();
    fixBoard(mine);
    const auto before = ownedIds();
    ASSERT_TRUE(before.contains(mine));
    // The claim goes through though the playlist is owned: it uses up the day's prize and adds
    // nothing, so the trade after it is refused.
    EXPECT_FALSE(game("/user/daily-bonus/claim/", {}).contains("error"));
    EXPECT_EQ(game("/user/daily-bonus/trade/", {})["error"], "GENERIC_ERROR") << "the player's own copy is not traded";
    EXPECT_EQ(ownedIds(), before);

    // Fixing the board again clears the claimed mark, so a second claim works on the same day.
    // Playlist 2 must be one the newcomer doesn't own, or the claim would add nothing and the
    // trade would be refused.
    fixBoard("2");
    // A won playlist pays no coins itself, so the whole difference of 100 between here and the end
    // comes from the trade.
    const int64_t cash = game("/user/data/", {})["user"]["cash"].get<int64_t>();
    EXPECT_FALSE(game("/user/daily-bonus/claim/", {}).contains("error"));
    EXPECT_TRUE(ownedIds().contains("2"));
    json traded = game("/user/daily-bonus/trade/", {});
    ASSERT_FALSE(traded.contains("error")) << traded.dump();
    EXPECT_EQ(traded["user"]["cash"], cash + 100);
    EXPECT_EQ(ownedIds(), before);
}

// The board kept for a day outlives the start that made it, but the storage's port does not: the
// covers a later start sends are this start's, for a board it kept and for one kept whole before.
TEST_F(GameDataTest, TheDailySpinsCoversPointAtTheStorageOfTheStartThatSendsThem)
{
    // The covers on today's board in tile order; tiles with a null picUrl are left out.
    auto covers = [&] {
        std::vector<std::string> urls;
        const json data = game("/user/data/", {});
        for (const auto& item : data["user"]["dailyBonus"]["items"]) {
            if (item["picUrl"].is_string())
                urls.push_back(item["picUrl"].get<std::string>());
        }
        return urls;
    };
    // Reads the storage address when it is called, so after a restart the covers are held to the
    // new port.
    auto expectServed = [&](const std::vector<std::string>& urls) {
        const std::string storage = app->service("storage")->url();
        ASSERT_EQ(urls.size(), 2u);
        for (const auto& url : urls) {
            ASSERT_EQ(url.rfind(storage + "/images/facebook/", 0), 0u) << url << " is not on " << storage;
            auto fetched = client(storage).Get(url.substr(storage.size()));
            ASSERT_TRUE(fetched) << url;
            EXPECT_EQ(fetched->status, 200) << url;
        }
    };
    const auto first = covers();
    expectServed(first);

    restart();
    // The day's stored board is sent again, so these are the same covers behind a new address and
    // not a new draw.
    expectServed(covers());

    // A board kept before holds the addresses of the start that made it; one elsewhere stays.
    const std::string storage = app->service("storage")->url();
    // Replaces everything from the last colon on, which gives the same host with port 1, an
    // address the running storage doesn't have.
    const std::string earlier = storage.substr(0, storage.rfind(':')) + ":1";
    auto rows = app->database().query("SELECT day, board FROM daily_bonus WHERE user_id = ?", json::array({userId}));
    // A single row shows that the restart used the day's board again.
    ASSERT_EQ(rows.size(), 1u);
    json board = json::parse(rows[0]["board"].get<std::string>());
    std::vector<std::string> paths;
    for (auto& item : board["items"]) {
        if (item["picUrl"].is_string()) {
            // Keeps the part from /images/ on, whatever stands before it, and puts the earlier
            // address in front.
            const std::string url = item["picUrl"];
            paths.push_back(url.substr(url.find("/images/")));
            item["picUrl"] = earlier + paths.back();
        }
    }
    // Tile 0 is a coin tile without a picture, so this adds a third cover, and it comes first in
    // the list. Its host is not the storage's, so it must come back unchanged, port included.
    board["items"][0]["picUrl"] = "https://pictures.example.org:8443/images/elsewhere.png";
    // Only the board column changes. The prize stays unclaimed, so the next call still offers this
    // board.
    app->database().run("UPDATE daily_bonus SET board = ? WHERE user_id = ?", json::array({board.dump(), userId}));
    const auto kept = covers();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0], "https://pictures.example.org:8443/images/elsewhere.png");
    expectServed({kept[1], kept[2]});
    // The earlier address has given way to this start's, and the path behind it is the same.
    EXPECT_EQ(kept[1], storage + paths[0]);
}

// The settings' location switch reaches the platform account: "/user/account/update" keeps the
// privacy flag and every later me object carries it; a flag the platform lacks changes nothing.
TEST_F(GameDataTest, TheAccountKeepsItsLocationPrivacyFlag)
{
    // Asks the platform anew on each call, so it shows what was stored and not just what the
    // update replied.
    auto me = [&] { return platform("/user/" + platformId + "/get", {})["privacySettings"]; };
    EXPECT_EQ(me()["showLocation"], false);
    struct Case {
        const char* sent;
        // Null for an update that is accepted.
        const char* error;
        // The flag expected afterwards, also when the update is refused.
        bool showLocation;
    };
    // The order matters, as each row starts from the flag the one before left. The second sends
    // only showGender and showLocation stays true, so updates are merged. The fourth has a valid
    // false beside an unknown name and still changes nothing, so a refused update isn't applied in
    // part.
    const Case cases[] = {
        {R"({"showLocation": true})", nullptr, true},
        {R"({"showGender": true})", nullptr, true},
        {R"({"showLocation": "yes"})", "INVALID_INPUT", true},
        {R"({"showLocation": false, "readMinds": true})", "INVALID_INPUT", true},
        {R"(["showLocation"])", "INVALID_INPUT", true},
        {R"({"showLocation": false})", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        json reply = platform("/user/account/update", {{"privacySettings", c.sent}});
        if (c.error)
            EXPECT_EQ(reply["error"], c.error);
        else
            EXPECT_EQ(reply["user"]["privacySettings"]["showLocation"], c.showLocation) << reply.dump();
        EXPECT_EQ(me()["showLocation"], c.showLocation);
    }
    // Set by the second row and still there after the last one, which sent showLocation alone.
    EXPECT_EQ(me()["showGender"], true);
    // An update without the privacySettings field is refused and not taken as an empty one.
    EXPECT_EQ(platform("/user/account/update", {})["error"], "INVALID_INPUT");
}

// Switching an owned playlist on or off costs what the switch's popup shows, the price "/version/"
// sends: 100 coins at first, charged both ways, refused without the coins.
TEST_F(GameDataTest, SwitchingAPlaylistCostsThePriceThePopupShows)
{
    auto shownPrice = [&] { return game("/version/", {})["playlistDeactivationPrice"]; };
    EXPECT_EQ(shownPrice(), 100);
    // Enough for two switches at 100 and not for a third: 250 goes to 150 and then 50, and 50 is
    // too little.
    control("/game/players/" + userId, {{"cash", 250}});
    struct Case {
        const char* path;
        const char* genreId;
        const char* error;
        // The balance after the step; a refusal leaves it where it was.
        int64_t cash;
    };
    const Case cases[] = {
        {"/user/genre/deactivate", "5", nullptr, 150},
        {"/user/genre/activate", "5", nullptr, 50},
        {"/user/genre/deactivate", "6", "NotEnoughtCash", 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.genreId);
        json reply = game(c.path, {{"genreId", c.genreId}});
        if (c.error)
            EXPECT_EQ(reply["error"], c.error);
        else
            EXPECT_EQ(reply["cash"], c.cash) << reply.dump();
        // Reads the balance again from the player's data, so a charge that is only shown in the
        // reply and not kept would fail.
        EXPECT_EQ(game("/user/data/", {})["user"]["cash"], c.cash);
    }
    // At a price of 0 the switch refused above goes through and the 50 coins stay, so the price
    // shown and the price charged follow the same setting.
    control("/game/settings", {{"activationCost", 0}});
    EXPECT_EQ(shownPrice(), 0);
    EXPECT_EQ(game("/user/genre/deactivate", {{"genreId", "6"}})["cash"], 50);
}

// Seeds the returning player, restarts, seeds again and expects every opponent's picture and
// playlist cover at the new storage address. A second seeding that kept the rows it found would
// leave the old port in them.
TEST_F(GameDataTest, ARestartedServerSeedsTheReturningPlayersOpponentsWithItsOwnStorageAddress)
{
    control("/game/returning-player", {{"userId", platformId}});
    const std::string before = app->service("storage")->url();
    // The servers start again and the returning player is seeded again, as each run of the game does.
    restart();
    const std::string storage = app->service("storage")->url();
    // With the same address on both starts the checks below would prove nothing.
    ASSERT_NE(storage, before);
    control("/game/returning-player", {{"userId", platformId}});
    json rows = game("/user/data/", {})["pvp"];
    ASSERT_EQ(rows.size(), 5u);
    // Made after the restart, since it works on the new app's database.
    devserver::Accounts accounts(app->database());
    for (const auto& row : rows) {
        SCOPED_TRACE(row["opponentGrandoId"].dump());
        // The opponent's picture, as the platform gives it to the home rows, the contacts and the chat.
        auto opponent = accounts.byId(row["opponentGrandoId"].get<std::string>());
        ASSERT_TRUE(opponent && opponent->profile["pictureUrl"].is_string());
        const std::string picture = opponent->profile["pictureUrl"].get<std::string>();
        EXPECT_EQ(picture.rfind(storage + "/pictures/returning-", 0), 0u) << picture;
        // Fetched as well, since an address with the right start could still lead to no picture.
        auto served = client(storage).Get(picture.substr(storage.size()));
        ASSERT_TRUE(served);
        EXPECT_EQ(served->status, 200) << picture;
        // The playlist's cover the row shows.
        EXPECT_EQ(row["quiz"]["genrePicUrl"].get<std::string>().rfind(storage + "/", 0), 0u) << row["quiz"].dump();
    }
}

} // namespace

// A profile shows its player online while a session of theirs is answering calls, with the time
// of the last one; not past the window, nor after the log-out, nor at all when they hide it.
TEST_F(GameDataTest, AProfileShowsItsPlayerOnlineWhileTheirCallsComeIn)
{
    // A set time for the servers' clock, so the last-online values can be worked out and the
    // window can pass without waiting.
    const double start = 2000000000;
    control("/clock", {{"now", start}});
    auto watcher = player("watcher");
    auto rival = player("rival");
    // Asked with the watcher's session, since a call by the rival would itself count as being
    // online.
    auto status = [&] {
        return call(watcher, "/user/profile/details/", {{"profileId", rival.id}})["data"]["onlineStatus"];
    };
    // act runs first; online and lastOnline are what the rival's profile must show after it.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool online;
        double lastOnline;
    };
    // The steps build on each other. One second past the window the flag goes off but the time
    // stays at start; the next ping moves the time to start plus the window plus 1, and the
    // log-out turns the flag off at once while that time stays.
    const std::vector<Step> steps {
        {"playing now", [&] { call(rival, "/user/ping/"); }, true, start},
        {"quiet past the window",
            [&] {
                control("/clock", {{"now", start + devserver::GamePlayers::ONLINE_WINDOW_SECONDS + 1}});
            },
            false, start},
        {"back at the game", [&] { call(rival, "/user/ping/"); }, true,
            start + devserver::GamePlayers::ONLINE_WINDOW_SECONDS + 1},
        {"logged out",
            [&] {
                call(rival, "/user/logout/", {{"deviceType", "iPhone"}});
            },
            false, start + devserver::GamePlayers::ONLINE_WINDOW_SECONDS + 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        json now = status();
        // The default of true makes a missing flag fail where offline is expected.
        EXPECT_EQ(now.value("isOnline", true), step.online) << now.dump();
        EXPECT_TRUE(now["lastOnline"].is_number()) << now.dump();
        // Reading a non-number as a double would throw and end the test, so the value is read only
        // after this check. The tolerance of 2 leaves room for time passing between the calls.
        if (now["lastOnline"].is_number()) {
            EXPECT_NEAR(now["lastOnline"].get<double>(), step.lastOnline, 2);
        }
    }
    // Hiding it: neither online nor a time, which the client reads as offline.
    auto hider = player("hider");
    call(hider, "/user/updatepush-status/", {{"shouldRemainOffline", "true"}});
    json hidden = call(watcher, "/user/profile/details/", {{"profileId", hider.id}})["data"]["onlineStatus"];
    // Compares the whole object, so a lastOnline sent beside the flag would fail.
    EXPECT_EQ(hidden, json({{"isOnline", false}}));
    // Null takes the set time away again.
    control("/clock", {{"now", nullptr}});
}
