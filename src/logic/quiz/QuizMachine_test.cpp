/*
 * Plays quizzes against a real machine, presenter and challenge model, while fakes stand in for
 * the sounds, the screens, the platform and the clock. The fixture's start() builds a challenge
 * from "bot", attaches the scripted view and the listeners, and activates the machine. A test then
 * moves it on from outside: it finishes or fails clips, dispatches the view's events and advances
 * the manual loop in milliseconds. What happened is read back from the lists and counters the
 * fakes and the log callback fill. Saved answers, best score, power-ups and settings are set
 * before start(), and a quiz begins only after its clips have finished.
 */
#include "logic/quiz/QuizMachine.h"

#include "async/TriggerFuture.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/UserService.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "logic/User.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SettingsController.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/IPlayQuizScreen.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizPresenter.h"
#include "logic/quiz/QuizStateEvent.h"
#include "logic/quiz/QuizStateSetup.h"
#include "media/ISound.h"
#include "media/SongPlayerManager.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"
#include "testing/media/FakeSongPlayerManager.h"
#include "testing/platform/FakePlatformServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brimble {
namespace {

using testing::FakeSongPlayerManager;
using testing::FakeSound;

// Counts the shop popups and result screens asked for and keeps what they were given, so a test
// can close the popup or send events on the screen itself.
class FakeScreens : public testing::RecordingScreenManager {
public:
    // The future stays open until the test completes it, which plays the part of the player
    // closing the shop. A further call replaces buyPopup, so only the latest one can be closed
    // through the field.
    FuturePtr showBuyPowerUpsPopUp(const std::shared_ptr<TriggerFuture<rt::Value>>&) override
    {
        buyPopups += 1;
        buyPopup = TriggerFuture<rt::Value>::create();
        return buyPopup;
    }
    // Hands out the same sprite on each call, so events dispatched on the screen field reach
    // whoever listens to the result screen. The highscore is kept as given: null, or an object
    // with "oldScore" and "newScore".
    std::shared_ptr<rt::DisplayObject> showResultScreen(
        const std::shared_ptr<QuizPresenter>&, const rt::Value& highscore, bool, bool, bool) override
    {
        results += 1;
        newHighscore = highscore;
        return screen;
    }
    // An open page wins over the result screen, so the current screen and the one returned by
    // showResultScreen can differ.
    std::shared_ptr<rt::DisplayObject> getCurrentScreen() override { return page ? page : screen; }

    int buyPopups {0};
    std::shared_ptr<TriggerFuture<rt::Value>> buyPopup;
    int results {0};
    rt::Value newHighscore;
    std::shared_ptr<rt::Sprite> screen {rt::Sprite::create()};
    // A page the player opened, shown over the result screen that waits under it.
    std::shared_ptr<rt::Sprite> page;
};

// Records what the machine asks of the view; the test dispatches the view's events.
class ScriptedView : public IPlayQuizScreen {
public:
    void setPresenter(const std::shared_ptr<QuizPresenter>&) override { }
    void updateFlag(const std::optional<std::string>&) override { }
    void showLocation(const std::string& user, const std::string& opponent) override
    {
        calls.push_back("location " + user + "|" + opponent);
    }
    void updateLoadingProgress(std::int32_t count, double progress) override
    {
        // std::to_string writes six decimals, so the first four characters turn 0.200000 into
        // "0.20".
        calls.push_back("progress " + std::to_string(count) + " " + std::to_string(progress).substr(0, 4));
    }
    void onQuizReady() override { calls.push_back("ready"); }
    void displayQuestion(const std::shared_ptr<Question>&, std::uint32_t index) override
    {
        calls.push_back("question " + std::to_string(index));
    }
    void showOpponentAnswer() override { calls.push_back("opponent"); }
    void usePowerUp() override { calls.push_back("powerUp"); }
    void displayQuestionResults(std::uint32_t streak, std::uint32_t score, std::uint32_t opponent) override
    {
        calls.push_back(
            "results " + std::to_string(streak) + " " + std::to_string(score) + " " + std::to_string(opponent));
    }
    // The event carries no answer; answer() below is the one that fills it.
    void send(std::string_view type) { dispatchEvent(std::make_shared<QuizStateEvent>(type)); }
    // The index and the right flag are passed separately, so a caller must keep them in step with
    // quizObject, where 0 is the right answer: answer(0, true, ...) or answer(1, false, ...).
    void answer(int index, bool right, int time)
    {
        auto event = std::make_shared<QuizStateEvent>(QuizStateEvent::QUIZ_ANSWER_EVENT);
        event->answer = Answer(std::nullopt, right, false, index, false);
        event->answer->time = time;
        dispatchEvent(event);
    }
    std::vector<std::string> calls;
};

// The social network's Open Graph posts, as "namespace action parameters method".
class PostingFacebook : public testing::FakeBBFacebook {
public:
    // The parameters are kept as JSON text, so a comparison also covers the order of the keys and
    // whether a value is a string.
    void postOGAction(const std::string& nameSpace, const std::string& action, const rt::Value& params,
        const std::string& method) override
    {
        posts.push_back(nameSpace + " " + action + " " + rt::JSON::stringify(params) + " " + method);
    }
    std::vector<std::string> posts;
};

// Five questions, right answer 0; the opponent (when it played) answered 0 after 3 s each.
rt::Value quizObject(const char* state, bool opponentPlayed)
{
    // Song ids run on across the questions: song 1 of question 2 has id 2 * 4 + 1 = 9 and the clip
    // "q2s1.mp3".
    rt::Value questions = rt::Value::newArray();
    for (int i = 0; i < 5; ++i) {
        rt::Value songs = rt::Value::newArray();
        for (int s = 0; s < 4; ++s)
            songs.asArray()->push(rt::Value::object({{"id", std::to_string(i * 4 + s)},
                {"songUrl", "q" + std::to_string(i) + "s" + std::to_string(s) + ".mp3"}}));
        rt::Value question = rt::Value::object({{"answerIndex", 0}, {"songs", songs}});
        // The first user is the quiz's creator. With opponentPlayed that is "bot", so these
        // answers count as the opponent's.
        if (opponentPlayed)
            question.set("firstUserAnswer", rt::Value::object({{"answerTime", 3000}, {"answerIndex", 0}}));
        questions.asArray()->push(question);
    }
    // The creator decides who may play: a "secondPlayerTurn" quiz created by "me" is not playable
    // for the player, see QuizPresenter::isQuizPlayable.
    return rt::Value::object(
        {{"createdBy", opponentPlayed ? "bot" : "me"}, {"currentState", state}, {"questions", questions}});
}

class QuizMachineTest : public ::testing::Test {
protected:
    // The reset comes first so that it cannot undo the log hooks and the fakes installed after it.
    void SetUp() override
    {
        rt::testing::resetAll();
        Logger::setConsole([](const std::string&) {});
        // Two kinds of entries are picked out, both by rfind(text, 0) == 0, which is a prefix
        // test. Loadings that were timed are counted; warnings are kept by title only when it
        // starts with "Quiz State" or "Unexpected", so other warnings do not upset the exact
        // comparisons of logged.
        Logger::logCallback = [this](const std::string& title, const std::string& detail, int level) {
            if (title == "QuizController" && detail.rfind("Quiz loaded in ", 0) == 0)
                ++loadingsTimed;
            if (level >= Logger::LEVEL_WARN && (title.rfind("Quiz State", 0) == 0 || title.rfind("Unexpected", 0) == 0))
                logged.push_back(title);
        };
        // This signal is reached without a controller instance, so listeners left on it would
        // carry over from one test to the next.
        QuizController::pausedGame().removeAll();
        game.userId = "me";
        game.user = std::make_shared<User>();
        game.songs = songs;
        game.screens = screens;
        model = std::make_shared<PvPModel>(rt::Value::newObject());
    }
    // The machine goes first, while the loop and the fakes it works with still exist. The log
    // callback captures this fixture, so the logger is reset before the fixture is destroyed.
    void TearDown() override
    {
        machine.reset();
        Logger::resetForTesting();
        QuizController::pausedGame().removeAll();
    }

    // May be called several times in one test. Each call replaces the challenge record, the
    // presenter and the machine, while the view, the user, the clips and the counters carry on, so
    // a test clears those it compares.
    void start(const char* state = "secondPlayerTurn", bool opponentPlayed = true)
    {
        model->pvpStatus = std::make_shared<PvPStatus>();
        model->pvpStatus->initWithOpponentData(rt::Value::object({{"opponentId", "bot"}}), false);
        rt::Value challenge = rt::Value::object({{"opponentId", "bot"}, {"quiz", quizObject(state, opponentPlayed)}});
        if (!opponentGrandoId.empty())
            challenge.set("opponentGrandoId", rt::Value(opponentGrandoId));
        model->pvpStatus->initWithObject(challenge);
        auto quiz = model->pvpStatus->getQuiz();
        presenter = std::make_shared<QuizPresenter>(quiz, model, false);
        // The assignment destroys an earlier machine once the new one is built. The shared view is
        // attached only after that, so the two machines do not use it together.
        machine = std::make_unique<QuizMachine>(presenter);
        machine->view = view;
        machine->quizFinished.add(Listener<>::create([this] { ++finished; }));
        machine->leaveQuizResults.add(Listener<std::string>::create([this](std::string how) { left.push_back(how); }));
        // Activation comes last because it can go straight to the results, as a completed quiz
        // does; a view or listener attached later would miss that.
        machine->activate();
    }
    std::string state() const { return machine->currentState()->getStateName(); }
    bool has(const std::string& call) const
    {
        return std::find(view->calls.begin(), view->calls.end(), call) != view->calls.end();
    }
    // Answers the current question right after `time` ms, then lets the result animation end.
    void answerAndContinue(int time)
    {
        // The song's start sets off the wait for the opponent's answer at 3000 ms, so with a time
        // of 1000 the player answers first.
        view->send(QuizStateEvent::QUIZ_SONG_PLAY_STARTED);
        loop->advance(time);
        view->answer(0, true, time);
        view->send(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE);
    }
    // Counts the slow download questions shown so far, answered or not, by their title; each match
    // adds 1 as a bool.
    int twoButtonPopups() const
    {
        int n = 0;
        for (const auto& p : screens->popups)
            n += p.title == "T(SLOW_DL_POPUP_TITLE)";
        return n;
    }

    // Members are destroyed in reverse order, so the loop, declared first, outlives the machine
    // and the fakes.
    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    QuizController controller;
    std::shared_ptr<FakeSongPlayerManager> songs {std::make_shared<FakeSongPlayerManager>()};
    std::shared_ptr<FakeScreens> screens {std::make_shared<FakeScreens>()};
    std::shared_ptr<ScriptedView> view {std::make_shared<ScriptedView>()};
    std::shared_ptr<PvPModel> model;
    std::shared_ptr<QuizPresenter> presenter;
    std::unique_ptr<QuizMachine> machine;
    // Goes into the challenge only when it is not empty, so it has to be set before start().
    std::string opponentGrandoId;
    int finished {0};
    int loadingsTimed {0};
    // The names of the events that left the results, in order.
    std::vector<std::string> left;
    std::vector<std::string> logged;
};

TEST_F(QuizMachineTest, PlaysAWholeQuizToTheResultsAndLeavesThemOnce)
{
    start();
    EXPECT_EQ(state(), "QuizStateSetup");
    songs->finishAll();
    // One clip is loaded for each of the five questions, so the first one done gives 1 / 5 = 0.20
    // and the last 5 / 5 = 1.00.
    EXPECT_TRUE(has("progress 1 0.20"));
    EXPECT_TRUE(has("progress 5 1.00"));
    EXPECT_EQ(state(), "QuizStateReady");
    EXPECT_EQ(loadingsTimed, 1);
    view->send(QuizStateEvent::QUIZ_BEGIN_EVENT);
    // The end of the answer display moves the machine on, so each pass finds the next question
    // already shown; after the fifth it is the results.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(state(), "QuizStateQuestion");
        EXPECT_TRUE(has("question " + std::to_string(i)));
        answerAndContinue(1000);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(state(), "QuizStateShowResults");
    EXPECT_EQ(screens->results, 1);
    // Each answer is saved as it is given, so five answers leave five records, the same list a
    // later start resumes from.
    EXPECT_EQ(game.user->getQuizProgressWith("bot").asArray()->length(), 5u);
    EXPECT_EQ(screens->newHighscore.get("newScore").toNumber(), presenter->userQuizScore());
    // Two leave events in a row: the first is reported and the second must be ignored, or the
    // player would be sent to two places.
    screens->screen->dispatchEvent(std::make_shared<rt::Event>("continue_pvp"));
    screens->screen->dispatchEvent(std::make_shared<rt::Event>("return_to_home_screen"));
    EXPECT_EQ(left, std::vector<std::string>({"continue_pvp"}));
}

// A result screen that waits under a page the player opened is the one heard: leaving it once
// the page is gone leaves the results, and nothing the page sends does.
TEST_F(QuizMachineTest, TheResultsAreHeardOnTheirScreenUnderAPageShownOverIt)
{
    // The page is there before the results come up, so a machine that listened on
    // getCurrentScreen() instead of the returned screen would hear the page and fail here.
    screens->page = rt::Sprite::create();
    start();
    songs->finishAll();
    view->send(QuizStateEvent::QUIZ_BEGIN_EVENT);
    for (int i = 0; i < 5; ++i)
        answerAndContinue(1000);
    ASSERT_EQ(state(), "QuizStateShowResults");
    screens->page->dispatchEvent(std::make_shared<rt::Event>("go_to_next_challenge"));
    EXPECT_TRUE(left.empty());
    screens->page = nullptr;
    screens->screen->dispatchEvent(std::make_shared<rt::Event>("go_to_next_challenge"));
    EXPECT_EQ(left, std::vector<std::string>({"go_to_next_challenge"}));
}

// The result screen hears of a new best score only for a score above the week's best, which
// then becomes the best; an equal or lower score leaves both alone.
TEST_F(QuizMachineTest, ANewBestScoreOnlyAboveTheWeeksBest)
{
    // An ASSERT inside a lambda ends only the lambda, not the test, so a failed run is recorded
    // and the lines after the call still execute.
    auto playThrough = [this] {
        start();
        songs->finishAll();
        view->send(QuizStateEvent::QUIZ_BEGIN_EVENT);
        for (int i = 0; i < 5; ++i)
            answerAndContinue(1000);
        ASSERT_EQ(state(), "QuizStateShowResults");
    };
    playThrough();
    // The same answers at the same times give the same score in each run, so the first run's score
    // serves as the pivot for the three cases.
    const auto score = static_cast<std::int32_t>(presenter->userQuizScore());
    ASSERT_GT(score, 1);
    struct Case {
        const char* name;
        std::int32_t best;
        bool notice;
    };
    for (const Case& c :
        {Case {"below", score - 1, true}, Case {"equal", score, false}, Case {"above", score + 1, false}}) {
        SCOPED_TRACE(c.name);
        game.user->setBestWeeklyScore(c.best);
        // Cleared so that a notice from the run before cannot pass for one of this run.
        screens->newHighscore = rt::Value();
        playThrough();
        EXPECT_EQ(screens->newHighscore.isObject(), c.notice);
        if (c.notice) {
            EXPECT_EQ(screens->newHighscore.get("oldScore").toNumber(), c.best);
            EXPECT_EQ(screens->newHighscore.get("newScore").toNumber(), score);
        }
        // With a best of score - 1 the record rises to score; with score or score + 1 it stays
        // where it was.
        EXPECT_EQ(game.user->getBestWeeklyScore(), std::max(c.best, score));
    }
}

// The last round shown again before the player's turn was ranked by the servers when it was
// played: it is no new best of the week, whatever the record holds, and the record keeps the
// servers' best.
TEST_F(QuizMachineTest, TheLastRoundShownAgainIsNoNewBest)
{
    rt::Value quiz = quizObject("completed", true);
    // "bot" created this quiz, so the second user is the player; these answers give the presenter
    // a player total without a question being played.
    for (const auto& question : quiz.get("questions").asArray()->items)
        question.set("secondUserAnswer", rt::Value::object({{"answerTime", 1000}, {"answerIndex", 0}}));
    // Built by hand and not by start(), which makes its presenter with isPrevQuiz false.
    model->pvpStatus = std::make_shared<PvPStatus>();
    model->pvpStatus->initWithOpponentData(rt::Value::object({{"opponentId", "bot"}}), false);
    model->pvpStatus->initWithObject(rt::Value::object({{"opponentId", "bot"}, {"quiz", quiz}}));
    presenter = std::make_shared<QuizPresenter>(model->pvpStatus->getQuiz(), model, true);
    // The score has to beat the record of 100 set below. Otherwise the missing notice would prove
    // nothing, since a lower score gives none in a normal round either.
    ASSERT_GT(presenter->userQuizScore(), 100);
    game.user->setBestWeeklyScore(100);
    machine = std::make_unique<QuizMachine>(presenter);
    machine->view = view;
    machine->activate();
    ASSERT_EQ(state(), "QuizStateShowResults");
    EXPECT_TRUE(screens->newHighscore.isNull());
    EXPECT_EQ(game.user->getBestWeeklyScore(), 100);
}

// The loading screen's locations: only with the server's setting, the player's only when the
// account shares it; the quiz keeps the player's own whatever the account says.
TEST_F(QuizMachineTest, LocationsWhileLoadingFollowTheSettingAndTheAccount)
{
    struct Case {
        const char* name;
        bool setting;
        bool shared;
        const char* opponentLocation; // null: none in the profile
        const char* shown; // null: nothing shown
    };
    // "not shared" expects an empty player part before the bar, while "setting off" expects no
    // call at all.
    const Case cases[] = {
        {"setting off", false, true, "Bot Town", nullptr},
        {"shared", true, true, "Bot Town", "location Lyon|Bot Town"},
        {"not shared", true, false, "Bot Town", "location |Bot Town"},
        {"no opponent location", true, true, nullptr, "location Lyon|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The offline services are set up for each case and reset at its end, so no profile
        // carries over to the next one.
        ASSERT_TRUE(brim::testing::configureOffline(loop.loop()));
        brim::Brim::setMeID(std::string("me-p"));
        brim::Brim::accountService().processMeData(rt::Value::object({{"userId", "me-p"}, {"location", "Lyon"},
            {"privacySettings", rt::Value::object({{"showLocation", c.shared}})}}));
        rt::Value opponent = rt::Value::object({{"userId", "bot-p"}});
        if (c.opponentLocation)
            opponent.set("location", rt::Value(c.opponentLocation));
        brim::Brim::userService().processUserData(opponent);
        // A static setting, read while the quiz starts, so each case sets it before start().
        GameConstants::showLocationDuringLoading = c.setting;
        opponentGrandoId = "bot-p";
        // The view is shared by the cases, so calls from the one before must go.
        view->calls.clear();
        start();
        std::vector<std::string> shown;
        for (const auto& call : view->calls)
            if (call.rfind("location ", 0) == 0)
                shown.push_back(call);
        EXPECT_EQ(shown, c.shown ? std::vector<std::string> {c.shown} : std::vector<std::string> {});
        auto quiz = presenter->quizModel();
        // This does not look at c.shared: in the "not shared" case the view is given an empty
        // player location while the quiz still holds "Lyon".
        EXPECT_EQ(quiz->getUserLocation(), c.setting ? "Lyon" : "");
        EXPECT_EQ(quiz->getOpponentLocation(), c.setting && c.opponentLocation ? c.opponentLocation : "");
        // The machine is dropped before the loop is settled and the services are reset, so it
        // takes no part in either.
        machine.reset();
        brim::testing::settleAndReset(loop.loop());
    }
}

// A right answer posts the "guess" action with the song and the whole seconds it took, when the
// social session is open and the player lets the game post; a wrong one never does.
TEST_F(QuizMachineTest, ARightAnswerPostsTheGuessWithTheSessionAndThePlayersLeave)
{
    struct Case {
        const char* name;
        bool loggedIn;
        bool allowed;
        bool posted;
    };
    for (const Case& c : {Case {"both", true, true, true}, Case {"no session", false, true, false},
             Case {"not allowed", true, false, false}}) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so its list of posts starts empty.
        auto facebook = std::make_shared<PostingFacebook>();
        if (c.loggedIn)
            facebook->accessToken = "token";
        game.facebook = facebook;
        game.user->setShouldPostOGAction(c.allowed);
        start();
        songs->finishAll();
        view->send(QuizStateEvent::QUIZ_BEGIN_EVENT);
        // 2999 ms must be posted as "2": the time is cut to whole seconds, not rounded.
        answerAndContinue(2999);
        // The second question is answered wrongly. It must add nothing, so the list compared below
        // still holds at most the first post.
        view->send(QuizStateEvent::QUIZ_SONG_PLAY_STARTED);
        view->answer(1, false, 1000);
        view->send(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE);
        // The right song of question 0 is its song 0, with id 0 * 4 + 0 = 0, hence "song/0/".
        const std::string expected = "brimble guess {\"song\":\"" + GameConfig::OPEN_GRAPH_OBJECT_DIRECTORY_URL
            + "song/0/\",\"time\":\"2\"} POST";
        EXPECT_EQ(facebook->posts, c.posted ? std::vector<std::string> {expected} : std::vector<std::string> {});
        machine.reset();
        QuizController::pausedGame().removeAll();
        // A new user has no saved answers; with the old one the next case would resume after the
        // first two questions and not ask question 0.
        game.user = std::make_shared<User>();
    }
}

// An "init" quiz can be played, a "completed" one goes straight to its results, and a
// "secondPlayerTurn" quiz the player created can be neither, so the machine stays in its first
// state and logs a warning.
TEST_F(QuizMachineTest, ActivatesByTheQuizState)
{
    struct Case {
        const char* state;
        bool opponentPlayed;
        const char* expected;
    };
    for (const Case& c : {Case {"init", false, "QuizStateSetup"}, Case {"completed", true, "QuizStateShowResults"},
             Case {"secondPlayerTurn", false, "QuizStateInit"}}) {
        logged.clear();
        start(c.state, c.opponentPlayed);
        EXPECT_EQ(state(), c.expected) << c.state;
        if (std::string(c.expected) == "QuizStateInit") {
            EXPECT_EQ(logged, std::vector<std::string>({"Unexpected state in QuizMachine! :: secondPlayerTurn"}));
        }
    }
    // The clips are not cleared between the cases, so five in total means that the "init" quiz
    // loaded one for each question and the other two none.
    EXPECT_TRUE(songs->sounds.size() == 5u) << "only the playable quiz loads its clips";
}

TEST_F(QuizMachineTest, SlowDownloadAsksOnceAfterAMinuteThenEveryThreeMinutes)
{
    start();
    // 50 s and then 10 s reach the first limit of 60 s exactly, with a check on either side of it.
    loop->advance(50000);
    EXPECT_EQ(twoButtonPopups(), 0);
    loop->advance(10000);
    ASSERT_EQ(twoButtonPopups(), 1);
    loop->advance(120000);
    EXPECT_EQ(twoButtonPopups(), 1) << "the timer waits for the answer";
    screens->popups.back().no(); // WAIT
    // The three minutes count from the WAIT answer: 150 s is still too early, and 30 s more make
    // 180 s.
    loop->advance(150000);
    EXPECT_EQ(twoButtonPopups(), 1);
    loop->advance(30000);
    EXPECT_EQ(twoButtonPopups(), 2);
}

// The question can still be open when the last clip arrives, so both of its buttons must cope with
// a setup that is already over.
TEST_F(QuizMachineTest, LastClipDuringThePopupThenWaitOrAbort)
{
    for (bool abort : {false, true}) {
        screens->popups.clear();
        game.calls.clear();
        logged.clear();
        start();
        loop->advance(60000);
        ASSERT_EQ(twoButtonPopups(), 1);
        // The open popup does not hold the machine back: it goes on to Ready as soon as the clips
        // are in.
        songs->finishAll();
        EXPECT_EQ(state(), "QuizStateReady");
        if (abort) {
            screens->popups.back().yes();
            EXPECT_EQ(state(), "QuizStateReady") << "the load error has no way out of Ready";
            EXPECT_EQ(game.calls, std::vector<std::string>({"showMainScreen"}));
        } else {
            screens->popups.back().no();
            // WAIT has no loading left to wait for, so it leaves a warning and no popup.
            EXPECT_EQ(logged, std::vector<std::string>({"Quiz State Setup"}));
        }
        // The fake player keeps its clips across starts; they are dropped so that the next pass
        // finishes only its own.
        songs->sounds.clear();
    }
}

TEST_F(QuizMachineTest, AbortStopsTheTimerSoNoPopupComesOverTheMainScreen)
{
    start();
    loop->advance(60000);
    screens->popups.back().yes(); // ABORT
    EXPECT_EQ(state(), "QuizStateInit");
    EXPECT_EQ(game.calls, std::vector<std::string>({"showMainScreen"}));
    // Ten minutes is well past the three-minute repeat, so a timer still running would have asked
    // again.
    loop->advance(600000);
    EXPECT_EQ(twoButtonPopups(), 1);
}

TEST_F(QuizMachineTest, AClipThatGivesUpStopsTheSlowDownloadQuestion)
{
    // The last clip is looked up anew on each pass, so a reload that adds a sound is failed in its
    // turn; the limit of ten ends the loop when no popup comes.
    start();
    // A missing sample fails every reload until the song gives up with its own popup.
    for (int i = 0; i < 10 && game.popups.empty(); ++i)
        songs->sounds.back()->fail();
    // The song's own popup is recorded by the game and the slow download question by the screens,
    // so the two lists are checked separately.
    ASSERT_EQ(game.popups.size(), 1u);
    loop->advance(600000);
    EXPECT_EQ(twoButtonPopups(), 0);
}

TEST_F(QuizMachineTest, ADroppedMachineStopsItsTimersAndLeavesTheView)
{
    start();
    loop->advance(30000);
    // Dropped halfway to the 60 s limit, with the timer running and the clips still loading.
    machine.reset();
    loop->advance(600000);
    EXPECT_EQ(twoButtonPopups(), 0);
    // The view outlives the machine, so a listener left on it would call into a destroyed object.
    EXPECT_FALSE(view->hasEventListener(QuizStateEvent::QUIZ_BEGIN_EVENT));
    songs->finishAll(); // late clips reach nothing
    EXPECT_FALSE(has("progress 1 0.20"));
}

TEST_F(QuizMachineTest, ResumesFromSavedAnswers)
{
    // Two saved answers cover indexes 0 and 1, so play goes on at index 2 and the replayed
    // questions are not shown.
    rt::Value two = rt::Value::newArray();
    for (int i = 0; i < 2; ++i)
        two.asArray()->push(rt::Value::object({{"answerTime", 1000}, {"answerIndex", 0}, {"usedPowerUp", false}}));
    game.user->setQuizProgressWith("bot", two);
    start();
    songs->finishAll();
    view->send(QuizStateEvent::QUIZ_BEGIN_EVENT);
    EXPECT_TRUE(has("question 2"));
    EXPECT_FALSE(has("question 0"));
    EXPECT_TRUE(presenter->isQuizResuming);

    // With five saved answers no question is left, so the machine goes from loading to the results
    // without a begin event.
    rt::Value five = rt::Value::newArray();
    for (int i = 0; i < 5; ++i)
        five.asArray()->push(two.asArray()->items[0]);
    game.user->setQuizProgressWith("bot", five);
    // start() does not clear the counter, so it is set back to count this run alone.
    finished = 0;
    start();
    songs->finishAll();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(state(), "QuizStateShowResults");
}

TEST_F(QuizMachineTest, OpponentPickAtItsTimeOrAtOnceOnAnEarlyAnswer)
{
    start();
    songs->finishAll();
    view->send(QuizStateEvent::QUIZ_BEGIN_EVENT);
    view->send(QuizStateEvent::QUIZ_SONG_PLAY_STARTED);
    // The opponent's answer time is 3000 ms: nothing at 2999, the pick one millisecond later.
    loop->advance(2999);
    EXPECT_FALSE(has("opponent"));
    loop->advance(1);
    EXPECT_TRUE(has("opponent"));
    view->answer(0, true, 4000);
    view->send(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE);

    // Cleared so that positions 0 and 1 below are the first calls of the second question.
    view->calls.clear();
    view->send(QuizStateEvent::QUIZ_SONG_PLAY_STARTED);
    // At 500 ms the opponent's pick is still 2500 ms away; the player's answer brings it forward,
    // ahead of the results.
    loop->advance(500);
    view->answer(0, true, 500);
    ASSERT_GE(view->calls.size(), 2u);
    EXPECT_EQ(view->calls[0], "opponent") << "shown before the results";
    EXPECT_EQ(view->calls[1].rfind("results", 0), 0u);
    // Runs past the time the pick was due: a timer that was not stopped would show it a second
    // time.
    loop->advance(10000);
    EXPECT_EQ(std::count(view->calls.begin(), view->calls.end(), "opponent"), 1);
}

TEST_F(QuizMachineTest, PowerUps)
{
    game.user->setPowerups(1);
    start();
    songs->finishAll();
    view->send(QuizStateEvent::QUIZ_BEGIN_EVENT);
    // The second tap falls in the same question, so it uses nothing. It does not open the shop
    // either, or buyPopups would be 2 further down.
    view->send(QuizStateEvent::QUIZ_POWERUP_ATTEMPTED);
    view->send(QuizStateEvent::QUIZ_POWERUP_ATTEMPTED);
    EXPECT_EQ(game.user->powerups(), 0) << "two taps, one power-up";
    answerAndContinue(1000);

    // None left: the shop popup pauses the game; buying one there uses it on closing.
    view->send(QuizStateEvent::QUIZ_SONG_PLAY_STARTED);
    view->send(QuizStateEvent::QUIZ_POWERUP_ATTEMPTED);
    EXPECT_EQ(screens->buyPopups, 1);
    EXPECT_EQ(controller.pauses(), 1);
    // 5000 ms is more than the opponent's 3000 ms, so only a paused timer explains that no pick is
    // shown.
    loop->advance(5000);
    EXPECT_FALSE(view->calls.back() == "opponent") << "the opponent's timer waits while paused";
    // The purchase is in place before the popup closes, because the closing is the moment when the
    // machine uses a power-up if there is one.
    game.user->setPowerups(1);
    screens->buyPopup->complete(rt::Value::null());
    EXPECT_EQ(controller.resumes(), 1);
    EXPECT_EQ(game.user->powerups(), 0) << "the one bought is used";
    // One for each of the two questions: the power-up owned at the start and the one bought.
    EXPECT_EQ(std::count(view->calls.begin(), view->calls.end(), "powerUp"), 2);
}

} // namespace
} // namespace brimble
