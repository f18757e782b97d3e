#pragma once

// A challenge played headless against the local servers on the real quiz screen: the quiz machine
// of the challenge flow drives the screen, and the test taps its answer buttons. The result screen
// is a plain sprite unless a test builds the real one. For the end-to-end tests of the quiz and
// result screens, and of the screens between games that follow a round.

#include "app/startup/BrimbleStartupLoader.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/WidgetBases.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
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
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizMachine.h"
#include "logic/quiz/QuizPresenter.h"
#include "logic/quiz/QuizStateEvent.h"
#include "logic/statemachine/State.h"
#include "media/SongPlayerManager.h"
#include "music/LikeManager.h"
#include "platform/MobileSongPlayerManager.h"
#include "platform/native/AirAACPlayer.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/values/Random.h"
#include "testing/DevServer.h"
#include "testing/RecordingScreenManager.h"
#include "testing/brimsdk/FakeDeviceIdProvider.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/core/FakeGame.h"
#include "testing/logic/LocalServerPlayer.h"
#include "testing/ui/QuizScreenStage.h"
#include "tween/FrameTween.h"
#include "ui/UIUtils.h"
#include "ui/popups/header/PowerUpUIManager.h"
#include "ui/quiz/AnswerButtonsHelper.h"
#include "ui/quiz/LoadingAnimator.h"
#include "ui/quiz/QuizScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace brimble::testing {

// The screens of a round on one stage: the quiz screen the registry builds, then the result
// screen `resultScreenFactory` builds (a plain sprite by default).
class QuizRoundScreens : public RecordingScreenManager {
public:
    using ResultFactory = std::function<std::shared_ptr<rt::Sprite>(
        const std::shared_ptr<QuizPresenter>&, const rt::Value&, bool, bool, bool)>;

    explicit QuizRoundScreens(std::shared_ptr<rt::Stage> stage)
        : stage(std::move(stage))
    {
    }
    std::shared_ptr<IPlayQuizScreen> showQuizLoadingScreen(const std::string& opponentName,
        const std::string& genreName, const std::string& opponentFbId, const std::string& opponentBrimId,
        bool isOpponentVip, const std::string&, bool, const std::string&) override
    {
        auto& registry = ScreenRegistry::instance();
        auto built = registry.QuizScreen.factory(opponentName, genreName, opponentFbId, opponentBrimId, isOpponentVip);
        quizScreen = std::dynamic_pointer_cast<QuizScreen>(built);
        events.clear();
        show(built);
        for (auto type : {QuizStateEvent::QUIZ_BEGIN_EVENT, QuizStateEvent::QUIZ_SONG_PLAY_STARTED,
                 QuizStateEvent::QUIZ_ANSWER_EVENT, QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE})
            quizScreen->IPlayQuizScreen::addEventListener(type, [this](rt::Event& e) {
                events.push_back({std::string(e.type()), rt::getTimer()});
            });
        ++loadingScreens;
        return registry.playQuizScreenOf(built);
    }
    std::shared_ptr<rt::DisplayObject> showResultScreen(const std::shared_ptr<QuizPresenter>& presenter,
        const rt::Value& newHighscore, bool isChatFiltered, bool isFirstChallenge, bool isResumedQuiz) override
    {
        ++resultScreens;
        show(resultScreenFactory
                ? resultScreenFactory(presenter, newHighscore, isChatFiltered, isFirstChallenge, isResumedQuiz)
                : rt::Sprite::create());
        if (onResultShown)
            onResultShown(current);
        return current;
    }
    std::shared_ptr<rt::DisplayObject> getCurrentScreen() override { return current; }
    void leaveResults(const char* how) { current->dispatchEvent(std::make_shared<rt::Event>(how)); }
    void clear()
    {
        if (current && current->parent())
            current->parent()->removeChild(current);
        current.reset();
        quizScreen.reset();
    }
    int count(std::string_view type) const
    {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.type == type; }));
    }
    // The time of the n-th (from 1) event of `type`, or -1.
    int timeOf(std::string_view type, int n) const
    {
        for (const auto& e : events)
            if (e.type == type && --n == 0)
                return e.at;
        return -1;
    }

    struct Event {
        std::string type;
        int at;
    };
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<QuizScreen> quizScreen;
    std::shared_ptr<rt::DisplayObject> current;
    ResultFactory resultScreenFactory;
    // Told of each result screen once it is on the stage.
    std::function<void(const std::shared_ptr<rt::DisplayObject>&)> onResultShown;
    std::vector<Event> events;
    int loadingScreens {0};
    int resultScreens {0};

private:
    void show(const std::shared_ptr<rt::DisplayObject>& screen)
    {
        if (current && current->parent())
            current->parent()->removeChild(current);
        current = screen;
        if (current)
            stage->addChild(current);
    }
};

// The game's like questions as the game answers them: the like manager asks the game server, for
// the asked user and the player.
class LikingGame : public FakeGame {
public:
    void isLiked(const rt::Value& objects, const std::string& likeUserId) override
    {
        FakeGame::isLiked(objects, likeUserId);
        likes.isLiked(objects, likeUserId,
            [this](const std::string& user, const rt::Value& liked, ILikeManager::Callback done,
                ILikeManager::Callback fail) {
                rt::Value users = user == userId ? rt::Value::array({user}) : rt::Value::array({user, userId});
                serverCalls->getLikedObjects(users, liked, "", std::move(done), std::move(fail));
            });
    }
    void isLikedDataReady(std::function<void(const std::shared_ptr<IsLikedSearchResults>&)> callback) override
    {
        ++likedDataAsked;
        likes.isLikedDataReady(std::move(callback));
    }
    LikeManager likes;
};

class QuizRoundE2E : public ::testing::Test {
protected:
    QuizRoundE2E()
        : server(DevServer::shared())
    {
        LocalServerPlayer::resetRound();
        Logger::setConsole([this](const std::string& line) { logged.push_back(line); });
        server.clearScripts();
        bool configured = false;
        stage = QuizScreenStage::setUp(loop.loop(), 2526, &configured);
        EXPECT_TRUE(configured);
        QuizScreen::registerScreen(ScreenRegistry::instance());
        screens->stage = stage;
        // A session refresh asks the library about the device.
        auto& devices = brim::Brim::anes();
        devices.setDeviceIDProvider(std::make_shared<brim::testing::FakeDeviceIdProvider>());
        devices.setDeviceUtil(std::make_shared<brim::testing::FakeDeviceUtil>());
        devices.setNetworkInfo(std::make_shared<brim::testing::FakeNetworkInfo>());
        devices.setAirCapabilities(std::make_shared<brim::testing::FakeAirCapabilities>());
        game.network = &network;
        game.serverCalls = calls;
        game.songs = std::make_shared<MobileSongPlayerManager>();
        game.screens = screens;
        game.sessionProxy = session;
        LocalServerPlayer::signIn(server, loop.loop(), *calls, game, *session, "quizround");
        sessionController.updateSessionLastRefresh();
    }
    ~QuizRoundE2E() override
    {
        screens->clear();
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
        QuizScreenStage::tearDown(loop.loop());
        LocalServerPlayer::signOut(server);
    }

    // Lets the network deliver (waiting up to `wallMs` of real time for it at each step) and the
    // clock run in `step` ms until `done` or 60 s of it.
    bool pump(const std::function<bool()>& done, int step = 100, double wallMs = 20)
    {
        for (int waited = 0; waited < 60000 && !done(); waited += step) {
            loop->runUntil(done, wallMs);
            if (!done())
                loop.advance(step);
        }
        return done();
    }
    // Runs the clock until the quiz begins: the clips load over the network until the intro lets
    // the countdown start, then the countdown plays on the clock alone.
    bool pumpToQuizBegin()
    {
        auto& s = *screens;
        auto begun = [&] { return s.count(QuizStateEvent::QUIZ_BEGIN_EVENT) > 0; };
        auto counting = [&] {
            return s.quizScreen && s.quizScreen->loadingAnimator
                && s.quizScreen->loadingAnimator->_completeFuture->isComplete();
        };
        return pump([&] { return begun() || counting() || !game.popups.empty(); }, 20) && pump(begun, 20, 0);
    }
    std::string state() const
    {
        const auto& machine = quiz.pvpStateMachine();
        return machine && machine->currentState() ? machine->currentState()->getStateName() : "";
    }
    QuizRoundScreens& s() const { return *screens; }
    std::string popup() const { return game.popups.empty() ? "" : game.popups.front().message; }

    // The player's first turn of a random encounter, up to the quiz screen playing.
    void startRandomChallenge()
    {
        quiz.playChallengeWithRandomUser();
        ASSERT_EQ(state(), "PvpStatePickAPlaylist");
        QuizController::userHasPickedAPlaylist().dispatch("1", std::vector<int> {1, 2}, nullptr);
        ASSERT_TRUE(pump([&] { return state() == "PvpStatePlayQuiz" || !game.popups.empty(); }));
        ASSERT_EQ(state(), "PvpStatePlayQuiz") << popup();
        ASSERT_TRUE(screens->quizScreen);
    }

    // The answer button of the current question holding the right (or a wrong) answer.
    std::shared_ptr<rt::MovieClip> answerButton(bool right) const
    {
        const auto& helper = screens->quizScreen->answerButtonsHelper;
        for (std::size_t k = 0; k < helper->answers.size(); ++k)
            if (helper->answers[k].isCorrect == right)
                return helper->answerButtons[k];
        return nullptr;
    }

    struct Tap {
        bool right;
        int after; // ms after the song started
    };
    // Plays the five questions by tapping the buttons; answers how long each song had played.
    std::vector<int> tapFiveQuestions(const std::vector<Tap>& taps)
    {
        std::vector<int> played;
        auto& s = *screens;
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE("question " + std::to_string(i + 1));
            const int tapped = i == 0 ? 0 : s.timeOf(QuizStateEvent::QUIZ_ANSWER_EVENT, i);
            if (!pump([&] { return s.count(QuizStateEvent::QUIZ_SONG_PLAY_STARTED) > i; }, 5, 0)) {
                ADD_FAILURE() << "the song did not start";
                return played;
            }
            const int started = s.timeOf(QuizStateEvent::QUIZ_SONG_PLAY_STARTED, i + 1);
            if (i > 0) {
                // The previous results end 2 s after its tap, the song starts 1 s after the question.
                EXPECT_NEAR(s.timeOf(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE, i) - tapped, 2000, 40);
            }
            loop.advance(taps[i].after - (rt::getTimer() - started));
            auto button = answerButton(taps[i].right);
            if (!button) {
                ADD_FAILURE() << "no answer button";
                return played;
            }
            button->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
            EXPECT_EQ(s.count(QuizStateEvent::QUIZ_ANSWER_EVENT), i + 1);
            played.push_back(rt::getTimer() - started);
        }
        return played;
    }

    // Waits for the last results to end the quiz, then for the answers' post and the refresh it
    // starts.
    void awaitResultPost()
    {
        EXPECT_TRUE(pump([&] { return state() != "PvpStatePlayQuiz"; }, 10, 0));
        EXPECT_TRUE(pump([&] {
            return !QuizController::propertiesOfGlobalInterestToBeUsedSparingly->areQuizResultsBeingSent
                && ServerCall::CURRENT_CALLS().empty();
        }));
    }

    rt::testing::ManualLoop loop;
    DevServer& server;
    std::shared_ptr<rt::Stage> stage;
    brim::testing::FakeNetworkInfo network;
    LikingGame game;
    std::shared_ptr<QuizRoundScreens> screens {std::make_shared<QuizRoundScreens>(nullptr)};
    std::shared_ptr<SessionProxy> session {std::make_shared<SessionProxy>()};
    std::shared_ptr<ServerCallManager> calls {std::make_shared<ServerCallManager>()};
    SessionController sessionController;
    PvPController pvp;
    QuizController quiz;
    std::vector<std::string> logged;
};

} // namespace brimble::testing
