// Multiplayer game records: the turn state read for the player, scores and the open address, and
// the turn, nudge, delete and list requests.

#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/services/AppService.h"
#include "brimsdk/services/connection/duo/DuoService.h"
#include "brimsdk/services/connection/group/BrimGroup.h"
#include "brimsdk/services/connection/group/GroupService.h"
#include "brimsdk/services/multiplayergame/BrimMultiplayerGame.h"
#include "brimsdk/services/multiplayergame/MultiplayerGameService.h"
#include "testing/brimsdk/BrimLogCapture.h"
#include "testing/brimsdk/ChatTestLibrary.h"

namespace brim {

namespace {

using brimble::testing::ScriptedReply;
using rt::Value;

// One contact, "k1" with user "u1", and one group, "g1", with no server behind them: these tests
// work on records in the store.
class GameRecordTest : public testing::ChatTestLibrary {
protected:
    GameRecordTest()
    {
        contact = Brim::duoService().processDuoData(Value::object({{"contactId", "k1"}, {"userId", "u1"}}));
        group = Brim::groupService().processGroupData(Value::object({{"groupId", "g1"}}));
    }
    MultiplayerGameService& games() { return Brim::multiplayerGameService(); }
    // Without an owner the game goes to the contact. A test that needs a null owner must call
    // processGameData itself, since null here means the default.
    MultiplayerGameService::GamePtr game(const char* json, const std::shared_ptr<BrimConnection>& owner = nullptr)
    {
        return games().processGameData(rt::JSON::parse(json), owner ? owner : contact);
    }
    std::shared_ptr<BrimDuo> contact;
    std::shared_ptr<BrimGroup> group;
};

// For tests that send requests: a scripted local server answers, and its log shows what was sent.
class GameServerTest : public testing::ChatServerLibrary {
protected:
    // Optional fields keep a member that was not sent apart from one sent empty.
    struct LoggedFields {
        std::optional<std::string> state;
        std::optional<std::string> connectionId;
        std::optional<std::string> data;
    };
    GameServerTest()
    {
        // The game's own requests go to its host: here the local platform server.
        const std::string url = server.url("platform");
        Brim::appService().processAppData(
            Value::object({{"appId", "Brimble"}, {"host", Value(url.substr(url.find("://") + 3))}}));
        contact = Brim::duoService().processDuoData(
            Value::object({{"contactId", Value(contactId)}, {"userId", Value(bobId)}}));
    }
    MultiplayerGameService& games() { return Brim::multiplayerGameService(); }
    // A reply in the keyed shape with no "appId", so the service has to supply the app. `extra`
    // goes straight after the state value and must therefore bring its own leading comma.
    std::string gameReply(const std::string& state, const std::string& extra = "")
    {
        return R"({"update":{"game":{")" + contactId + R"(":{"state":")" + state + "\"" + extra + "}}}}";
    }
    // Reads the log from `mark` on, so requests made before the mark are left out.
    std::vector<LoggedFields> sentTo(const std::string& path)
    {
        std::vector<LoggedFields> out;
        for (const auto& entry : server.log(mark, "platform", "/api" + path))
            out.push_back({entry.field("state"), entry.field("connectionId"), entry.field("data")});
        return out;
    }
    std::shared_ptr<BrimDuo> contact;
};

} // namespace

// The signed-in user is "me" and the opponent "u1". The same raw form reads differently depending
// on whose id it holds, and the suffix picks the new-turn or nudge variant.
TEST_F(GameRecordTest, TheRawStateReadsForThePlayer)
{
    struct Row {
        const char* raw;
        std::optional<std::string> state;
    };
    const std::vector<Row> rows = {
        {"deletedBy_u1", "deleted"},
        {"deleted", "deleted"},
        {"turn_me_firstTurn", "myTurnNew"},
        {"turn_me", "myTurn"},
        {"turn_u1_canNudge", "opponentTurnNudge"},
        {"turn_u1", "opponentTurn"},
        {"", std::nullopt},
    };
    auto record = game(R"({"appId":"Flickory"})");
    for (const auto& row : rows) {
        // Sets the raw state directly, so one record runs through all rows without a message for
        // each. The last row shows that an empty raw state reads as no state.
        record->changeProperty("_rawState", Value(std::string(row.raw)));
        EXPECT_EQ(record->state(), row.state) << row.raw;
    }
}

TEST_F(GameRecordTest, OneRecordPerConnectionAndAppAnnouncedOnRealChanges)
{
    std::vector<std::string> changes;
    // Listens before the first message, because that message already changes the state from
    // nothing to "turn_u1".
    games().gameStateChanged->add(
        [&](const MultiplayerGameService::GamePtr& g) { changes.push_back(g->rawState().value_or("")); });
    auto first
        = game(R"({"appId":"Flickory","state":"turn_u1","lastUpdatedAt":"t1","data":{"scores":{"me":7,"u1":""}}})");
    // Same state, but with data as JSON text under the other member name. Its scores must join the
    // earlier ones, not replace them: 7 from the first message and 40 from the second are both
    // read below.
    auto again = game(R"({"appId":"Flickory","state":"turn_u1","customData":"{\"globalScores\":{\"u1\":40}}"})");
    // State signals are only queued by processGameData; without this release the list of changes
    // would still be empty.
    Brim::signalQueue().releaseSignalDispatchQueue();
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->id(), "k1:Flickory");
    // Two messages, one entry: the second repeats the state and so announces nothing.
    EXPECT_EQ(changes, std::vector<std::string> {"turn_u1"});
    EXPECT_EQ(first->lastActionAt(), "t1");
    EXPECT_EQ(first->myScore(), 7u);
    EXPECT_EQ(first->opponentScore(), 0u) << "an empty score";
    EXPECT_EQ(first->opponentGlobalScore(), 40u);
    EXPECT_EQ(first->myGlobalScore(), 0u) << "no entry";
    EXPECT_EQ(first->score(nullptr), 0u);
    EXPECT_EQ(first->opponent(), contact->user());

    BrimLogCapture log;
    // Each refusal logs one line, in the order of the calls. The second passes its null owner
    // directly, past the fixture's default.
    EXPECT_EQ(game(R"({"state":"turn_me"})"), nullptr);
    EXPECT_EQ(games().processGameData(rt::JSON::parse(R"({"appId":"Flickory"})"), nullptr), nullptr);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("attempting to create a game without appId!"), std::string::npos);
    EXPECT_NE(log.lines()[1].find("owner is null"), std::string::npos);

    // The same app in a group is a separate record, so the app has two games while the user's list
    // keeps just the contact's.
    auto ofGroup = game(R"({"appId":"Flickory"})", group);
    EXPECT_EQ(ofGroup->opponent(), nullptr);
    EXPECT_EQ(games().getCachedGamesOfUser(contact->user()), std::vector<MultiplayerGameService::GamePtr> {first});
    EXPECT_EQ(games().getCachedGamesOfApp(first->app()).size(), 2u);
}

// Starts with an app that has no address, then adds what is missing until the address can be
// built.
TEST_F(GameRecordTest, TheOpenAddressNeedsEveryPart)
{
    auto record = game(R"({"appId":"Flickory"})");
    EXPECT_EQ(record->openURL(), std::nullopt) << "the app has no address yet";
    Brim::appService().processAppData(
        Value::object({{"appId", "Flickory"}, {"openUrls", Value::array({"flickory://"})}}));
    Brim::userService().processUserData(Value::object({{"userId", "u1"}}));
    // The opponent's id forms the path; the own id and the running app's id form the query.
    EXPECT_EQ(record->openURL(), "flickory://challenge/u1/?userId=me&appId=Brimble");
    // An id with reserved characters must be escaped, or its slash and ampersand would change the
    // structure of the address: "a/b&c" becomes "a%2Fb%26c".
    auto odd = Brim::duoService().processDuoData(Value::object({{"contactId", "k2"}, {"userId", "a/b&c"}}));
    EXPECT_EQ(games().processGameData(rt::JSON::parse(R"({"appId":"Flickory"})"), odd)->openURL(),
        "flickory://challenge/a%2Fb%26c/?userId=me&appId=Brimble");
    // A group game has no opponent to put into the path, so there is no address even though the
    // app has one.
    EXPECT_EQ(game(R"({"appId":"Flickory"})", group)->openURL(), std::nullopt);
}

TEST_F(GameRecordTest, RefusedWithoutSending)
{
    // Reads the flag right after onError without waiting, so it is true just for a future that had
    // already failed when it was returned.
    auto failed = [](const auto& future) {
        bool refused = false;
        future->onError([&] { refused = true; });
        return refused;
    };
    EXPECT_TRUE(failed(games().createOrUpdateGame(group, "myTurn")));
    EXPECT_TRUE(failed(games().getGames(group)));
    EXPECT_TRUE(
        failed(games().getGames(nullptr, Brim::appService().processAppData(Value::object({{"appId", "Grandwell"}})))));
    // The contact has no game yet, so there is no opponent to give the turn to.
    EXPECT_TRUE(failed(games().createOrUpdateGame(contact, "opponentTurn")));
    EXPECT_TRUE(failed(games().createOrUpdateGame(contact, "sideways")));
    // The game belongs to an app that is not the running one.
    EXPECT_TRUE(failed(games().deleteGame(game(R"({"appId":"Flickory"})"))));

    // No connection, no application given and none running: an error, not a null connection.
    if (auto running = Brim::app())
        Store::instance().removeModel(running);
    ASSERT_EQ(Brim::app(), nullptr);
    BrimLogCapture log;
    EXPECT_TRUE(failed(games().getGames()));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("laws of physics"), std::string::npos) << log.lines()[0];
}

// Follows one game through creation, passing the turn, a nudge and deletion, then checks the four
// update requests together at the end.
TEST_F(GameServerTest, TurnsNudgesAndDeletionsGoToTheGamesHost)
{
    scriptReply("/game/update", gameReply("turn_" + meId + "_firstTurn"));
    auto created = games().createOrUpdateGame(contact, "myTurnNew", Value::object({{"round", 1}}));
    ASSERT_TRUE(settle(created));
    ASSERT_EQ(errorOf(created), "(succeeded)");
    ASSERT_EQ(contact->games().size(), 1u);
    // This pointer is kept for the whole test. Its state changes with later replies because they
    // update the same record.
    auto record = std::dynamic_pointer_cast<BrimMultiplayerGame>(contact->games()[0]);
    EXPECT_EQ(record->state(), "myTurnNew");
    EXPECT_EQ(record->app(), Brim::app()) << "the reply's game is this app's";

    scriptReply("/game/update", gameReply("turn_" + bobId + "_canNudge"));
    // Sent without game data, to check below that "{}" goes out instead of null.
    auto passed = games().createOrUpdateGame(contact, "opponentTurn");
    ASSERT_TRUE(settle(passed));
    EXPECT_EQ(record->state(), "opponentTurnNudge");

    // The only state in which a nudge is allowed re-sends the opponent's turn.
    scriptReply("/game/update", gameReply("turn_" + bobId));
    scriptReply("/client/notification/send", R"({"success":true})");
    auto nudged = games().nudgeGame(record, "your move");
    ASSERT_TRUE(settle(nudged));
    EXPECT_EQ(errorOf(nudged), "(succeeded)");
    auto notes = server.log(mark, "platform", "/api/client/notification/send");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].field("recipientId"), bobId);
    EXPECT_EQ(notes[0].field("senderId"), meId);

    // A reply without "update" is enough here, since a deletion does not read the reply's content.
    scriptReply("/game/update", R"({"success":true})");
    auto deleted = games().deleteGame(record);
    ASSERT_TRUE(settle(deleted));
    EXPECT_TRUE(contact->games().empty());
    EXPECT_TRUE(games().getCachedGames().empty());

    auto sent = sentTo("/game/update");
    ASSERT_EQ(sent.size(), 4u);
    // The request carries the bare turn; the "_firstTurn" and "_canNudge" endings come from the
    // replies alone.
    EXPECT_EQ(sent[0].state, "turn_" + meId);
    EXPECT_EQ(sent[0].connectionId, contactId);
    EXPECT_EQ(sent[0].data, R"({"round":1})");
    EXPECT_EQ(sent[1].state, "turn_" + bobId);
    EXPECT_EQ(sent[1].data, "{}");
    EXPECT_EQ(sent[2].state, "turn_" + bobId);
    EXPECT_EQ(sent[3].state, "deletedBy_" + meId);
}

TEST_F(GameServerTest, AFullListSweepsAPerConnectionOneKeeps)
{
    auto own = Brim::app();
    // Belongs to the running app, so it falls within the later sweep, and to a contact that no
    // reply mentions.
    auto stale = games().processGameData(Value::object({{"appId", "Brimble"}}),
        Brim::duoService().processDuoData(Value::object({{"contactId", "old"}, {"userId", "u-old"}})));
    // Even an empty reply must not remove anything when a single connection was asked for.
    scriptReply("/game/get", R"({"update":{"game":{}}})");
    auto one = games().getGames(contact, own);
    ASSERT_TRUE(settle(one));
    EXPECT_EQ(Store::instance().getModel<BrimMultiplayerGame>(stale->id()), stale) << "kept";

    scriptReply("/game/list", gameReply("turn_" + meId));
    // With no arguments the running app's whole list is requested; it names just the one contact,
    // so the stale game goes.
    auto all = games().getGames();
    ASSERT_TRUE(settle(all));
    EXPECT_EQ(errorOf(all), "(succeeded)");
    EXPECT_EQ(Store::instance().getModel<BrimMultiplayerGame>(stale->id()), nullptr) << "swept";
    ASSERT_EQ(games().getCachedGames().size(), 1u);
    EXPECT_EQ(games().getCachedGames()[0]->connection(), contact);

    // The per-contact list names its contact and user; an entry without an app yields nothing.
    mark = server.logMark();
    // The second entry has no "appId", and a request by contact alone has no app to fill in, so it
    // is skipped with a warning. Both entries name the same contact, so the connection in hand
    // serves for both.
    server.script(
        ScriptedReply("platform", "/api/multiplayerGame/contact/" + contactId + "/list")
            .withBody(R"({"games":[{"appId":"Flickory","state":"turn_)" + bobId + R"(","contactId":")" + contactId
                + R"(","userId":")" + bobId + R"("},{"state":"x","contactId":")" + contactId + R"("}]})"));
    BrimLogCapture log;
    auto perContact = games().getGames(contact);
    ASSERT_TRUE(settle(perContact));
    size_t count = 0;
    perContact->onSuccess([&](const MultiplayerGameService::GameList& list) { count = list.size(); });
    EXPECT_EQ(count, 1u);
    // The new game joins the one from the full list above: two apps, one contact.
    EXPECT_EQ(contact->games().size(), 2u);
    bool warned = false;
    // Searches all lines, so other messages logged during the request do not matter.
    for (const auto& line : log.lines())
        warned = warned || line.find("null game created") != std::string::npos;
    EXPECT_TRUE(warned);
}

} // namespace brim
