// Contacts, groups and game records as a new player lives them, end to end against the local
// platform server: reaching people by id and by address, blocking, reporting, a group with an
// invitation, a companion app's game and a turn of the game's own with a nudge.

#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/services/AppService.h"
#include "brimsdk/services/chat/BrimTextMessage.h"
#include "brimsdk/services/connection/duo/DuoService.h"
#include "brimsdk/services/connection/group/BrimGroup.h"
#include "brimsdk/services/connection/group/GroupService.h"
#include "brimsdk/services/multiplayergame/BrimMultiplayerGame.h"
#include "brimsdk/services/multiplayergame/MultiplayerGameService.h"
#include "testing/brimsdk/ChatTestLibrary.h"

#include <algorithm>
#include <unistd.h>

namespace brim {

namespace {

using rt::Value;

// Adds a third player, Carol, to the server fixture, seeded anew for each test, together with
// short ways to the services and a means of changing the signed-in player halfway through a test.
class ContactsJourney : public testing::ChatServerLibrary {
protected:
    ContactsJourney()
    {
        const std::string url = server.url("platform");
        // The app's host is given without its scheme: find returns where "://" starts, and adding
        // 3 skips those three characters.
        Brim::appService().processAppData(
            Value::object({{"appId", "Brimble"}, {"host", Value(url.substr(url.find("://") + 3))}}));
        // The process id keeps runs apart and the counter keeps the tests of one run apart: the
        // second fixture of process 412 seeds the username "carol_412_2".
        static int n = 0;
        carolEmail = "carol." + std::to_string(::getpid()) + "_" + std::to_string(++n) + "@mail.test";
        Value carol = seed(R"({"username":"carol_)" + std::to_string(::getpid()) + "_" + std::to_string(n)
            + R"(","firstName":"Carol","emails":[")" + carolEmail + R"("]})");
        carolId = carol.get("userId").toString();
    }
    DuoService& duos() { return Brim::duoService(); }
    GroupService& groups() { return Brim::groupService(); }
    MultiplayerGameService& games() { return Brim::multiplayerGameService(); }
    // Call this only after settle(): the callback writes into a local by reference, so it has to
    // run before the method returns. A future that did not succeed leaves the default, which is
    // null for a pointer and empty for a list.
    template<typename T, typename F> T valueOf(const F& future)
    {
        T out {};
        future->onSuccess([&](const T& v) { out = v; });
        return out;
    }
    // Sorted, so that comparisons do not depend on the order in which the users are cached; the
    // expected side goes through sorted() for the same reason.
    std::vector<std::string> shown()
    {
        std::vector<std::string> out;
        for (const auto& user : duos().getCachedDisplayedContactList())
            out.push_back(user->id());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> sorted(std::vector<std::string> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Changes the identity and token held by the SDK without going through a login or logout, so
    // models loaded for one player can still be used after switching to the other.
    void signInAs(const std::string& id, const std::string& token)
    {
        Brim::accountService().processMeData(Value::object({{"userId", Value(id)}, {"authToken", Value(token)}}));
        Brim::setMeID(id);
    }
    std::string carolEmail;
    std::string carolId;
};

} // namespace

TEST_F(ContactsJourney, ANewPlayerReachesPeopleGroupsThemAndPlays)
{
    // Kept because signing in as Bob replaces the token, and Meg has to be signed in again
    // afterwards.
    const std::string meToken = Brim::authToken().value_or("");
    // Meg reaches Bob by his platform id and Carol by her address.
    auto toBob = duos().createDuoFromId("brimId_" + bobId, true);
    ASSERT_TRUE(settle(toBob));
    ASSERT_EQ(errorOf(toBob), "(succeeded)");
    auto bobDuo = valueOf<DuoService::DuoPtr>(toBob);
    ASSERT_NE(bobDuo, nullptr);
    EXPECT_EQ(bobDuo->id(), contactId) << "the contact they had already";
    auto toCarol = duos().createDuoFromId("email_" + carolEmail, true);
    ASSERT_TRUE(settle(toCarol));
    auto carolDuo = valueOf<DuoService::DuoPtr>(toCarol);
    ASSERT_NE(carolDuo, nullptr);
    ASSERT_NE(carolDuo->user(), nullptr);
    EXPECT_EQ(carolDuo->user()->id(), carolId);
    // createDuoFromId sends any identifier as it stands, so the refusal of this unknown kind comes
    // from the server. It accounts for the third "/contact/get" in the list of paths at the end.
    auto nobody = duos().createDuoFromId("pigeon_" + carolEmail);
    ASSERT_TRUE(settle(nobody));
    EXPECT_EQ(errorOf(nobody), "INVALID_INPUT");

    auto listed = duos().getDuos(true, false);
    ASSERT_TRUE(settle(listed));
    ASSERT_EQ(valueOf<DuoService::DuoList>(listed).size(), 2u);
    // Bob's message further down is sent into this chat, so it must exist by now.
    ASSERT_NE(bobDuo->chat(), nullptr);
    EXPECT_EQ(shown(), sorted({bobId, carolId}));

    // Blocking Bob hides him, and his messages no longer reach Meg.
    auto blocked = duos().blockDuo(bobDuo);
    ASSERT_TRUE(settle(blocked));
    ASSERT_EQ(errorOf(blocked), "(succeeded)");
    // No new listing is needed: the successful reply sets the state on the cached duo, and the
    // displayed list leaves out users who are blocked.
    EXPECT_EQ(shown(), std::vector<std::string> {carolId});
    signInAs(bobId, bobToken);
    auto refused = service().sendMessage(BrimTextMessage::createForSending(bobDuo->chat(), "hello?"));
    ASSERT_TRUE(settle(refused));
    EXPECT_EQ(errorOf(refused), "NOT_AVAILABLE");
    signInAs(meId, meToken);
    // Meg must be signed in again here, as it is her block that is lifted. unblockDuo sends a
    // request only while the duo is blocking; otherwise it completes at once.
    auto unblocked = duos().unblockDuo(bobDuo);
    ASSERT_TRUE(settle(unblocked));
    EXPECT_EQ(shown(), sorted({bobId, carolId}));

    auto reported = duos().reportUser(carolDuo->user(), "rude");
    ASSERT_TRUE(settle(reported));
    ASSERT_EQ(errorOf(reported), "(succeeded)");
    // Reporting changes nothing in the SDK's own models, so the server is asked what it received.
    Value reports = rt::JSON::parse(server.control("GET", "/reports")).get("reports");
    // The whole list is searched, since a server shared by the tests may hold reports from others.
    bool found = false;
    for (const auto& r : reports.asArray()->items)
        found = found || (r.get("userId").toString() == carolId && r.get("reason").toString() == "rude");
    EXPECT_TRUE(found);

    // A group with Bob and someone known only by an address, renamed, then left.
    auto made = groups().createGroup({bobDuo->user()}, {"email_nobody@mail.test"}, std::string("Trip"));
    ASSERT_TRUE(settle(made));
    ASSERT_EQ(errorOf(made), "(succeeded)");
    auto group = valueOf<GroupService::GroupPtr>(made);
    ASSERT_NE(group, nullptr);
    // Two users and one invited address: 2 + 1 = 3.
    EXPECT_EQ(group->memberCount(), 3u);
    EXPECT_EQ(group->pendingIdentifiers(), std::vector<std::string> {"email_nobody@mail.test"});
    auto renamed = groups().updateTopicForGroup(group, "Trip 2");
    ASSERT_TRUE(settle(renamed));
    EXPECT_EQ(group->topic(), "Trip 2");
    auto events = service().getMessages(group->chat(), false);
    ASSERT_TRUE(settle(events));
    EXPECT_EQ(group->chat()->messageCount(), 2u) << "Bob's join and the new topic";
    auto left = groups().leaveGroup(group);
    ASSERT_TRUE(settle(left));
    EXPECT_EQ(groups().getCachedGroupById(group->id()), nullptr);

    // The companion app's game comes with the contacts.
    server.control("POST", "/games",
        R"({"connectionId":")" + contactId + R"(","appId":"Flickory","state":"turn_)" + meId + R"("})");
    // The game was created directly on the server, so the SDK learns of it only by listing the
    // contacts again, whose entries can carry game records.
    auto again = duos().getDuos(true, false);
    ASSERT_TRUE(settle(again));
    auto flickory = Brim::appService().getCachedApp("Flickory");
    ASSERT_NE(flickory, nullptr);
    auto companion = games().getCachedGamesOfApp(flickory);
    ASSERT_EQ(companion.size(), 1u);
    // The server names the player whose turn it is; as that is Meg's own id, her side shows
    // "myTurn".
    EXPECT_EQ(companion[0]->state(), "myTurn");

    // A turn of the game's own, a nudge once Bob has waited, and the game deleted. The wait is set
    // here, as the server is shared by every test of the run and an earlier one may have shortened it.
    server.control("POST", "/games/nudgeWait", R"({"ms":86400000})");
    auto started = games().createOrUpdateGame(bobDuo, "myTurnNew");
    ASSERT_TRUE(settle(started));
    ASSERT_EQ(errorOf(started), "(succeeded)");
    auto game = valueOf<MultiplayerGameService::GamePtr>(started);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->state(), "myTurnNew");
    auto passed
        = games().createOrUpdateGame(bobDuo, "opponentTurn", Value::object({{"scores", Value::object({{meId, 3}})}}));
    ASSERT_TRUE(settle(passed));
    // The model from the first call is checked, not the second reply, which shows that the update
    // reached the existing object. With a wait of 86400000 ms, one day, the turn has not lasted
    // long enough to allow a nudge.
    EXPECT_EQ(game->state(), "opponentTurn");
    EXPECT_EQ(game->myScore(), 3u);
    server.control("POST", "/games/nudgeWait", R"({"ms":0})");
    // With the wait now 0 the turn is ripe for a nudge, but the cached record changes only when it
    // is fetched again.
    auto looked = games().getGames(bobDuo, Brim::app());
    ASSERT_TRUE(settle(looked));
    EXPECT_EQ(game->state(), "opponentTurnNudge");
    auto nudged = games().nudgeGame(game, "your move");
    ASSERT_TRUE(settle(nudged));
    EXPECT_EQ(errorOf(nudged), "(succeeded)");
    Value notes = rt::JSON::parse(server.control("GET", "/notifications")).get("notifications");
    // Other tests may have left notifications on the shared server, so there is a lower bound
    // instead of an exact count, and only the last entry is examined.
    ASSERT_GE(notes.asArray()->items.size(), 1u);
    EXPECT_EQ(notes.asArray()->items.back().get("recipientId").toString(), bobId);
    auto deleted = games().deleteGame(game);
    ASSERT_TRUE(settle(deleted));
    EXPECT_EQ(errorOf(deleted), "(succeeded)");
    EXPECT_TRUE(games().getCachedGamesOfApp(Brim::app()).empty());

    std::vector<std::string> seen;
    for (const auto& path : paths()) {
        // Keeps the requests this journey is about and drops the rest, then cuts the four
        // characters of "/api": "/api/contact/get" becomes "/contact/get".
        if (path.starts_with("/api/contact/") || path.starts_with("/api/group/") || path.starts_with("/api/game")
            || path.starts_with("/api/client/notification") || path.ends_with("/report"))
            seen.push_back(path.substr(4));
    }
    // The nudge's two requests travel side by side: either may arrive first.
    if (seen.size() > 18)
        std::sort(seen.begin() + 16, seen.begin() + 18);
    const std::string c = "/contact/id/" + contactId;
    const std::string g = "/group/" + group->id();
    // Nineteen paths in order. Indexes 16 and 17 belong to the nudge, and sorting them puts
    // "/client/notification/send" before "/game/update"; index 18 is the deletion, which also
    // travels as "/game/update".
    EXPECT_EQ(seen,
        (std::vector<std::string> {"/contact/get", "/contact/get", "/contact/get", "/contact/list", c + "/block",
            c + "/message/send", c + "/unblock", "/user/" + carolId + "/report", "/group/create", g + "/update",
            g + "/message/get", g + "/leave", "/contact/list", "/game/update", "/game/update", "/game/get",
            "/client/notification/send", "/game/update", "/game/update"}));
}

TEST_F(ContactsJourney, ACompanionAppsGamesComeFromItsOwnHost)
{
    // Everything from the last colon on, the port included, is appended to the companion's host
    // name below, so both names lead to the same local server.
    const std::string url = server.url("platform");
    // The companion's record carries the player's token for its host, as the platform hands it out.
    auto flickory = Brim::appService().processAppData(
        Value::object({{"appId", "Flickory"}, {"host", Value("flickory.apps.localhost" + url.substr(url.rfind(':')))},
            {"authToken", Value(Brim::authToken().value_or(""))}}));
    server.control("POST", "/games",
        R"({"connectionId":")" + contactId + R"(","appId":"Flickory","state":"turn_)" + bobId + R"("})");
    server.control("POST", "/games",
        R"({"connectionId":")" + contactId + R"(","appId":"Brimble","state":"turn_)" + bobId + R"("})");
    // Makes the contact known to the SDK straight from data, without listing the contacts first.
    Brim::duoService().processDuoData(Value::object({{"contactId", Value(contactId)}, {"userId", Value(bobId)}}));
    auto listed = games().getGames(nullptr, flickory);
    ASSERT_TRUE(settle(listed));
    ASSERT_EQ(errorOf(listed), "(succeeded)");
    auto got = valueOf<MultiplayerGameService::GameList>(listed);
    // Two records were seeded for the same contact, one per app, so a size of 1 shows that the
    // other app's record stayed out.
    ASSERT_EQ(got.size(), 1u) << "only the app of the host addressed";
    EXPECT_EQ(got[0]->app(), flickory);
    // The turn is Bob's, which Meg's side shows as "opponentTurn".
    EXPECT_EQ(got[0]->state(), "opponentTurn");
}

TEST_F(ContactsJourney, AnIdWithPathCharactersArrivesAsOneSegment)
{
    // The id holds a slash, a question mark and a percent sign. Put into a path unencoded, it
    // would split into segments and a query; encoded it is "a%2Fb%3Fc%25d".
    server.control("POST", "/contacts", R"({"users":[")" + meId + R"(",")" + carolId + R"("],"contactId":"a/b?c%d"})");
    auto odd = duos().processDuoData(Value::object({{"contactId", "a/b?c%d"}, {"userId", Value(carolId)}}));
    ASSERT_NE(odd, nullptr);
    auto blocked = duos().blockDuo(odd);
    ASSERT_TRUE(settle(blocked));
    EXPECT_EQ(errorOf(blocked), "(succeeded)");
    // The local state is put back to live, so only the server's answer can make the duo blocking
    // again. Without this the check below would pass on what blockDuo itself had set.
    odd->changeProperty("_contactState", Value(std::string("live")));
    auto fetched = duos().getDuosFromIds(false, {"a/b?c%d"});
    ASSERT_TRUE(settle(fetched));
    EXPECT_TRUE(odd->isBlocking()) << "the platform blocked that very contact";
    auto perContact = games().getGames(odd);
    ASSERT_TRUE(settle(perContact));
    EXPECT_EQ(errorOf(perContact), "(succeeded)");
}

} // namespace brim
