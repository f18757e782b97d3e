/*
 * Runs the game's state machine against fake screens, a real session proxy and real controllers,
 * and checks which state it reaches and what it shows. Tests place a challenge in the session,
 * construct a machine, which moves through Init during construction, and then feed it screen
 * events, signals or direct handler calls. The signals and the "results being sent" flag are
 * static, so they are shared by the machines and have to be put back between tests.
 */
#include "logic/pvp/PvpMachine.h"

#include "core/log/Logger.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/pvp/PvpStatePrepareQuiz.h"
#include "logic/quiz/IPlayQuizScreen.h"
#include "logic/statemachine/State.h"
#include "logic/vo/OpponentDetails.h"
#include "runtime/display/Sprite.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brimble {
namespace {

// Returns a sprite the test also holds, so that a test can dispatch the player's answer on the
// very screen the machine was given.
class Screens : public testing::RecordingScreenManager {
public:
    std::shared_ptr<rt::DisplayObject> showNewChallengeDetailsScreen(const rt::Value&, const rt::Value&, bool) override
    {
        calls.push_back("showNewChallengeDetailsScreen");
        return detailsScreen;
    }
    std::shared_ptr<rt::Sprite> detailsScreen {rt::Sprite::create()};
};

// A challenge with opponent "o1": new (no score yet) or already under way, its quiz in `state`.
std::shared_ptr<PvPStatus> challenge(bool underWay, const char* state = "init")
{
    // The status is filled twice: the opponent's data first, then the element with the sides and
    // the quiz. The quiz is created by "o1", which makes this a received challenge, and the score
    // of 3 is what marks it as under way.
    auto status = std::make_shared<PvPStatus>();
    status->initWithOpponentData(rt::Value::object({{"opponentId", "o1"}, {"opponentName", "Olga"}}), false);
    rt::Value data = rt::Value::object(
        {{"aId", "me"}, {"bId", "o1"}, {"quiz", rt::Value::object({{"createdBy", "o1"}, {"currentState", state}})}});
    if (underWay)
        data.set("aGlobalScore", 3);
    status->initWithObject(data);
    return status;
}

class PvpMachineTest : public ::testing::Test {
protected:
    PvpMachineTest()
    {
        Logger::resetForTesting();
        Logger::setConsole([](const std::string&) {});
        game.userId = "me";
        game.user = std::make_shared<User>();
        game.user->setUserId("me");
        game.screens = screens;
        game.sessionProxy = session;
        session->setUser(game.user);
        // Static state: a value left at true would make the next test's quiz request wait. It is
        // therefore cleared both before and after a test.
        QuizController::propertiesOfGlobalInterestToBeUsedSparingly->areQuizResultsBeingSent = false;
    }
    ~PvpMachineTest() override
    {
        QuizController::propertiesOfGlobalInterestToBeUsedSparingly->areQuizResultsBeingSent = false;
        Logger::resetForTesting();
    }
    std::string state(const PvpMachine& machine) const { return machine.currentState()->getStateName(); }
    int callsOf(const std::string& name) const
    {
        return static_cast<int>(std::count(screens->calls.begin(), screens->calls.end(), name));
    }

    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::shared_ptr<Screens> screens {std::make_shared<Screens>()};
    std::shared_ptr<SessionProxy> session {std::make_shared<SessionProxy>()};
    // The controllers are declared after the game and session, so they are built once those exist
    // and destroyed before them.
    PvPController pvp;
    QuizController quiz;
};

TEST_F(PvpMachineTest, InitStartsWhereTheChallengeStands)
{
    // `held` is the challenge the session knows, `data` what the machine is started with, and
    // `expected` the state it has reached when its constructor returns.
    struct Case {
        const char* name;
        std::shared_ptr<PvPStatus> held;
        const char* data;
        bool force;
        const char* expected;
        // Taken up already on a screen that offered it.
        bool accepted = false;
    };
    // Forcing wins over a waiting challenge, and without an opponent id there is nothing to look
    // up, so both lead to the playlist choice. A received challenge without a score is shown first
    // unless it was already accepted. One under way goes straight to fetching its quiz, or to a
    // new playlist if that quiz is completed.
    for (const Case& c :
        {Case {"forced, received challenge", challenge(false), R"({"opponentId":"o1"})", true, "PvpStatePickAPlaylist"},
            Case {"no opponent key", challenge(false), R"({"random":1})", false, "PvpStatePickAPlaylist"},
            Case {"received, no score yet", challenge(false), R"({"opponentId":"o1"})", false,
                "PvpStateNewChallengeScreen"},
            Case {"received, accepted where offered", challenge(false), R"({"opponentId":"o1"})", false,
                "PvpStatePrepareQuiz", true},
            Case {"under way, quiz generated", challenge(true), R"({"opponentId":"o1"})", false, "PvpStatePrepareQuiz"},
            Case {"under way, quiz completed", challenge(true, "completed"), R"({"opponentId":"o1"})", false,
                "PvpStatePickAPlaylist"}}) {
        session->setPvpStatusArray({c.held});
        game.events.clear();
        screens->calls.clear();
        PvpMachine machine(rt::JSON::parse(c.data), c.force, c.accepted);
        EXPECT_EQ(state(machine), c.expected) << c.name;
        // Picks out the case started without an opponent id: the held challenge must not be taken
        // for it, so the name stays "?" and no status is active.
        if (std::string(c.data).find("opponentId") == std::string::npos) {
            EXPECT_EQ(machine.pvpModel()->opponentName, "?") << c.name;
            EXPECT_EQ(pvp.getActivePvpStatus(), nullptr) << c.name;
        }
        // Expected once when the machine itself goes on to fetch the quiz. An offer accepted
        // elsewhere also ends in that state, but must not send the event from here.
        EXPECT_EQ(std::count(game.events.begin(), game.events.end(), "Take Challenge"),
            std::string(c.expected) == "PvpStatePrepareQuiz" && !c.accepted ? 1 : 0)
            << c.name;
        if (c.accepted) {
            EXPECT_EQ(callsOf("showNewChallengeDetailsScreen"), 0) << c.name;
        }
    }
}

TEST_F(PvpMachineTest, CachedDetailsShowTheChallengeAtOnceAndAcceptingFetchesTheQuiz)
{
    session->setPvpStatusArray({challenge(false)});
    // With the details in the cache the screen can appear during construction, without a loading
    // screen before it.
    pvp.opponentsDetailsCache.push_back(std::make_shared<OpponentDetails>(rt::Value::object({{"id", "o1"}})));
    PvpMachine machine(rt::Value::object({{"opponentId", "o1"}}), false);
    EXPECT_EQ(callsOf("showNewChallengeDetailsScreen"), 1);
    EXPECT_EQ(callsOf("showLoadingScreen"), 0) << "no request for cached details";
    // Stands for the player accepting on the details screen, which moves the machine on to
    // fetching the quiz.
    screens->detailsScreen->dispatchEvent(std::make_shared<rt::Event>("acceptChallenge"));
    EXPECT_EQ(state(machine), "PvpStatePrepareQuiz");
    EXPECT_EQ(callsOf("showQuizLoadingScreen"), 1);
}

TEST_F(PvpMachineTest, OnlyTheCurrentMachineActsOnAPick)
{
    quiz.playChallengeWithRandomUser();
    // The shared pointer keeps the first machine alive after the second replaces it, so that its
    // state can still be checked.
    auto first = quiz.pvpStateMachine();
    quiz.playChallengeWithEmail("b@x.org");
    auto second = quiz.pvpStateMachine();
    ASSERT_EQ(state(*first), "PvpStatePickAPlaylist");
    ASSERT_EQ(state(*second), "PvpStatePickAPlaylist");
    // The signal is static and reaches whoever listens. The replaced machine must have stopped
    // listening, or both would record the genre and request a quiz.
    QuizController::userHasPickedAPlaylist().dispatch("g1", std::nullopt, nullptr);
    EXPECT_EQ(state(*first), "PvpStatePickAPlaylist") << "the replaced machine must not act";
    EXPECT_FALSE(first->pvpModel()->quizRequestData.hasOwn("genreId"));
    EXPECT_EQ(state(*second), "PvpStatePrepareQuiz");
    EXPECT_EQ(second->pvpModel()->quizRequestData.get("genreId").toString(), "g1");
    EXPECT_EQ(callsOf("showQuizLoadingScreen"), 1);
}

TEST_F(PvpMachineTest, APrepareEnteredAtOnceWaitsForThePreviousPost)
{
    session->setPvpStatusArray({challenge(true)});
    // Set before the machine is built, because it enters the prepare state within its constructor
    // and would start the request there.
    QuizController::propertiesOfGlobalInterestToBeUsedSparingly->areQuizResultsBeingSent = true;
    PvpMachine waiting(rt::Value::object({{"opponentId", "o1"}}), false);
    EXPECT_EQ(state(waiting), "PvpStatePrepareQuiz");
    EXPECT_EQ(callsOf("showQuizLoadingScreen"), 0);
    QuizController::propertiesOfGlobalInterestToBeUsedSparingly->areQuizResultsBeingSent = false;
    // The signal releases the waiting request. A second one below must not start another, which
    // would fetch the quiz twice.
    QuizController::quizResultsSent().dispatch();
    EXPECT_EQ(callsOf("showQuizLoadingScreen"), 1);
    QuizController::quizResultsSent().dispatch();
    EXPECT_EQ(callsOf("showQuizLoadingScreen"), 1) << "it listens once";
}

TEST_F(PvpMachineTest, QuizErrorsShowTheirPopupOverTheMainScreen)
{
    session->setPvpStatusArray({challenge(true)});
    PvpMachine machine(rt::Value::object({{"opponentId", "o1"}}), false);
    auto* prepare = dynamic_cast<PvpStatePrepareQuiz*>(machine.currentState());
    ASSERT_NE(prepare, nullptr);
    struct Case {
        const char* code;
        const char* title;
        const char* body;
    };
    // Some codes share a text: "MissingGenre" uses the one for an unknown opponent, and
    // "UnkownPlayers" and "IO_ERROR" both ask to try again later. "TooManyOpponents" is the one
    // case with a title of its own.
    for (const Case& c : {Case {"TooManyTypesToCreateQuiz", "QUIZ_ERROR_POPUP_TITLE", "QUIZ_CREATION_ERROR_POPUP_BODY"},
             Case {"RandomOpponentFailed", "QUIZ_ERROR_POPUP_TITLE", "QUIZ_RANDOM_OPPONENT_ERROR_POPUP_BODY"},
             Case {"PvpDeleted", "QUIZ_ERROR_POPUP_TITLE", "QUIZ_DELETED_OPPONENT_ERROR_POPUP_BODY"},
             Case {"NotUserTurn", "QUIZ_ERROR_POPUP_TITLE", "QUIZ_TURN_ERROR_POPUP_BODY"},
             Case {"TooManyOpponents", "TOO_MANY_CHALLENGE_POPUP_TITLE", "TOO_MANY_CHALLENGE_POPUP_BODY"},
             Case {"OpponentTooManyOpponents", "QUIZ_ERROR_POPUP_TITLE", "QUIZ_OPPONENT_TOO_MANY_OPPONENTS_POPUP_BODY"},
             Case {"MissingGenre", "QUIZ_ERROR_POPUP_TITLE", "QUIZ_UNKNOWN_OPPONENT_ERROR_POPUP_BODY"},
             Case {"UnkownOpponent", "QUIZ_ERROR_POPUP_TITLE", "QUIZ_UNKNOWN_OPPONENT_ERROR_POPUP_BODY"},
             Case {"UnkownPlayers", "QUIZ_ERROR_POPUP_TITLE", "TRY_AGAIN_LATER_ERROR_POPUP_BODY"},
             Case {"IO_ERROR", "QUIZ_ERROR_POPUP_TITLE", "TRY_AGAIN_LATER_ERROR_POPUP_BODY"}}) {
        game.popups.clear();
        game.calls.clear();
        // Called directly, so the handler is tested without a request, and the same state can take
        // one error after another.
        prepare->onQuizReceivedError(c.code);
        ASSERT_EQ(game.popups.size(), 1u) << c.code;
        // The fake game wraps a translated key as "T(key)", so the check is on keys and not on
        // wording.
        EXPECT_EQ(game.popups[0].title, std::string("T(") + c.title + ")") << c.code;
        EXPECT_EQ(game.popups[0].message, std::string("T(") + c.body + ")") << c.code;
        EXPECT_EQ(game.calls, std::vector<std::string>({"showMainScreen"})) << c.code;
    }
    game.popups.clear();
    // A successful reply still has to be usable: this one has a quiz but no opponentId, so it ends
    // in a popup and the machine stays where it is instead of moving on to play.
    prepare->onQuizReceivedSuccess(rt::Value::object({{"quiz", rt::Value::newObject()}}));
    ASSERT_EQ(game.popups.size(), 1u) << "a reply without opponentId is unusable";
    EXPECT_EQ(state(machine), "PvpStatePrepareQuiz");
}

TEST_F(PvpMachineTest, TheCreationKindFollowsTheOpponentData)
{
    struct Case {
        const char* data;
        const char* kind;
    };
    // Several keys can be present, and the more specific one decides: a suggested friend outranks
    // the Facebook id, and "iOSConnect" and "bestMatch" outrank the opponent id. For
    // `suggestedFriend`, 1 and true mean installed while 2 means not installed. A plain opponent
    // id gives the empty kind.
    for (const Case& c : {Case {R"({"suggestedFriend":1,"opponentFuid":"f"})", "suggestedFriendInstall"},
             Case {R"({"suggestedFriend":true})", "suggestedFriendInstall"},
             Case {R"({"suggestedFriend":2})", "suggestedFriendNoInstall"},
             Case {R"({"iOSConnect":"youpi","opponentId":"x"})", "iOSConnect"},
             Case {R"({"bestMatch":1,"opponentId":"x"})", "bestMatch"}, Case {R"({"opponentFuid":"f"})", "facebook"},
             Case {R"({"opponentLogin":"bob"})", "login"}, Case {R"({"opponentEmail":"a@b.c"})", "email"},
             Case {R"({"random":1})", "random"}, Case {R"({"opponentId":"x"})", ""}})
        EXPECT_EQ(PvpStatePrepareQuiz::createKind(rt::JSON::parse(c.data)), c.kind) << c.data;
}

} // namespace
} // namespace brimble
