// A player's rounds against the server's bots, on the game's own classes over a fresh state
// database: the random pairing, the bot's turns when due, completion and its coins, and the
// checks of a posted turn.
#include "Database.h"
#include "GameBots.h"
#include "GameCatalogue.h"
#include "GameChallenges.h"
#include "GamePlayers.h"
#include "GameSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

namespace {

using json = nlohmann::ordered_json;
using namespace devserver;

// Gives each test its own state database in a new directory and the real game classes built over
// it, with the three seeded bots already in place. The helpers below return the raw JSON replies,
// so a test can look at an error as easily as at a quiz. No request loop runs here: a bot moves
// only when a test calls playDue or playAll.
class GameBotsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X's in place with a unique suffix, so it needs the string's
        // writable buffer, and the path is only usable once the call has succeeded.
        std::string pattern = (std::filesystem::temp_directory_path() / "devserver-bots-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        db = std::make_unique<Database>(dir / "state.db");
        // A throw-away database needs no durability: the tests stay quick.
        db->exec("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY");
        // The order matters: each object takes references to the ones made before it.
        players = std::make_unique<GamePlayers>(*db);
        catalogue = std::make_unique<GameCatalogue>(*db, "https://127.0.0.1:1");
        challenges = std::make_unique<GameChallenges>(*db, *players, *catalogue);
        bots = std::make_unique<GameBots>(*db, *players, *catalogue, *challenges);
        // Seeding copies the catalogue's genres into each bot's record, so it has to follow the
        // catalogue.
        botIds = bots->seed();
    }
    void TearDown() override
    {
        // Released in reverse order of construction, as the later objects refer to the earlier
        // ones. The database goes before remove_all, so its file is closed when the directory is
        // deleted.
        bots.reset();
        challenges.reset();
        catalogue.reset();
        players.reset();
        db.reset();
        std::filesystem::remove_all(dir);
    }

    // Makes a game record only, with 100 coins and no playlists, and returns the game id the other
    // helpers take. The id comes from ensure, not from the name.
    std::string player(const std::string& name)
    {
        return players->ensure("account-" + name, json {{"login", name}, {"cash", 100}, {"genres", json::array()}});
    }

    json randomQuiz(const std::string& userId, const std::string& genreId = "3")
    {
        GameChallenges::QuizRequest request;
        request.random = true;
        request.genreId = genreId;
        return challenges->quiz(userId, request);
    }

    // Names no playlist: it is meant for a round that already exists, where the bot's or the
    // player's earlier turn has settled it.
    json quizWith(const std::string& userId, const std::string& opponentId)
    {
        GameChallenges::QuizRequest request;
        request.opponentId = opponentId;
        return challenges->quiz(userId, request);
    }

    // Every answer right in `ms`, or every one wrong.
    static json answers(const json& quiz, bool right, int64_t ms = 1200)
    {
        json out = json::array();
        for (const auto& q : quiz["questions"]) {
            // The wrong choice is the next one, wrapping round, so it stays in 0 to 3 and never
            // equals the right one: 1 gives 2, and 3 gives 0.
            int64_t index = q["answerIndex"].get<int64_t>();
            out.push_back(
                json {{"answerTime", ms}, {"answerIndex", right ? index : (index + 1) % 4}, {"usedPowerUp", false}});
        }
        return out;
    }

    // The player may be on either side of a pairing, so both ids are compared. A null result means
    // there is no pairing, which callers check before reading members.
    json pvpWith(const std::string& userId, const std::string& opponentId)
    {
        for (const auto& entry : challenges->list(userId)) {
            if (entry["aId"] == opponentId || entry["bId"] == opponentId)
                return entry;
        }
        return nullptr;
    }

    std::filesystem::path dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<GamePlayers> players;
    std::unique_ptr<GameCatalogue> catalogue;
    std::unique_ptr<GameChallenges> challenges;
    std::unique_ptr<GameBots> bots;
    std::vector<std::string> botIds;
};

TEST_F(GameBotsTest, BotsAreSeededOnceAndRandomEncountersPairWithAFreeOne)
{
    ASSERT_EQ(botIds.size(), static_cast<size_t>(GameBots::COUNT));
    EXPECT_EQ(bots->seed(), botIds) << "seeding again makes no new bots";
    std::string ann = player("ann");
    std::string bob = player("bob");
    std::vector<std::string> paired;
    for (int i = 0; i < GameBots::COUNT; ++i) {
        json reply = randomQuiz(ann);
        ASSERT_FALSE(reply.contains("error")) << reply.dump();
        EXPECT_TRUE(challenges->isBot(reply["opponentId"]));
        EXPECT_EQ(reply["isRandomEncounter"], true);
        EXPECT_EQ(std::count(paired.begin(), paired.end(), reply["opponentId"].get<std::string>()), 0)
            << "a free bot each time";
        paired.push_back(reply["opponentId"]);
        ASSERT_EQ(reply["quiz"]["questions"].size(), 5u);
        for (const auto& q : reply["quiz"]["questions"]) {
            std::set<std::string> ids;
            for (const auto& song : q["songs"])
                ids.insert(song["id"].get<std::string>());
            // The set drops repeated ids, so a size of four proves that no song appears twice in a
            // question.
            EXPECT_EQ(ids.size(), 4u) << "four distinct songs";
        }
    }
    // Nothing here calls freeBotFor, which would add a fourth bot, so the three seeded ones are
    // all there is to draw from. Pairings count per player, which is why bob can still get one of
    // them.
    EXPECT_EQ(randomQuiz(ann)["error"], "RandomOpponentFailed") << "every bot is paired with ann";
    EXPECT_FALSE(challenges->isBot(bob)) << "a player is never a random encounter";
    EXPECT_FALSE(randomQuiz(bob).contains("error")) << "bob still finds a free bot";
}

TEST_F(GameBotsTest, TheBotAnswersWhenDueThenOpensTheNextRound)
{
    std::string ann = player("ann");
    json first = randomQuiz(ann, "3");
    std::string bot = first["opponentId"];
    ASSERT_FALSE(challenges->finish(ann, bot, answers(first["quiz"], true)).contains("error"));
    // schedule reads the delay when it stores the turn, so the setting has to come first. Here the
    // turn falls due at 1,000,000 + 5,000 = 1,005,000, and playDue includes that exact
    // millisecond.
    GameSettings(*db).setBotDelayMs(5000);
    bots->schedule(ann, bot, 1'000'000);
    EXPECT_EQ(bots->playDue(1'004'999), 0) << "not before the delay";
    EXPECT_EQ(quizWith(ann, bot)["error"], "NotUserTurn");
    EXPECT_EQ(bots->playDue(1'005'000), 2) << "the second turn of ann's round, then the first of its own";
    // playDue deletes the stored turn before playing it, and playing adds no new one, so a later
    // time finds nothing.
    EXPECT_EQ(bots->playDue(1'010'000), 0) << "a turn is played once";

    // Ann's round is completed and listed so; the bot's round waits for her second turn.
    json pvp = pvpWith(ann, bot);
    ASSERT_TRUE(pvp.is_object());
    EXPECT_TRUE(pvp.contains("hasWonPreviousQuiz"));
    EXPECT_EQ(pvp["quiz"]["createdBy"], bot);
    EXPECT_EQ(pvp["quiz"]["currentState"], "secondPlayerTurn");
    EXPECT_EQ(pvp["quiz"]["genreId"], "3") << "the same playlist again";
    json second = quizWith(ann, bot);
    ASSERT_FALSE(second.contains("error")) << second.dump();
    ASSERT_TRUE(second.contains("previousQuiz")) << "the round before comes first";
    EXPECT_EQ(second["previousQuiz"]["currentState"], "completed");
    for (const auto& q : second["quiz"]["questions"]) {
        int64_t time = q["firstUserAnswer"]["answerTime"];
        // The bot's times are 1000 plus 0 to 70 steps of 100 ms, so both 1000 and 8000 can occur.
        EXPECT_TRUE(time >= 1000 && time <= 8000 && time % 100 == 0) << time;
    }

    // Ann completes it: weekly score, the result and the completion coins (3 for a win).
    int64_t cash = players->record(ann)->value("cash", int64_t {0});
    json finished = challenges->finish(ann, bot, answers(second["quiz"], true, 100));
    ASSERT_FALSE(finished.contains("error")) << finished.dump();
    pvp = pvpWith(ann, bot);
    EXPECT_EQ(pvp["quiz"]["currentState"], "completed");
    // The bot's answers depend on the round's creation time, so either side may win from run to
    // run. The checks below follow the actual result: 10 + 3 = 13 coins for a win, 10 + 1 = 11
    // otherwise.
    bool won = pvp["hasWonPreviousQuiz"] == true;
    EXPECT_EQ(finished["cash"].get<int64_t>(), cash + 5 * 2 + (won ? 3 : 1));
    int64_t annWeekly = pvp[pvp["aId"] == ann ? "aWeeklyScore" : "bWeeklyScore"];
    // A lower bound only, since ann may have won the first round as well.
    EXPECT_GE(annWeekly, won ? 1 : 0);
    // playAll ignores due times, so zero means that no bot has a move left, not that one is still
    // waiting.
    EXPECT_EQ(bots->playAll(), 0) << "ann opens the next round, not the bot";

    // Ann played the last turn and saw how it ended: her next round starts at once.
    GameChallenges::QuizRequest next;
    next.opponentId = bot;
    next.genreId = "3";
    json third = challenges->quiz(ann, next);
    ASSERT_FALSE(third.contains("error")) << third.dump();
    EXPECT_EQ(third["quiz"]["currentState"], "init");
    EXPECT_FALSE(third.contains("previousQuiz")) << "no replay of the round she ended";
}

TEST_F(GameBotsTest, ALostOrTiedRoundPaysOneCoinAndTheScoringRuleIsTheSettingsOne)
{
    std::string ann = player("ann");
    std::string bot = randomQuiz(ann)["opponentId"];
    json quiz = challenges->currentQuiz(ann, bot);
    // Ann plays nothing right; the bot, whatever it answers, does not lose.
    ASSERT_FALSE(challenges->finish(ann, bot, answers(quiz, false)).contains("error"));
    ASSERT_EQ(bots->playAll(), 2);
    json second = quizWith(ann, bot);
    int64_t cash = players->record(ann)->value("cash", int64_t {0});
    // Under a table that gives nothing, a tie, which goes to the round's creator: the bot.
    GameSettings(*db).setScoreVersion(2);
    // With every value at zero, even five right answers score nothing. This must be set before the
    // finish call that completes the round.
    GameSettings(*db).setScoreParams(json::parse(R"({"points": [[0, 0], [20, 0]], "combo": [0, 0, 0, 0, 0, 0]})"));
    json finished = challenges->finish(ann, bot, answers(second["quiz"], true));
    // The ten coins for the answers are paid even though the table gives them no points; only the
    // completion part drops to one.
    EXPECT_EQ(finished["cash"].get<int64_t>(), cash + 5 * 2 + 1);
    json pvp = pvpWith(ann, bot);
    EXPECT_EQ(pvp["hasWonPreviousQuiz"], false);
    EXPECT_EQ(pvp[pvp["aId"] == ann ? "aWeeklyScore" : "bWeeklyScore"], 0) << "ann won neither round";
}

TEST_F(GameBotsTest, APostedTurnIsCheckedBeforeAnythingIsStored)
{
    std::string ann = player("ann");
    json quiz = randomQuiz(ann)["quiz"];
    std::string bot = challenges->list(ann)[0]["bId"];
    // Spoils one member of the third answer and leaves the rest valid, so a refusal can only come
    // from that member.
    auto with = [&](const char* key, json value) {
        json list = answers(quiz, true);
        list[2][key] = value;
        return list;
    };
    json shortList = answers(quiz, true);
    shortList.erase(shortList.size() - 1);
    // The numeric cases sit just outside the accepted ranges: -1 and 20001 around 0 to 20000 ms,
    // -2 and 4 around the choices -1 to 3.
    const std::pair<const char*, json> cases[] = {
        {"time below 0", with("answerTime", -1)},
        {"time past 20 s", with("answerTime", 20001)},
        {"time not an integer", with("answerTime", "1200")},
        {"choice past the fourth", with("answerIndex", 4)},
        {"choice below -1", with("answerIndex", -2)},
        {"power-up not a flag", with("usedPowerUp", "yes")},
        {"one answer short", shortList},
        {"not a list", json::object()},
    };
    for (const auto& [name, list] : cases) {
        SCOPED_TRACE(name);
        // If a bad turn were accepted, the missing "error" would read as null and fail the
        // comparison, under the case's name from the trace.
        EXPECT_EQ(challenges->finish(ann, bot, list)["error"], "GENERIC_ERROR");
    }
    EXPECT_EQ(challenges->currentQuiz(ann, bot)["currentState"], "init") << "nothing was stored";
    // Comes last because an accepted turn uses up ann's move in this round.
    EXPECT_FALSE(challenges->finish(ann, bot, with("answerTime", 20000)).contains("error")) << "20 s is the last time";
}

} // namespace
