/*
 * Tests how a QuizPresenter scores answers, tracks streaks, replays saved progress and reports
 * facts about the opponent. The fixture builds a five-question quiz for a given creator and state,
 * then feeds it answers and moves the question index on after each one, much as the quiz states do
 * in a running game. The player's id is "me", so the creator passed to the helpers decides which
 * recorded answers are the player's and which the opponent's. Warnings of the presenter are
 * collected in a list that the tests count.
 */
#include "logic/quiz/QuizPresenter.h"

#include "core/log/Logger.h"
#include "core/settings/GameConstants.h"
#include "logic/controller/QuizController.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/Answer.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

// Five questions whose right answer is choice 0; the opponent, when it played, answered 0, 0, 1,
// 0, 0 after one second each.
rt::Value quizObject(const char* creator, const char* state, bool opponentPlayed)
{
    rt::Value questions = rt::Value::newArray();
    for (int i = 0; i < 5; ++i) {
        rt::Value question = rt::Value::object({{"answerIndex", 0}});
        // firstUserAnswer belongs to the quiz's creator, so these are the opponent's answers only
        // when the creator is "other".
        if (opponentPlayed)
            question.set("firstUserAnswer", rt::Value::object({{"answerTime", 1000}, {"answerIndex", i == 2 ? 1 : 0}}));
        questions.asArray()->push(question);
    }
    return rt::Value::object({{"createdBy", creator}, {"currentState", state}, {"questions", questions}});
}

class QuizPresenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, so that the reset can't undo the logger, tally and model set up below.
        rt::testing::resetAll();
        Logger::setConsole([](const std::string&) {});
        // rfind from position 0 is a prefix test: a title with the name further on is not counted.
        // The callback writes to this fixture and must not outlive it, which is why TearDown
        // resets the logger.
        Logger::logCallback = [this](const std::string& title, const std::string&, int level) {
            if (level >= Logger::LEVEL_WARN && title.rfind("QuizPresenter", 0) == 0)
                warnings.push_back(title);
        };
        game.userId = "me";
        // The presenter also counts right answers in this shared tally, so each test starts with a
        // new one.
        QuizController::propertiesOfGlobalInterestToBeUsedSparingly
            = std::make_shared<PropertiesOfGlobalInterestToBeUsedSparingly>();
        model = std::make_shared<PvPModel>(rt::Value::newObject());
        model->pvpStatus = std::make_shared<PvPStatus>();
    }
    void TearDown() override { Logger::resetForTesting(); }

    QuizPresenter presenterFor(const char* creator, const char* state, bool opponentPlayed)
    {
        // The last argument is what isPreviousQuiz() reports; the completed-quiz test passes true
        // instead.
        return QuizPresenter(std::make_shared<Quiz>(quizObject(creator, state, opponentPlayed)), model, false);
    }
    // Choice 0 is right in each question of quizObject(), so the index decides correctness:
    // answer(0, 1000) is right after one second, answer(1, 500) is wrong after half a second.
    static Answer answer(int index, int time)
    {
        Answer a(std::nullopt, index == 0, false, index, false);
        a.time = time;
        return a;
    }
    void play(QuizPresenter& presenter, const std::vector<Answer>& answers)
    {
        for (const auto& a : answers) {
            presenter.answerQuestion(a);
            // answerQuestion() leaves the index where it is. In a running quiz the next
            // QuizStateQuestion::onEnter moves it.
            presenter.currentQuestionIndex += 1;
        }
    }
    // Expected points come from the game's own formula, so the tests check which time and streak
    // get scored and how the points add up, not the formula's numbers. The streak counts the right
    // answers in a row before this one, so a first answer has 0.
    static int points(int time, int streak) { return Question(rt::Value::newObject()).computePoint(time, streak); }

    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::shared_ptr<PvPModel> model;
    std::vector<std::string> warnings;
};

TEST_F(QuizPresenterTest, RightRightWrongScoresAndCounts)
{
    QuizPresenter presenter = presenterFor("other", "secondPlayerTurn", true);
    presenter.reset();
    play(presenter, {answer(0, 1000), answer(0, 2000), answer(1, 500)});
    // The first answer scores with streak 0 and the second with streak 1; the wrong third one
    // scores 0 and ends the streak.
    std::vector<std::uint32_t> expected {
        static_cast<std::uint32_t>(points(1000, 0)), static_cast<std::uint32_t>(points(2000, 1)), 0};
    EXPECT_EQ(presenter.perQuestionScores, expected);
    EXPECT_EQ(presenter.correctStreak, 0u);
    EXPECT_EQ(presenter.numberCorrectAnswers, 2u);
    EXPECT_EQ(QuizController::propertiesOfGlobalInterestToBeUsedSparingly->numberCorrectAnswers, 2);
    EXPECT_EQ(presenter.currentScore, expected[0] + expected[1]);
    EXPECT_EQ(presenter.userQuizScore(), presenter.currentScore);
    // The opponent answered right, right, wrong: its streak is broken by the third question.
    std::uint32_t opponent = points(1000, 0) + points(1000, 1);
    EXPECT_EQ(presenter.currentOpponentScore, opponent);
    EXPECT_EQ(presenter.opponentQuizScore(), opponent);
    EXPECT_EQ(presenter.opponentCorrectStreak, 0u);
}

TEST_F(QuizPresenterTest, AnOpponentWhoHasNotPlayedScoresNothing)
{
    // No question carries a firstUserAnswer here, so only the player's side may collect points.
    QuizPresenter presenter = presenterFor("me", "init", false);
    presenter.reset();
    play(presenter, {answer(0, 1000), answer(0, 1000)});
    EXPECT_EQ(presenter.currentOpponentScore, 0u);
    EXPECT_EQ(presenter.opponentCorrectStreak, 0u);
    EXPECT_EQ(presenter.opponentQuizScore(), 0u);
    EXPECT_EQ(presenter.getQuestionAt(0)->getOpponentScore(), 0);
    EXPECT_EQ(presenter.userQuizScore(), static_cast<std::uint32_t>(points(1000, 0) + points(1000, 1)));
}

TEST_F(QuizPresenterTest, ResumeReplaysTheSavedAnswers)
{
    QuizPresenter presenter = presenterFor("me", "init", false);
    presenter.answerQuestion(answer(0, 700)); // state of an earlier run, cleared by the resume
    // The second answer is wrong and breaks the streak, so the third scores with streak 0 again.
    // Its index is the string "0", which must still count as choice 0.
    presenter.handleResume(rt::JSON::parse(R"([
        {"answerTime": 1000, "answerIndex": 0, "usedPowerUp": true},
        {"answerTime": 1500, "answerIndex": 2, "usedPowerUp": false},
        {"answerTime": 2000, "answerIndex": "0", "usedPowerUp": false}])"));
    // Three replayed answers leave the index at 3, the next question to play.
    EXPECT_EQ(presenter.currentQuestionIndex, 3u);
    EXPECT_EQ(presenter.numberCorrectAnswers, 2u);
    EXPECT_EQ(presenter.correctStreak, 1u);
    // The 700 ms answer given before the resume must not show up in this total.
    EXPECT_EQ(presenter.userQuizScore(), static_cast<std::uint32_t>(points(1000, 0) + points(2000, 0)));
    EXPECT_EQ(presenter.getQuestionAt(1)->getUserAnswerPosition(), 2);
    // The first saved answer has usedPowerUp true, yet the replay is expected to leave the
    // question's own flag unset.
    EXPECT_FALSE(presenter.getQuestionAt(0)->getUserUsedPowerUp());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(QuizPresenterTest, ResumeAndAnswersPastTheLastQuestionAreLoggedAndIgnored)
{
    QuizPresenter presenter = presenterFor("me", "init", false);
    rt::Value saved = rt::Value::newArray();
    for (int i = 0; i < 7; ++i)
        saved.asArray()->push(rt::Value::object({{"answerTime", 1000}, {"answerIndex", 0}}));
    presenter.handleResume(saved);
    EXPECT_EQ(presenter.currentQuestionIndex, 5u);
    EXPECT_EQ(presenter.numberCorrectAnswers, 5u);
    // Seven saved answers meet five questions: five are replayed, and the two left over share a
    // single warning.
    EXPECT_EQ(warnings.size(), 1u);
    // The index is already past the end, so this answer adds no score but a second warning.
    presenter.answerQuestion(answer(0, 1000));
    EXPECT_EQ(presenter.numberCorrectAnswers, 5u);
    EXPECT_EQ(presenter.perQuestionScores.size(), 5u);
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(presenter.getCurrentQuestion(), nullptr);
}

TEST_F(QuizPresenterTest, ACompletedQuizReportsBothTotalsWithoutPlay)
{
    // With "other" as creator the player is the second user, so the player's answers go into
    // secondUserAnswer, before the Quiz is built from the data.
    rt::Value data = quizObject("other", "completed", true);
    for (const auto& question : data.get("questions").asArray()->items)
        question.set("secondUserAnswer", rt::Value::object({{"answerTime", 2000}, {"answerIndex", 0}}));
    QuizPresenter presenter(std::make_shared<Quiz>(data), model, true);
    std::uint32_t user = 0;
    for (int streak = 0; streak < 5; ++streak)
        user += points(2000, streak);
    // The wrong third answer adds nothing and restarts the streak, so the four right ones score
    // with streaks 0, 1, 0, 1.
    std::uint32_t opponent = points(1000, 0) + points(1000, 1) + points(1000, 0) + points(1000, 1);
    EXPECT_EQ(presenter.userQuizScore(), user);
    EXPECT_EQ(presenter.opponentQuizScore(), opponent);
    EXPECT_TRUE(presenter.isPreviousQuiz());
    EXPECT_TRUE(presenter.hasOpponentPlayed());
}

TEST_F(QuizPresenterTest, VipBoostAndOpponentFacts)
{
    QuizPresenter presenter = presenterFor("me", "init", false);
    EXPECT_FALSE(presenter.hasVIPBoost());
    // The VIP end date is in seconds: now() in milliseconds is divided by 1000, and 86400 seconds
    // add one day.
    double tomorrow = rt::now() / 1000 + 86400;
    model->pvpStatus->initWithOpponentData(
        rt::Value::object({{"opponentId", "o-1"}, {"opponentName", ""}, {"opponentVipEndDate", tomorrow}}), false);
    EXPECT_FALSE(presenter.isUserVIP());
    EXPECT_TRUE(presenter.isOpponentVIP());
    // One VIP on either side is enough for the boost: here the opponent alone, at the end of the
    // test the player alone.
    EXPECT_TRUE(presenter.hasVIPBoost());
    EXPECT_EQ(presenter.opponentId(), std::optional<std::string>("o-1"));
    // An empty name falls back to "Opponent".
    EXPECT_EQ(presenter.opponentName(), std::optional<std::string>("Opponent"));
    EXPECT_TRUE(presenter.getIsFirstChallenge());
    // The presenter looks the status up through the shared model on each call, so dropping it
    // removes the opponent's id and boost at once.
    model->pvpStatus.reset();
    EXPECT_EQ(presenter.opponentId(), std::nullopt);
    EXPECT_FALSE(presenter.hasVIPBoost());
    game.vip = true;
    EXPECT_TRUE(presenter.hasVIPBoost());
}

TEST_F(QuizPresenterTest, PlayableQuizzes)
{
    struct Case {
        const char* creator;
        const char* state;
        bool playable;
    };
    // Either side may play a quiz in "init", but in "secondPlayerTurn" only the player who didn't
    // create it may.
    const Case cases[] = {
        {"me", "init", true},
        {"other", "init", true},
        {"me", "secondPlayerTurn", false},
        {"other", "secondPlayerTurn", true},
        {"other", "completed", false},
        {"other", "unknown", false},
    };
    for (const auto& c : cases) {
        QuizPresenter presenter = presenterFor(c.creator, c.state, false);
        EXPECT_EQ(presenter.isQuizPlayable(), c.playable) << c.creator << " " << c.state;
    }
}

} // namespace
} // namespace brimble
