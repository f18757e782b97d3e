#include "testing/ui/QuizRoundE2E.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/UserService.h"
#include "runtime/display/TextField.h"

namespace brimble {
namespace {

using quiz_screen_e2e = testing::QuizRoundE2E;

// The quiz machine of a random encounter drives the real screen against the local servers; taps on
// the answer buttons play the five questions to the machine's end, and the server receives the
// answers with the times the taps gave.
TEST_F(quiz_screen_e2e, TapsOnTheAnswerButtonsPlayFiveQuestionsToTheServer)
{
    const auto mark = server.logMark();
    startRandomChallenge();
    auto& s = *screens;
    // The intro gives way to the countdown once the clips are in; the first question follows it.
    ASSERT_TRUE(pumpToQuizBegin()) << popup();
    EXPECT_EQ(rt::Loop::current().frameRate(), 60);
    const std::vector<Tap> taps {{true, 1100}, {false, 2300}, {true, 3500}, {false, 1700}, {true, 2900}};
    const auto played = tapFiveQuestions(taps);
    ASSERT_EQ(played.size(), 5u);
    const int lastTap = s.timeOf(QuizStateEvent::QUIZ_ANSWER_EVENT, 5);
    // The song of the first question starts 0.3 s after it is shown; the results end 2 s after the tap.
    ASSERT_TRUE(pump([&] { return state() == "PvpStatePostPlayQuiz" || state() == "PvpStateFinished"; }, 10, 0));
    EXPECT_NEAR(s.timeOf(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE, 5) - lastTap, 2000, 40);
    EXPECT_EQ(s.count(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE), 5);
    // Three right answers: the player's score shows them.
    const auto presenter = quiz.pvpStateMachine()->currentQuizMachine->getPresenter();
    EXPECT_GT(presenter->userQuizScore(), 0u);
    awaitResultPost();
    EXPECT_EQ(s.resultScreens, 1);
    EXPECT_EQ(rt::Loop::current().frameRate(), 24) << "the stage slows down once the quiz screen has left";

    const auto finishes = server.log(mark, "game", "/quiz/finish/");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0].status, 200);
    auto answers = rt::JSON::parse(finishes[0].field("answers").value_or("[]"));
    ASSERT_TRUE(answers.isArray());
    ASSERT_EQ(answers.asArray()->length(), 5u);
    const auto questions = presenter->quizModel()->getQuestions();
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE("answer " + std::to_string(i + 1));
        const rt::Value answer = answers.asArray()->at(i);
        EXPECT_NEAR(answer.get("answerTime").toNumber(), taps[i].after, 20);
        EXPECT_NEAR(answer.get("answerTime").toNumber(), played[i], 20);
        const bool right = answer.get("answerIndex").toInt32() == questions[i]->getAnswerPosition();
        EXPECT_EQ(right, taps[i].right);
        EXPECT_FALSE(answer.get("usedPowerUp").toBoolean());
    }
    screens->leaveResults("return_to_home_screen");
    EXPECT_EQ(state(), "PvpStateFinished");
}

// The server's "location" setting, given in the version answer, shows both players' platform
// locations on the loading screen: the player's because the account shares it.
TEST_F(quiz_screen_e2e, TheServersLocationSettingShowsBothPlayersLocationsWhileLoading)
{
    server.control("POST", "/game/settings", R"({"location":true})");
    rt::Value version;
    calls->checkVersion([&](const rt::Value& answer) { version = answer; });
    ASSERT_TRUE(pump([&] { return version.isObject(); }));
    server.control("POST", "/game/settings", R"({"location":false})");
    GameConstants::update(version);
    ASSERT_TRUE(GameConstants::showLocationDuringLoading);
    // The platform users, as the library holds them: the player sharing a location, and the bots
    // (whichever the encounter picks) with theirs.
    brim::Brim::setMeID(std::string("location-me"));
    brim::Brim::accountService().processMeData(rt::Value::object({{"userId", "location-me"}, {"location", "Lyon"},
        {"privacySettings", rt::Value::object({{"showLocation", true}})}}));
    for (const char* bot : {"bot-1", "bot-2", "bot-3"})
        brim::Brim::userService().processUserData(rt::Value::object({{"userId", bot}, {"location", "Bot Town"}}));

    startRandomChallenge();
    auto& screen = *screens->quizScreen;
    ASSERT_TRUE(screen.userLocation && screen.opponentLocation);
    EXPECT_EQ(screen.userLocation->text(), "Lyon");
    EXPECT_EQ(screen.opponentLocation->text(), "Bot Town");
    const auto quizModel = quiz.pvpStateMachine()->currentQuizMachine->getPresenter()->quizModel();
    EXPECT_EQ(quizModel->getUserLocation(), "Lyon");
    EXPECT_EQ(quizModel->getOpponentLocation(), "Bot Town");
}

} // namespace
} // namespace brimble
