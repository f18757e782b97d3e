// A live round end to end against the local servers: an event that opens two seconds after it is
// seeded, seen to open through the time watcher, a round with double-down played on the question
// clock with clips from the storage service, answers posted with a made-up score, and the board
// showing the score the server computed.
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/AppService.h"
#include "brimsdk/services/LoginService.h"
#include "brimsdk/services/TrackingService.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "live/BBLiveManager.h"
#include "live/controller/LiveEventTimeWatcher.h"
#include "live/controller/LiveSoundController.h"
#include "live/controller/QuizQuestionController.h"
#include "live/logic/ScoreController.h"
#include "live/logic/model/LeaderboardEntry.h"
#include "live/logic/model/LiveEventQuestion.h"
#include "live/logic/model/LiveEventQuiz.h"
#include "live/logic/model/LivePlayerQuizProgress.h"
#include "live/logic/model/LiveQuizPlaythrough.h"
#include "live/logic/model/MyQuizAnswers.h"
#include "live/logic/service/LiveEventService.h"
#include "media/SongPlayerManager.h"
#include "runtime/json/JSON.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"
#include "testing/brimsdk/AccountsTestLibrary.h"
#include "testing/live/LiveE2EFixture.h"
#include "testing/live/LiveTestLibrary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace brimble {
namespace {

using testing::LiveE2E;

TEST_F(LiveE2E, ARoundOnTheQuestionClockIsScoredByTheServer)
{
    // The player: a platform account whose game record is a live player's, with a power-up to pay
    // double-down.
    std::string me;
    auto manager = signInLivePlayer("live_e2e", 1, me);
    ASSERT_TRUE(manager->isEnabled());

    // Two bots: one right but slow, one wrong; the event opens in two seconds.
    std::string slow, wrong;
    for (int i = 0; i < 10; ++i) {
        slow += std::string(i ? "," : "") + R"({"isRight":true,"time":8000})";
        wrong += std::string(i ? "," : "") + R"({"isRight":false,"time":700})";
    }
    const std::string eventId = "e2e-" + me;
    control("POST", "/live/events",
        R"({"id":")" + eventId + R"(","name":"E2E","startIn":2,"endIn":600,"playlists":{"p1":"Pop"},"bots":[)"
            + R"({"name":"Slow Bot","answers":[)" + slow + R"(]},{"name":"Wrong Bot","answers":[)" + wrong + "]}]}");

    auto& service = *manager->liveEventService();
    auto events = settled(service.getLiveEvents(), "the event list");
    std::shared_ptr<LiveEvent> event;
    for (const auto& e : events) {
        if (e->id() == eventId)
            event = e;
    }
    ASSERT_NE(event, nullptr);

    LiveEventTimeWatcher watcher;
    std::vector<std::string> states;
    watcher.addEventListener(LiveEventTimeWatcher::UPDATE_STATE, [&] { states.push_back(event->getState()); });
    watcher.setEvent(event);
    EXPECT_TRUE(pump([&] { return states.size() >= 2; }));
    EXPECT_EQ(states, (std::vector<std::string> {"future", "current"}));
    // Past the server's opening too, whatever its clock's lead.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    auto quiz = settled(service.getQuiz(event, "p1", std::vector<std::string> {"doubleDown"}), "the round");
    ASSERT_NE(quiz, nullptr);
    ASSERT_EQ(quiz->numQuestions(), 10);
    ASSERT_EQ(quiz->numOpponents(), 2);
    EXPECT_EQ(user->powerups(), 0); // paid

    auto round = LiveQuizPlaythrough::create(quiz);
    QuizQuestionController clock;
    int clipsPlayed = 0;
    round->nextQuestion();
    while (round->state() == LiveQuizPlaythrough::QUESTION_PLAYING) {
        auto sound = std::make_shared<LiveSoundController>(*round->currentQuestion()->correctAnswer());
        auto loaded = sound->load();
        EXPECT_FALSE(sound->play()); // still loading
        settled(loaded, "a clip");
        clipsPlayed += sound->play() ? 1 : 0;
        clock.start(quiz->hasQuizMod("doubleDown"));
        loop.advance(800);
        clock.stop();
        const double time = clock.elapsedTime();
        sound->stop();
        EXPECT_TRUE(sound->play()); // a stopped clip plays again from its start
        sound->close();
        EXPECT_FALSE(sound->play()); // a closed one does not: its clip is released
        // A made-up score: the server scores the answers itself.
        round->myQuizAnswers()->setAnswer(
            round->getCurrentQuestionIndex(), LiveEventAnswer(true, time, 999, clock.powerupsUsed()));
        round->getMyProgress()->answerQuestion(round->currentQuestion());
        ASSERT_EQ(round->state(), LiveQuizPlaythrough::QUESTION_COMPLETE);
        loop.advance(2000);
        round->nextQuestion();
    }
    ASSERT_EQ(round->state(), LiveQuizPlaythrough::ROUND_COMPLETE);
    EXPECT_EQ(clipsPlayed, 10);
    EXPECT_EQ(round->getMyRank(), 1);
    settled(service.finishQuiz(quiz, round->myQuizAnswers()->answers()), "the finish");
    EXPECT_EQ(event->myRank(), 1);

    const int expected = 10 * ScoreController::getScoreForTime(800, true) + ScoreController::getPartyPoints(1);
    rt::Value scores = control("GET", "/live/events/" + eventId);
    EXPECT_EQ(scores.get("scores").get(me).toNumber(), expected);
    auto board = settled(service.getLeaderboard(event), "the board");
    ASSERT_FALSE(board.empty());
    EXPECT_EQ(board.front()->user->id(), me);
    EXPECT_EQ(board.front()->score, expected);

    // What the client sent: the mods as a JSON list, and one answer per question with the
    // clock's time and the made-up score.
    auto gets = server.log(mark, "platform", "/api/live-events/quiz/get");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].field("quizMods"), std::optional<std::string>(R"(["doubleDown"])"));
    EXPECT_EQ(gets[0].field("playlistId"), std::optional<std::string>("p1"));
    auto finishes = server.log(mark, "platform", "/api/live-events/quiz/finish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0].field("quizId"), std::optional<std::string>(quiz->id()));
    std::string sent = "[";
    for (int i = 0; i < 10; ++i)
        sent += std::string(i ? "," : "") + R"({"isRight":true,"time":800,"score":999,"powerups":[]})";
    EXPECT_EQ(finishes[0].field("answers"), std::optional<std::string>(sent + "]"));

    for (const char* path : {"/api/live-events/get", "/api/live-events/quiz/get", "/api/live-events/quiz/finish",
             "/api/live-events/leaderboard/get"})
        EXPECT_FALSE(server.log(mark, "platform", path).empty()) << path;
    int played = 0;
    for (const auto& e : brim::Brim::tracking().trackedForTesting())
        played += e.name == "liveEventsRoundPlayed" ? 1 : 0;
    EXPECT_EQ(played, 1);
}

TEST_F(LiveE2E, ARoundReplyWithoutARoundFailsAndAListWithoutModsSendsNone)
{
    rt::Value account = control("POST", "/users", R"({"username":"live_e2e_2"})");
    const std::string me = account.get("userId").toString();
    brim::Brim::accountService().processMeData(
        rt::Value::object({{"userId", rt::Value(me)}, {"authToken", account.get("authToken")}}));
    brim::Brim::setMeID(me);
    user->addFlag("isLiveUser", true);
    auto manager = std::make_shared<BBLiveManager>();
    manager->init();
    brim::LoginService::instance().loggedIn->dispatch(brim::Brim::me());
    server.script(brimble::testing::ScriptedReply("platform", "/api/live-events/quiz/get").withBody(R"({"coins":5})"));
    auto event = std::make_shared<LiveEvent>("ev");
    auto round = manager->liveEventService()->getQuiz(event, "p1", std::nullopt);
    ASSERT_TRUE(pump([&] { return round->isComplete(); }));
    std::string error;
    round->onError([&](const Failure& f) { error = f.toString(); });
    EXPECT_EQ(error, LiveEventService::ERROR_NO_QUIZ);
    auto gets = server.log(mark, "platform", "/api/live-events/quiz/get");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_FALSE(gets[0].field("quizMods").has_value());
}

} // namespace
} // namespace brimble
