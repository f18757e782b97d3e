/*
 * Plays whole challenge turns headless against the local development server, from the call that
 * starts one to the event that leaves the result screen. The fixture signs a player in and wires
 * fakes around real controllers; the tests then act as the player by sending view events and move
 * time by hand through the loop. The name of the machine's current state tells them where the turn
 * stands. Each turn runs in the same order: wait for the play state, answer the questions, then
 * let the post and its refresh settle before scores, coins and server log are compared.
 */
#include "app/startup/BrimbleStartupLoader.h"
#include "async/TriggerFuture.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/pvp/PvpMachine.h"
#include "logic/quiz/IPlayQuizScreen.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/QuizMachine.h"
#include "logic/quiz/QuizPresenter.h"
#include "logic/quiz/QuizStateEvent.h"
#include "logic/statemachine/State.h"
#include "media/SongPlayerManager.h"
#include "platform/MobileSongPlayerManager.h"
#include "platform/native/AirAACPlayer.h"
#include "runtime/display/Sprite.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"
#include "testing/RecordingScreenManager.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/core/FakeGame.h"
#include "testing/logic/LocalServerPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace brimble {
namespace {

using testing::DevServer;
using testing::LoggedRequest;
using testing::ScriptedReply;

// The quiz view as a script plays it: it records what the machines show and the test sends the
// player's actions.
class ScriptedQuizView : public IPlayQuizScreen {
public:
    void setPresenter(const std::shared_ptr<QuizPresenter>&) override { }
    void updateFlag(const std::optional<std::string>&) override { }
    void showLocation(const std::string&, const std::string&) override { }
    void updateLoadingProgress(std::int32_t, double) override { }
    void onQuizReady() override { ready = true; }
    void displayQuestion(const std::shared_ptr<Question>& shown, std::uint32_t index) override
    {
        question = shown;
        questionIndex = static_cast<int>(index);
        // Cleared with each question, so that a pick shown for the previous one cannot pass for an
        // early one here.
        opponentShownAt = -1;
    }
    // Read from the same timer as startedAt in playFiveQuestions, so the two can be subtracted
    // exactly.
    void showOpponentAnswer() override { opponentShownAt = rt::getTimer(); }
    void usePowerUp() override { }
    void displayQuestionResults(std::uint32_t, std::uint32_t, std::uint32_t) override { }
    void send(std::string_view type) { dispatchEvent(std::make_shared<QuizStateEvent>(type)); }
    void answer(int index, bool right, int time)
    {
        auto event = std::make_shared<QuizStateEvent>(QuizStateEvent::QUIZ_ANSWER_EVENT);
        event->answer = Answer(std::nullopt, right, false, index, false);
        event->answer->time = time;
        dispatchEvent(event);
    }

    bool ready {false};
    std::shared_ptr<Question> question;
    int questionIndex {-1};
    double opponentShownAt {-1};
};

// The screens: the quiz loading screen is the scripted view, the result screen a sprite that the
// test makes dispatch its leaving events.
class RoundScreens : public testing::RecordingScreenManager {
public:
    std::shared_ptr<IPlayQuizScreen> showQuizLoadingScreen(const std::string&, const std::string&, const std::string&,
        const std::string&, bool, const std::string&, bool, const std::string&) override
    {
        ++loadingScreens;
        return view;
    }
    std::shared_ptr<rt::DisplayObject> showResultScreen(
        const std::shared_ptr<QuizPresenter>&, const rt::Value&, bool, bool, bool) override
    {
        ++resultScreens;
        // The sprite handed out here is also the one getCurrentScreen reports and leaveResults
        // dispatches on, so listeners attached through either way hear the leaving event.
        return resultScreen;
    }
    std::shared_ptr<rt::DisplayObject> getCurrentScreen() override { return resultScreen; }
    void leaveResults(const char* how) { resultScreen->dispatchEvent(std::make_shared<rt::Event>(how)); }

    std::shared_ptr<ScriptedQuizView> view {std::make_shared<ScriptedQuizView>()};
    std::shared_ptr<rt::Sprite> resultScreen {rt::Sprite::create()};
    int loadingScreens {0};
    int resultScreens {0};
};

// A whole challenge headless against the local servers: the player's first turn against a bot,
// the bot's turn, then the player's second turn of the next round the bot opened.
class ChallengeRoundE2E : public ::testing::Test {
protected:
    ChallengeRoundE2E()
        : server(DevServer::shared())
    {
        testing::LocalServerPlayer::resetRound();
        Logger::setConsole([](const std::string&) {});
        // The server is shared between tests, so scripted replies that an earlier test left behind
        // must go before the sign-in makes its calls.
        server.clearScripts();
        game.network = &network;
        game.serverCalls = calls;
        game.songs = std::make_shared<MobileSongPlayerManager>();
        game.screens = screens;
        game.sessionProxy = session;
        // Takes the game and the session, so the assignments above come first; the server token
        // and the starting cash can only be read once it has returned.
        auto seeded = testing::LocalServerPlayer::signIn(server, loop.loop(), *calls, game, *session, "roundplayer");
        authToken = seeded.get("authToken").toString();
        serverToken = game.user->serverToken();
        initialCash = seeded.get("user").get("cash").toInt32();
        // The player's session has started: the refreshes after a round go to the game server.
        sessionController.updateSessionLastRefresh();
    }
    ~ChallengeRoundE2E() override
    {
        // Calls still in flight are drained while the members they may report to are alive.
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
        testing::LocalServerPlayer::signOut(server);
    }

    // Lets the network deliver and the clock run in 100 ms steps until `done` or 30 s of it.
    bool pump(const std::function<bool()>& done)
    {
        // The network gets its chance before the clock moves, and the clock stays put once the
        // condition holds, so a state is examined at the time it was reached. The limit is 300
        // steps of 100 ms; after that the last check decides, and a timeout returns false.
        for (int i = 0; i < 300 && !done(); ++i) {
            loop->runUntil(done, 50);
            if (!done())
                loop.advance(100);
        }
        return done();
    }

    std::string state() const
    {
        // An empty name stands for no machine or no state, so a comparison fails readably instead
        // of dereferencing null.
        const auto& machine = quiz.pvpStateMachine();
        return machine && machine->currentState() ? machine->currentState()->getStateName() : "";
    }
    std::shared_ptr<User> player() const { return session->getUser(); }
    // Needs a running machine; unlike state(), it does not check for one.
    std::shared_ptr<QuizMachine> quizMachine() const { return quiz.pvpStateMachine()->currentQuizMachine; }

    // Plays the five questions once the clips are in: each answered right after its opponent's pick
    // (when there is one), checking that the pick shows at its time.
    void playFiveQuestions(bool opponentPlayed)
    {
        auto& view = *screens->view;
        // A popup also ends the wait, so a load error is reported at once with its title instead
        // of after the full timeout. A failed ASSERT leaves only this method, and the calling test
        // carries on.
        ASSERT_TRUE(pump([&] { return view.ready || !game.popups.empty(); })) << "the clips did not load";
        ASSERT_TRUE(view.ready) << game.popups.front().title;
        view.send(QuizStateEvent::QUIZ_BEGIN_EVENT);
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(view.questionIndex, i);
            const auto question = view.question;
            view.send(QuizStateEvent::QUIZ_SONG_PLAY_STARTED);
            // No time is advanced between the start event and this reading, so both mark the same
            // instant.
            const double startedAt = rt::getTimer();
            // Without an opponent's pick the answers come at 1200, 1500, 1800, 2100 and 2400 ms.
            int time = 1200 + 300 * i;
            if (opponentPlayed) {
                const int opponentTime = question->getOpponentAnswerTime();
                ASSERT_GT(opponentTime, 0) << "question " << i;
                // Stops one millisecond short to prove that nothing shows early, then steps onto
                // the exact time. With a pick at 3000 ms, nothing may show at 2999 and the
                // recorded difference must be 3000.
                loop.advance(opponentTime - 1);
                EXPECT_EQ(view.opponentShownAt, -1) << "question " << i << ": shown early";
                loop.advance(1);
                EXPECT_EQ(view.opponentShownAt - startedAt, opponentTime) << "question " << i;
                // Half a second after the pick, but no later than 19000: a pick at 3000 is
                // answered at 3500, one at 18800 at 19000. Only the remainder is advanced below,
                // since the clock already stands at the pick.
                time = std::min(opponentTime + 500, 19000);
                loop.advance(time - opponentTime);
            } else {
                loop.advance(time);
            }
            // Right on even questions, a wrong choice on odd ones.
            const int right = question->getAnswerPosition();
            // The modulo keeps the wrong choice within the four positions: 3 becomes 0. Questions
            // 0, 2 and 4 are right, and the coin check of the first turn counts on these three.
            const int picked = i % 2 == 0 ? right : (right + 1) % 4;
            view.answer(picked, picked == right, time);
            // This moves the quiz to its next question before the call returns, since the next
            // pass checks the index without pumping.
            view.send(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE);
        }
    }

    // Waits for the answers' post and the refresh it starts.
    void awaitResultPost()
    {
        // Two conditions, because the flag covers the sending of the answers while the list of
        // open calls also covers the refresh that follows.
        EXPECT_TRUE(pump([&] {
            return !QuizController::propertiesOfGlobalInterestToBeUsedSparingly->areQuizResultsBeingSent
                && ServerCall::CURRENT_CALLS().empty();
        }));
    }

    // The game calls of one turn, in order, and the clips it fetched.
    void checkTurnLog(int64_t mark, const std::function<void(const LoggedRequest&)>& checkQuizGet)
    {
        std::vector<std::string> gamePaths;
        for (const auto& entry : server.log(mark, "game")) {
            // Other game calls are passed over, so the exact sequence expected below concerns
            // these three paths alone.
            if (entry.path != "/quiz/get/" && entry.path != "/quiz/finish/" && entry.path != "/user/data/")
                continue;
            gamePaths.push_back(entry.path);
            EXPECT_EQ(entry.status, 200) << entry.path;
            EXPECT_EQ(entry.field("userId"), game.userId) << entry.path;
            // The log holds tokens in masked form, so the expected token is masked before
            // comparing.
            EXPECT_EQ(entry.field("authToken"), DevServer::masked(serverToken)) << entry.path;
            EXPECT_EQ(entry.field("version"), game.version) << entry.path;
            if (entry.path == "/quiz/get/")
                checkQuizGet(entry);
            if (entry.path == "/quiz/finish/") {
                // A missing field becomes an empty list and fails the length check as 0 against 5.
                auto answers = rt::JSON::parse(entry.field("answers").value_or("[]"));
                EXPECT_EQ(answers.asArray()->length(), 5u);
            }
        }
        EXPECT_EQ(gamePaths, std::vector<std::string>({"/quiz/get/", "/quiz/finish/", "/user/data/"}));
        int samples = 0;
        for (const auto& entry : server.log(mark, "storage")) {
            // Finding the prefix at position 0 means the path starts with it, and the comparison
            // adds 1 or 0. The status check below applies to every storage request, sample or not.
            samples += entry.path.rfind("/samples/", 0) == 0;
            EXPECT_EQ(entry.status, 200) << entry.path;
        }
        EXPECT_EQ(samples, 5);
    }

    std::shared_ptr<PvPStatus> challengeWith(const std::string& opponentId) const
    {
        for (const auto& status : *session->getPvpStatusArray()) {
            // Empty slots in the list are skipped, and a status without an opponent id matches no
            // string.
            if (status && status->getOpponentId() == opponentId)
                return status;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the controllers go first, then the calls, the
    // session and the game they work with, and the loop last.
    rt::testing::ManualLoop loop;
    DevServer& server;
    brim::testing::FakeNetworkInfo network;
    testing::FakeGame game;
    std::shared_ptr<RoundScreens> screens {std::make_shared<RoundScreens>()};
    std::shared_ptr<SessionProxy> session {std::make_shared<SessionProxy>()};
    std::shared_ptr<ServerCallManager> calls {std::make_shared<ServerCallManager>()};
    SessionController sessionController;
    PvPController pvp;
    QuizController quiz;
    std::string authToken;
    std::string serverToken;
    int initialCash {0};
};

TEST_F(ChallengeRoundE2E, AFirstTurnAgainstABotThenTheSecondTurnOfItsNextRound)
{
    // The player's first turn of a random encounter.
    auto mark = server.logMark();
    quiz.playChallengeWithRandomUser();
    ASSERT_EQ(state(), "PvpStatePickAPlaylist");
    // The id and the list end up in the quiz request as genreId and suggestedGenres, which the log
    // check of this turn looks for.
    QuizController::userHasPickedAPlaylist().dispatch("1", std::vector<int> {1, 2}, nullptr);
    ASSERT_EQ(state(), "PvpStatePrepareQuiz");
    ASSERT_TRUE(pump([&] { return state() == "PvpStatePlayQuiz" || !game.popups.empty(); }));
    ASSERT_EQ(state(), "PvpStatePlayQuiz") << (game.popups.empty() ? "" : game.popups.front().message);
    // The request named no opponent, so the bot's id is known only now that the reply has given
    // the model a status.
    const std::string botId = quiz.pvpStateMachine()->pvpModel()->pvpStatus->getOpponentId().value_or("");
    ASSERT_FALSE(botId.empty());
    playFiveQuestions(false);
    ASSERT_EQ(state(), "PvpStatePostPlayQuiz");
    awaitResultPost();
    EXPECT_EQ(screens->resultScreens, 1);
    screens->leaveResults("return_to_home_screen");
    EXPECT_EQ(state(), "PvpStateFinished");
    checkTurnLog(mark, [](const LoggedRequest& get) {
        EXPECT_EQ(get.field("random"), "1");
        EXPECT_EQ(get.field("genreId"), "1");
        EXPECT_TRUE(get.field("suggestedGenres").has_value());
        EXPECT_FALSE(get.field("opponentId").has_value());
    });
    EXPECT_EQ(player()->cash(), initialCash + 2 * 3) << "two coins for each of the three right answers";

    // The bot plays its turn, then opens the next round with its own first turn.
    auto played = rt::JSON::parse(server.control("POST", "/game/bots/play", "{}"));
    EXPECT_GE(played.get("played").toNumber(), 1);
    // The bot moved on the server alone; this brings its turn into the session's challenge list.
    auto refreshed = sessionController.refreshSession(true);
    // Without the platform library its half fails at once; the game data comes in after.
    ASSERT_TRUE(pump([&] { return refreshed->isComplete() && ServerCall::CURRENT_CALLS().empty(); }));
    auto status = challengeWith(botId);
    ASSERT_TRUE(status) << "the refresh lists the challenge";

    // The player's second turn of the bot's round: the previous round's results first.
    mark = server.logMark();
    // A fresh view starts out not ready. The used one would still say ready from the first turn
    // and end the wait before the new clips were in.
    screens->view = std::make_shared<ScriptedQuizView>();
    // Naming the opponent skips the playlist choice, so the machine goes straight to preparing the
    // quiz.
    quiz.playChallengeWithBrimbleId(botId);
    ASSERT_EQ(state(), "PvpStatePrepareQuiz");
    ASSERT_TRUE(pump([&] { return state() == "PvpStateShowPreviousResults" || !game.popups.empty(); }));
    ASSERT_EQ(state(), "PvpStateShowPreviousResults") << (game.popups.empty() ? "" : game.popups.front().message);
    const auto previous = quiz.pvpStateMachine()->prevQuizMachine->getPresenter();
    // One result screen from the first turn and one for the previous round shown now.
    EXPECT_EQ(screens->resultScreens, 2);
    // The presenter's totals of the first round agree with the server's verdict.
    const bool won = previous->userQuizScore() > previous->opponentQuizScore();
    const bool lost = previous->userQuizScore() < previous->opponentQuizScore();
    EXPECT_EQ(status->getGlobalUserScore(), won ? 1 : 0);
    EXPECT_EQ(status->getGlobalOpponentScore(), lost ? 1 : 0);
    screens->leaveResults("continue_pvp");
    ASSERT_EQ(state(), "PvpStatePlayQuiz");
    // The bot opened this round, so each question already carries its pick and the time of it.
    playFiveQuestions(true);
    const auto current = quizMachine()->getPresenter();
    const bool wonAgain = current->userQuizScore() > current->opponentQuizScore();
    const int creditedAtOnce = (wonAgain ? 3 : 1);
    // Read before the post settles, so it serves as the starting point for the lower bound below.
    const int cashBeforePost = player()->cash();
    awaitResultPost();
    screens->leaveResults("return_to_home_screen");
    EXPECT_EQ(state(), "PvpStateFinished");
    checkTurnLog(mark, [&](const LoggedRequest& get) {
        EXPECT_EQ(get.field("opponentId"), botId);
        EXPECT_FALSE(get.field("random").has_value());
    });
    // The server's count replaced the one credited at once: its record and the player's agree.
    auto record = rt::JSON::parse(server.control("GET", "/game/players/" + game.userId));
    EXPECT_EQ(player()->cash(), record.get("cash").toInt32());
    // The server may take back what was credited at once, but nothing earned earlier: 20 coins
    // before the post and a win give a floor of 20 - 3 = 17.
    EXPECT_GE(player()->cash(), cashBeforePost - creditedAtOnce);
    // A refresh can put new status objects in the list, so the pointer from before the turn is not
    // reused.
    status = challengeWith(botId);
    ASSERT_TRUE(status);
    // Each decided round adds one point to one side and a draw adds none, so a win followed by a
    // draw sums to 1.
    EXPECT_EQ(status->getGlobalUserScore() + status->getGlobalOpponentScore(),
        (won || lost ? 1 : 0) + (wonAgain || current->userQuizScore() < current->opponentQuizScore() ? 1 : 0));
}

TEST_F(ChallengeRoundE2E, AFailedPostIsRetriedOnceThenTheSecondFailureSendsHome)
{
    quiz.playChallengeWithRandomUser();
    // Without suggestions the request carries no suggestedGenres at all.
    QuizController::userHasPickedAPlaylist().dispatch("1", std::nullopt, nullptr);
    ASSERT_TRUE(pump([&] { return state() == "PvpStatePlayQuiz" || !game.popups.empty(); }));
    ASSERT_EQ(state(), "PvpStatePlayQuiz");
    const std::string botId = quiz.pvpStateMachine()->pvpModel()->pvpStatus->getOpponentId().value_or("");
    // Two failures cover exactly the first post and the one retry; a third post would get the
    // server's normal reply.
    server.script(ScriptedReply("game", "/quiz/finish/").withStatus(503).withBody("{}").usedTimes(2));
    playFiveQuestions(false);
    // Searches afresh on each call, because a popup added in the meantime may invalidate an
    // iterator into the vector. Requiring a yes action singles out the popup that offers a retry.
    auto retry = [&] {
        return std::find_if(screens->popups.begin(), screens->popups.end(),
            [](const auto& p) { return p.title == "T(CONNECTION_ERROR_POPUP_TITLE)" && p.yes; });
    };
    ASSERT_TRUE(pump([&] { return retry() != screens->popups.end(); })) << "no retry offered";
    EXPECT_EQ(retry()->buttonText, "T(RETRY_BTN)");
    EXPECT_EQ(player()->getQuizProgressWith(botId).asArray()->length(), 5u) << "the answers are kept";
    retry()->yes();
    // The retry offer appears among the popups of the screens, the final error among those of the
    // game, so this wait cannot be satisfied by the first popup.
    ASSERT_TRUE(pump([&] { return !game.popups.empty(); })) << "the second failure says so";
    EXPECT_EQ(game.popups.front().title, "T(CONNECTION_ERROR_POPUP_TITLE)");
    EXPECT_EQ(game.popups.front().message, "T(CHECK_NETWORK_ERROR_POPUP_BODY)");
    EXPECT_FALSE(QuizController::propertiesOfGlobalInterestToBeUsedSparingly->areQuizResultsBeingSent);
    // Closing the error popup is what leads home, so the main screen must be the last call the
    // game recorded.
    game.popups.front().callback();
    EXPECT_EQ(game.calls.back(), "showMainScreen");
    // Reading from mark 0 may include posts that other tests made to the shared server, hence at
    // least two and not exactly two.
    EXPECT_EQ(server.log(0, "game", "/quiz/finish/").size() >= 2, true);
}

} // namespace
} // namespace brimble
