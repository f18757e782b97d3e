/*
 * Checks how a question turns an answer time and a streak into points, how it reads both players'
 * recorded answers, and how a quiz derives turns, totals and flags from its data. Table-driven
 * cases pair small inputs with expected getter values. Log entries reach the tests through the
 * fixture's callback, which collects them in one list. QuizScoring is another name for the same
 * fixture, so the scoring tests share its set-up under their own suite name. The scoring rule sits
 * in static GameConstants fields, so the scoring tests set them before calling computePoint.
 */
#include "logic/quiz/Question.h"

#include "core/log/Logger.h"
#include "core/settings/GameConstants.h"
#include "logic/quiz/Answer.h"
#include "logic/quiz/Quiz.h"
#include "media/Song.h"
#include "runtime/json/JSON.h"
#include "runtime/testing/ResetList.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

class QuizRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::testing::resetAll();
        Logger::setConsole([](const std::string&) {});
        // Stores an entry as level|title|info, in call order. The lambda captures this fixture, so
        // it may only be called while the fixture lives.
        Logger::logCallback = [this](const std::string& title, const std::string& info, int level) {
            lines.push_back(std::to_string(level) + "|" + title + "|" + info);
        };
        game.userId = "me";
    }
    void TearDown() override { rt::testing::resetAll(); }

    // Matches the exact title, since the prefix ends in the separator. It counts over everything
    // in `lines`, so a later expectation in the same test includes earlier entries.
    std::size_t count(int level, const std::string& title) const
    {
        std::string prefix = std::to_string(level) + "|" + title + "|";
        std::size_t n = 0;
        for (const auto& line : lines)
            n += line.rfind(prefix, 0) == 0;
        return n;
    }

    testing::FakeGame game;
    std::vector<std::string> lines;
};

using QuizScoring = QuizRecordsTest;

// Version 0 gives 1100 minus a tenth of the milliseconds, but at least 100: 4000 ms gives 700,
// 15000 ms still 100. A streak multiplies those points p by (p / 100) to the power of 0.25 times
// the streak, so 1100 at streak 4 becomes 1100 * 11 = 12100.
TEST_F(QuizScoring, PointsByVersionTimeAndStreak)
{
    // Times in the table are seconds: 5000 ms lies halfway between [0, 1000] and [10, 0] and gives
    // 500. Past the last time the last points hold. `bonus` differs in its combo list, whose entry
    // at the streak's index is added: 500 + 50 = 550.
    const char* table = R"({"points": [[0, 1000], [10, 0]], "combo": [0, 0, 0, 0, 0], "lastComboMultiplier": 1.5})";
    const char* bonus = R"({"points": [[0, 1000], [10, 0]], "combo": [50, 0, 0, 0, 7], "lastComboMultiplier": 1.5})";
    struct Case {
        const char* name;
        int version;
        const char* params;
        int time;
        int streak;
        int points;
    };
    // Version 1 gives 700 at 4 s, then loses 37.5 points a second down to 100 at 20 s: 6 s gives
    // 700 - 75 = 625, and 4001 ms gives 699.96, cut to 699. Streak 5 has no entry among the five
    // of the combo list and is expected to give 0. A configuration that is null, is itself a list
    // or has no points list falls back to version 0, streak rule included.
    const Case cases[] = {
        {"v0 at once", 0, nullptr, 0, 0, 1100},
        {"v0 1 s", 0, nullptr, 1000, 0, 1000},
        {"v0 4 s", 0, nullptr, 4000, 0, 700},
        {"v0 10 s", 0, nullptr, 10000, 0, 100},
        {"v0 past the clip", 0, nullptr, 15000, 0, 100},
        {"v0 streak 1", 0, nullptr, 0, 1, 2003},
        {"v0 streak 2", 0, nullptr, 0, 2, 3648},
        {"v0 streak 3", 0, nullptr, 0, 3, 6644},
        {"v0 streak 4", 0, nullptr, 0, 4, 12100},
        {"v1 4 s", 1, nullptr, 4000, 0, 700},
        {"v1 just past 4 s", 1, nullptr, 4001, 0, 699},
        {"v1 6 s", 1, nullptr, 6000, 0, 625},
        {"v1 10 s", 1, nullptr, 10000, 0, 475},
        {"v1 20 s", 1, nullptr, 20000, 0, 100},
        {"v1 past 20 s", 1, nullptr, 20001, 0, 100},
        {"table midway", 2, table, 5000, 0, 500},
        {"table at the last time", 2, table, 10000, 0, 0},
        {"table past the last time", 2, table, 12000, 0, 0},
        {"table at the first time", 2, table, 0, 0, 1000},
        {"bonus midway", 2, bonus, 5000, 0, 550},
        {"bonus at the last time", 2, bonus, 10000, 0, 50},
        {"bonus past the last time", 2, bonus, 12000, 0, 50},
        // 700 interpolated, times 1.5, then combo[4].
        {"table streak 4", 2, bonus, 3000, 4, 1057},
        {"streak past the combo list", 2, bonus, 3000, 5, 0},
        {"negative version uses the table", -1, table, 5000, 0, 500},
        {"no table scores by version 0", 3, nullptr, 4000, 0, 700},
        {"table without lists scores by version 0", 3, R"({"points": 5, "combo": []})", 4000, 0, 700},
        {"table that is a list scores by version 0", 3, "[1, 2]", 1000, 1, 1778},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameConstants::scoreVersion = c.version;
        GameConstants::scoreParams = c.params ? rt::JSON::parse(c.params) : rt::Value::null();
        Question question(rt::Value::newObject());
        // Cleared after construction, because building a question from an empty object logs its
        // missing keys.
        lines.clear();
        EXPECT_EQ(question.computePoint(c.time, c.streak), c.points);
        // The points entry has to come last, also when the same call warns about the table.
        EXPECT_EQ(lines.back(),
            std::to_string(Logger::LEVEL_INFO) + "|computePoint|answerTimePoints: " + std::to_string(c.points)
                + "(answerTime: " + std::to_string(c.time) + ", inCombo: " + std::to_string(c.streak) + ")");
    }
}

// The warning is tied to the configured table, not to the call: the same table used twice warns
// once, and replacing it, here with null, allows one more. The second expectation is 2 because the
// first warning is still in `lines`.
TEST_F(QuizScoring, AMalformedTableWarnsOncePerConfiguration)
{
    Question question(rt::Value::newObject());
    GameConstants::scoreVersion = 2;
    GameConstants::scoreParams = rt::JSON::parse(R"({"points": [[0, 1000]], "combo": {}})");
    question.computePoint(1000);
    question.computePoint(2000);
    EXPECT_EQ(count(Logger::LEVEL_WARN, "computePoint"), 1u);
    GameConstants::scoreParams = rt::Value::null();
    question.computePoint(1000);
    question.computePoint(1000);
    EXPECT_EQ(count(Logger::LEVEL_WARN, "computePoint"), 2u);
}

// The halfway value 1250 goes up to 1300, while 1249 goes down to 1200. 9999 gives 10000, so a
// rounded time can exceed the progress it came from.
TEST_F(QuizScoring, AnswerTimeRoundsToTheNearestTenthOfASecond)
{
    const std::pair<int, int> cases[] = {{1249, 1200}, {1250, 1300}, {0, 0}, {49, 0}, {9999, 10000}};
    for (const auto& [progress, time] : cases) {
        Answer answer("Title", true, false, 1, false);
        answer.setTime(progress);
        EXPECT_EQ(answer.time, time) << progress;
    }
}

// With both answers present the creator owns the first, so `opponentIsFirstUser` swaps the pair. A
// first answer alone goes to the opponent whoever created the quiz; a second alone goes to the
// player only when the opponent created it. Without an answer the player's position is 0 and the
// opponent's -1, so position 0 alone does not show that the player answered.
TEST_F(QuizRecordsTest, RecordedAnswersAreSeenFromThePlayer)
{
    struct Case {
        const char* name;
        const char* answers;
        bool opponentIsFirstUser;
        int userTime, userPosition, opponentTime, opponentPosition;
    };
    const Case cases[] = {
        {"none", "{}", false, 0, 0, 0, -1},
        {"first only, player created", R"({"firstUserAnswer": {"answerTime": 1200, "answerIndex": 2}})", false, 0, 0,
            1200, 2},
        {"first only, opponent created", R"({"firstUserAnswer": {"answerTime": 1200, "answerIndex": 2}})", true, 0, 0,
            1200, 2},
        {"both, player created",
            R"({"firstUserAnswer": {"answerTime": 1200, "answerIndex": 2}, "secondUserAnswer": {"answerTime": 3400, "answerIndex": 1}})",
            false, 1200, 2, 3400, 1},
        {"both, opponent created",
            R"({"firstUserAnswer": {"answerTime": 1200, "answerIndex": 2}, "secondUserAnswer": {"answerTime": 3400, "answerIndex": 1}})",
            true, 3400, 1, 1200, 2},
        {"second only, opponent created", R"({"secondUserAnswer": {"answerTime": 3400, "answerIndex": 1}})", true, 3400,
            1, 0, -1},
        {"second only, player created", R"({"secondUserAnswer": {"answerTime": 3400, "answerIndex": 1}})", false, 0, 0,
            3400, 1},
        {"texts and fractions", R"({"firstUserAnswer": {"answerTime": "1200", "answerIndex": 1.9}})", false, 0, 0, 1200,
            1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Question question(rt::JSON::parse(c.answers), c.opponentIsFirstUser);
        EXPECT_EQ(question.getUserAnswerTime(), c.userTime);
        EXPECT_EQ(question.getUserAnswerPosition(), c.userPosition);
        EXPECT_EQ(question.getOpponentAnswerTime(), c.opponentTime);
        EXPECT_EQ(question.getOpponentAnswerPosition(), c.opponentPosition);
    }
}

TEST_F(QuizRecordsTest, AQuestionWithoutKeysKeepsItsDefaultsAndLogsEach)
{
    // A plain text has no keys, so the type falls back to "Song" with a warning, and the missing
    // answer index and songs are logged as errors. Construction still succeeds.
    Question question(rt::Value("not an object"));
    EXPECT_EQ(question.getType(), std::optional<std::string>("Song"));
    EXPECT_EQ(question.getLocalType(), "SONG");
    EXPECT_EQ(question.getAnswerPosition(), 0);
    EXPECT_FALSE(question.getSongs().has_value());
    EXPECT_EQ(count(Logger::LEVEL_WARN, "No type has been found for this question"), 1u);
    EXPECT_EQ(count(Logger::LEVEL_ERROR, "No answer index has been found"), 1u);
    EXPECT_EQ(count(Logger::LEVEL_ERROR, "No songs have been found for this question"), 1u);
    EXPECT_EQ(question.getAnswerSong(), nullptr);
    EXPECT_EQ(count(Logger::LEVEL_ERROR, "Cannot get the right Song"), 1u);
    EXPECT_EQ(question.stopSong(), 0);

    Question artist(rt::JSON::parse(R"({"type": "Artist", "answerIndex": 1, "songs": [{"id": "a"}, {"id": "b"}]})"));
    EXPECT_EQ(artist.getLocalType(), "ARTIST");
    ASSERT_NE(artist.getAnswerSong(), nullptr);
    EXPECT_EQ(artist.getAnswerSong()->getId(), std::optional<std::string>("b"));
    EXPECT_TRUE(artist.setUserAnswer(1, 2000));
    artist.setPowerUpUsed();
    EXPECT_TRUE(artist.toUserResult().deepEquals(
        rt::JSON::parse(R"({"answerTime": 2000, "answerIndex": 1, "usedPowerUp": true})")));
    // The streak passed in is the one before this answer: a right answer turns 3 into 4, while its
    // points are computed with 3. After the wrong answer below, which replaces the stored one,
    // both results are 0.
    EXPECT_EQ(artist.computeUserCombo(3), 4);
    EXPECT_EQ(artist.computeUserScore(3), artist.computePoint(2000, 3));
    EXPECT_FALSE(artist.setUserAnswer(0, 2000));
    EXPECT_EQ(artist.computeUserCombo(3), 0);
    EXPECT_EQ(artist.computeUserScore(3), 0);
}

TEST_F(QuizRecordsTest, TotalsSkipUnansweredQuestionsWithoutBreakingTheStreak)
{
    // The opponent created the quiz: the second answers are the player's.
    Quiz quiz(rt::JSON::parse(R"({"createdBy": "other", "currentState": "completed", "questions": [
        {"answerIndex": 0, "firstUserAnswer": {"answerTime": 1000, "answerIndex": 0},
            "secondUserAnswer": {"answerTime": 1000, "answerIndex": 0}},
        {"answerIndex": 0, "firstUserAnswer": {"answerTime": 1000, "answerIndex": 1},
            "secondUserAnswer": {"answerTime": 0, "answerIndex": 0}},
        {"answerIndex": 0, "firstUserAnswer": {"answerTime": 0, "answerIndex": 0},
            "secondUserAnswer": {"answerTime": 1000, "answerIndex": 0}}]})"));
    // The player's second answer has time 0 and is skipped, so the third is scored with streak 1.
    // The opponent's second answer is wrong and adds 0, and the third is skipped.
    rt::Value scores = quiz.getScores();
    // The expected totals come from computePoint on a blank question, so they follow whichever
    // scoring rule is active; by version 0 the player's sum is 1000 + 1778 = 2778.
    Question point(rt::Value::newObject());
    std::uint32_t userTotal = point.computePoint(1000, 0) + point.computePoint(1000, 1);
    EXPECT_EQ(scores.get("user").toUint32(), userTotal);
    EXPECT_EQ(scores.get("opponent").toUint32(), static_cast<std::uint32_t>(point.computePoint(1000, 0)));
    auto questions = quiz.getQuestions();
    EXPECT_EQ(questions[2]->getUserScore(), point.computePoint(1000, 1));
    EXPECT_EQ(questions[1]->getOpponentScore(), 0);
}

// The same state reads differently by creator: "secondPlayerTurn" is the player's turn only when
// the other one created the quiz. A completed quiz of the other player still counts as the user's
// turn, but not as the second turn.
TEST_F(QuizRecordsTest, TurnsFollowTheStateAndTheCreator)
{
    struct Case {
        const char* creator;
        const char* state;
        bool userTurn, userSecondTurn, opponentPlayed;
    };
    const Case cases[] = {
        {"me", "init", true, false, false},
        {"me", "secondPlayerTurn", false, false, false},
        {"me", "completed", false, false, true},
        {"other", "init", false, false, false},
        {"other", "secondPlayerTurn", true, true, true},
        {"other", "completed", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.creator) + " " + c.state);
        Quiz quiz(rt::Value::object({{"createdBy", c.creator}, {"currentState", c.state}}));
        EXPECT_EQ(quiz.getIsUserTurn(), c.userTurn);
        EXPECT_EQ(quiz.getIsUserSecondTurn(), c.userSecondTurn);
        EXPECT_EQ(quiz.hasOpponentPlayed(), c.opponentPlayed);
        EXPECT_EQ(quiz.getIsFirstUserTurn(), std::string(c.state) == "init");
    }
}

// An absent creator differs from "me", so the second answer, 2000 ms, is the player's.
TEST_F(QuizRecordsTest, AQuizWithoutCreatorMarksTheOpponentAsFirstPlayer)
{
    Quiz quiz(rt::JSON::parse(R"({"questions": [{"answerIndex": 0,
        "firstUserAnswer": {"answerTime": 1000, "answerIndex": 0},
        "secondUserAnswer": {"answerTime": 2000, "answerIndex": 1}}]})"));
    auto question = quiz.getQuestions().at(0);
    EXPECT_EQ(question->getUserAnswerTime(), 2000);
    EXPECT_EQ(question->getOpponentAnswerTime(), 1000);
}

TEST_F(QuizRecordsTest, BadMembersCountAsAbsent)
{
    struct Case {
        const char* name;
        const char* quiz;
        std::optional<std::string> genreId;
        std::size_t questions;
        int userXp;
    };
    // Levels are cut to 32-bit integers: 1.9 gives 1, and 4294967297 is 2^32 + 1, which wraps to
    // 1. Entries that are not objects still make questions, so [5, null] gives two.
    const Case cases[] = {
        {"zero id", R"({"genreId": 0})", std::nullopt, 0, 0},
        {"negative id", R"({"genreId": -3})", std::nullopt, 0, 0},
        {"text id", R"({"genreId": "abc"})", std::nullopt, 0, 0},
        {"numeric text id", R"({"genreId": "12", "userLevel": "7"})", std::string("12"), 0, 7},
        {"questions not a list", R"({"questions": {"0": {}}, "userLevel": 1.9})", std::nullopt, 0, 1},
        {"wrapping experience", R"({"questions": [5, null], "userLevel": 4294967297})", std::nullopt, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quiz quiz(rt::JSON::parse(c.quiz));
        EXPECT_EQ(quiz.getPlaylistId(), c.genreId);
        EXPECT_EQ(quiz.getQuestions().size(), c.questions);
        EXPECT_EQ(quiz.getUserMastery(), c.userXp);
    }
}

TEST_F(QuizRecordsTest, FlagOfThePlaylistRegion)
{
    Quiz none(rt::Value::newObject());
    EXPECT_FALSE(none.isFlagVisibleDuringLoading());
    EXPECT_EQ(none.getFlagName(), std::optional<std::string>(""));
    Quiz special(rt::JSON::parse(R"({"genreLocales": ["special-fr-FR"]})"));
    EXPECT_EQ(special.getFlagName(), std::optional<std::string>("fr-FR"));
    EXPECT_TRUE(special.isFlagVisibleDuringLoading());
    // One entry naming the player's region, with or without the prefix, hides the flag; here it is
    // the second, en-US.
    Quiz home(rt::JSON::parse(R"({"genreLocales": ["de-DE", "special-en-US"]})"));
    EXPECT_FALSE(home.isFlagVisibleDuringLoading());
    Quiz nullFirst(rt::JSON::parse(R"({"genreLocales": [null]})"));
    EXPECT_EQ(nullFirst.getFlagName(), std::nullopt);
}

} // namespace
} // namespace brimble
