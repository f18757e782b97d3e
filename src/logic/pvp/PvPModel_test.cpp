/*
 * Checks how a PvPModel finds, names and stores a challenge, using a fake game together with a
 * real session and controller. The fixture puts one known challenge into the session's list, and
 * each test then builds models from small data objects. The results are read back from the model,
 * the session's list and the controller's active challenge, which must agree with each other.
 */
#include "logic/pvp/PvPModel.h"

#include "core/log/Logger.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/Quiz.h"
#include "logic/vo/FeaturedPlaylist.h"
#include "logic/vo/Genre.h"
#include "runtime/json/JSON.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

// Members are built in declaration order and destroyed in reverse, so the game outlives the
// session, the controller and the known challenge.
class PvPModelTest : public ::testing::Test {
protected:
    PvPModelTest()
    {
        Logger::resetForTesting();
        // An empty console sink keeps expected log lines out of the test output.
        Logger::setConsole([](const std::string&) {});
        game.userId = "me";
        game.user = std::make_shared<User>();
        game.user->setUserId("me");
        game.sessionProxy = session;
        session->setUser(game.user);
        // The record reads the platform id from "opponentGrandoId", while the model's own data
        // calls the same id "opponentBrimId". Both spellings are needed for the lookup of "b1" to
        // match.
        known->initWithOpponentData(
            rt::Value::object({{"opponentId", "o1"}, {"opponentGrandoId", "b1"}, {"opponentName", "Olga"}}), false);
        session->setPvpStatusArray({known});
    }
    // Resets the logger again so that the silent console does not carry over into other tests.
    ~PvPModelTest() override { Logger::resetForTesting(); }

    testing::FakeGame game;
    std::shared_ptr<SessionProxy> session {std::make_shared<SessionProxy>()};
    PvPController pvp;
    std::shared_ptr<PvPStatus> known {std::make_shared<PvPStatus>()};
};

TEST_F(PvPModelTest, TheChallengeIsFoundByGameIdThenPlatformIdElseTheOpponentIsUnknown)
{
    struct Case {
        const char* data;
        bool found;
    };
    // A null "opponentId" must fall through to the platform id. An id that matches nothing and
    // data without an id both end as an unknown opponent.
    for (const Case& c : {Case {R"({"opponentId":"o1"})", true}, Case {R"({"opponentBrimId":"b1"})", true},
             Case {R"({"opponentId":null,"opponentBrimId":"b1"})", true}, Case {R"({"opponentId":"zz"})", false},
             Case {R"({"random":1})", false}}) {
        // An unrelated challenge is made active first, so the comparison below shows that the
        // constructor replaces it, with null when nothing is found.
        pvp.activePvpStatus = std::make_shared<PvPStatus>();
        PvPModel model(rt::JSON::parse(c.data));
        EXPECT_EQ(model.pvpStatus, c.found ? known : nullptr) << c.data;
        EXPECT_EQ(pvp.getActivePvpStatus(), model.pvpStatus) << c.data;
        if (!c.found) {
            EXPECT_EQ(model.opponentName, "?") << c.data;
        }
    }
}

TEST_F(PvPModelTest, APickedPlaylistNamesTheQuizAndBuildsTheRequest)
{
    auto owned = std::make_shared<Genre>();
    owned->createFromObject(rt::Value::object({{"genreId", "g1"}, {"genreName", "Rock"}}));
    // A genre without a name gives the playlist name "", which differs from the unset name left by
    // a genre the player does not own.
    auto unnamed = std::make_shared<Genre>();
    unnamed->createFromObject(rt::Value::object({{"genreId", "g2"}}));
    game.user->addGenre(owned);
    game.user->addGenre(unnamed);

    PvPModel model(rt::Value::object({{"random", 1}}));
    EXPECT_EQ(model.getQuizRequestId(), "getQuiz-noOpponentId");
    model.updateWithSelectedPlaylist("not-owned");
    EXPECT_FALSE(model.playlistName.has_value());
    EXPECT_TRUE(game.events.empty());
    model.updateWithSelectedPlaylist("g2", std::vector<std::int32_t> {});
    EXPECT_EQ(model.playlistName, "");
    model.updateWithSelectedPlaylist("g1", std::vector<std::int32_t> {4, 5});
    EXPECT_EQ(model.playlistName, "Rock");
    EXPECT_EQ(game.events, std::vector<std::string>(2, "Create Challenge"));
    auto featured
        = std::make_shared<FeaturedPlaylist>(rt::Value::object({{"name", "Hot"}, {"ref", "r-9"}, {"type", "free"}}));
    // The player does not own "g7", so the name comes from the featured playlist. No suggestions
    // are passed, and 4 and 5 from the previous pick stay in the request.
    model.updateWithSelectedPlaylist("g7", std::nullopt, featured);
    EXPECT_EQ(model.playlistName, featured->getName());
    EXPECT_EQ(model.getQuizRequestId(), "getQuiz-noOpponentId-g7");
    rt::Value request = model.prepareQuizRequestData();
    EXPECT_EQ(rt::JSON::stringify(request),
        rt::JSON::stringify(
            rt::Value::object({{"random", 1}, {"genreId", "g7"}, {"suggestedGenres", rt::Value::array({4, 5})},
                {"featuredRef", featured->getRef() ? rt::Value(*featured->getRef()) : rt::Value::null()},
                {"userId", "me"}})));

    // Ids sent as numbers appear as plain text in the request id.
    PvPModel withOpponent(rt::Value::object({{"opponentId", 42}, {"genreId", 7}}));
    EXPECT_EQ(withOpponent.getQuizRequestId(), "getQuiz-42-7");
}

TEST_F(PvPModelTest, AQuizForANewOpponentAddsItsChallengeToTheList)
{
    PvPModel model(rt::Value::object({{"random", 1}}));
    model.processQuizDataFromServer(rt::Value::object({{"opponentId", "bot-1"}, {"opponentName", "Bot"},
        {"quiz", rt::Value::object({{"currentState", "init"}, {"createdBy", "me"}})},
        {"previousQuiz", rt::Value::object({{"currentState", "completed"}})}}));
    ASSERT_TRUE(model.pvpStatus);
    EXPECT_EQ(model.pvpStatus->getOpponentId(), "bot-1");
    // The model and its challenge share one Quiz object, not two equal ones.
    EXPECT_EQ(model.pvpStatus->getQuiz(), model.currentQuiz);
    EXPECT_TRUE(model.previousQuiz);
    EXPECT_EQ(session->getPvpStatusArray()->size(), 2u);
    EXPECT_EQ(pvp.getActivePvpStatus(), model.pvpStatus);

    // A known challenge takes the new quiz and stays where it is.
    PvPModel again(rt::Value::object({{"opponentId", "o1"}}));
    // An empty quiz object still counts as a quiz, and a reply without "previousQuiz" leaves that
    // member null.
    again.processQuizDataFromServer(rt::Value::object({{"opponentId", "o1"}, {"quiz", rt::Value::newObject()}}));
    EXPECT_EQ(again.pvpStatus, known);
    EXPECT_EQ(known->getQuiz(), again.currentQuiz);
    EXPECT_FALSE(again.previousQuiz);
    // The two entries are the known challenge and the one for "bot-1"; "o1" was not added twice.
    EXPECT_EQ(session->getPvpStatusArray()->size(), 2u);
}

} // namespace
} // namespace brimble
