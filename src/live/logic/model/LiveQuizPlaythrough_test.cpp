/*
 * Plays whole rounds against made-up recordings and checks states, ranks, final score and the
 * tracked reports. The fixture's round builds quiz and opponents and records each state change;
 * answer plays the local player's part. Opponents need no driving, as nextQuestion enters their
 * answers. Time moves only where a test advances the loop.
 */
#include "live/logic/model/LiveQuizPlaythrough.h"

#include "live/logic/model/LiveEventQuestion.h"
#include "live/logic/model/LiveEventQuiz.h"
#include "live/logic/model/LivePlayerQuizAnswers.h"
#include "live/logic/model/LivePlayerQuizProgress.h"
#include "live/logic/model/MyQuizAnswers.h"
#include "runtime/json/JSON.h"
#include "testing/live/LiveTestLibrary.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

using Answers = std::vector<std::shared_ptr<LiveEventAnswer>>;

std::shared_ptr<LiveEventAnswer> right(double time, int score)
{
    return std::make_shared<LiveEventAnswer>(true, time, score, std::vector<std::string> {});
}

// Wrong answers can be given a score on purpose, to show that it is not added.
std::shared_ptr<LiveEventAnswer> wrong(int score)
{
    return std::make_shared<LiveEventAnswer>(false, 1000, score, std::vector<std::string> {});
}

class LiveQuizPlaythroughTest : public testing::LiveTest {
protected:
    std::shared_ptr<LiveQuizPlaythrough> round(
        int questions, std::vector<std::pair<std::string, Answers>> opponents, std::vector<std::string> mods = {})
    {
        std::vector<std::shared_ptr<LiveEventQuestion>> qs;
        // Each question is a separate object, which matters because progress looks answers up by
        // question address. The choices can stay empty, as the round never reads them.
        for (int i = 0; i < questions; ++i)
            qs.push_back(
                std::make_shared<LiveEventQuestion>(std::make_shared<LiveEventSong>("L", "s", rt::Value::newObject()),
                    std::vector<std::shared_ptr<LiveEventChoice>> {}));
        std::vector<std::shared_ptr<LivePlayerQuizAnswers>> players;
        // The name serves as user id, display name and game id, so opponents in one round need
        // different names.
        for (auto& [name, answers] : opponents)
            players.push_back(std::make_shared<LivePlayerQuizAnswers>(
                platformUser(name, name), name, answers, std::vector<std::string> {}));
        quiz = std::make_shared<LiveEventQuiz>("q", storedEvent("ev", -10, 100, 400), "p", players, qs, mods);
        auto r = LiveQuizPlaythrough::create(quiz);
        // Attached after create, which changes no state, so the list holds every transition of the
        // round.
        r->stateChanged.add([this](const std::shared_ptr<LiveQuizPlaythrough>& p) { states.push_back(p->state()); });
        return r;
    }
    void answer(LiveQuizPlaythrough& r, bool isRight, double time, int score)
    {
        // The answer has to be in the recording first: answerQuestion reads it from there and
        // would otherwise log and do nothing.
        r.myQuizAnswers()->setAnswer(r.getCurrentQuestionIndex(), LiveEventAnswer(isRight, time, score, {}));
        r.getMyProgress()->answerQuestion(r.currentQuestion());
    }
    std::vector<std::string> ranking(LiveQuizPlaythrough& r)
    {
        // Gives "name:rank" in sorted order, so one comparison covers both the order and the
        // shared ranks.
        std::vector<std::string> out;
        for (const auto& p : r.playerProgress())
            out.push_back(p->player()->displayName() + ":" + std::to_string(p->rank()));
        return out;
    }
    std::shared_ptr<LiveEventQuiz> quiz;
    std::vector<std::string> states;
};

TEST_F(LiveQuizPlaythroughTest, ARoundAgainstRecordingsScoresRanksAndReportsItself)
{
    auto r = round(2,
        {{"ann", {right(500, 100), right(500, 100)}}, {"Bea", {right(600, 99), wrong(150)}},
            {"cat", {wrong(100), right(900, 96)}}, {"dee", {wrong(0), wrong(0)}}});
    ASSERT_EQ(tracked("liveEventsRoundStarted").size(), 1u);
    r->nextQuestion();
    EXPECT_EQ(r->state(), "QUESTION_PLAYING");
    answer(*r, true, 500, 100);
    EXPECT_EQ(r->state(), "QUESTION_COMPLETE");
    // Scores are ann 100, Me 100, Bea 99, cat 0 and dee 0. Ties share a rank, and names order them
    // without regard to case.
    EXPECT_EQ(ranking(*r), (std::vector<std::string> {"ann:1", "Me:1", "Bea:3", "cat:4", "dee:4"}));
    // The first rank ever set counts as no change.
    EXPECT_EQ(r->getMyProgress()->lastRankChange(), "rankSame");
    r->nextQuestion();
    answer(*r, false, 2000, 85);
    // Now ann has 200, Me 100, Bea 99, cat 96 and dee 0.
    EXPECT_EQ(ranking(*r),
        (std::vector<std::string> {"ann:1", "Me:2", "Bea:3", "cat:4", "dee:5"})); // a wrong 150 adds nothing
    EXPECT_EQ(r->getMyProgress()->lastRankChange(), "rankDown");
    // One millisecond short of three seconds, so the duration below must be cut to 2, not rounded
    // to 3.
    loop.advance(2999);
    r->nextQuestion();
    EXPECT_EQ(r->state(), "ROUND_COMPLETE");
    EXPECT_EQ(states,
        (std::vector<std::string> {
            "QUESTION_PLAYING", "QUESTION_COMPLETE", "QUESTION_PLAYING", "QUESTION_COMPLETE", "ROUND_COMPLETE"}));
    // 100 from the one right answer plus 500 party points for rank 2.
    EXPECT_EQ(r->getMyFinalScore(), 100 + 500);
    EXPECT_EQ(r->getDurationSeconds(), 2);
    // Time passing after the end must not lengthen the round.
    loop.advance(5000);
    EXPECT_EQ(r->getDurationSeconds(), 2);
    auto played = tracked("liveEventsRoundPlayed");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(rt::JSON::stringify(played[0].data),
        R"({"leaderboardRank":-1,"playlistId":"p","tournamentId":"ev","numCorrect":1,"score":600,"rank":2,)"
        R"("secondsElapsed":2,"powerupFreeze":0,"powerupRemove2":0})");
}

TEST_F(LiveQuizPlaythroughTest, AloneOrWithoutQuestions)
{
    auto alone = round(1, {});
    alone->nextQuestion();
    // With no opponents, the local answer alone completes the question and gives rank 1.
    answer(*alone, true, 500, 100);
    EXPECT_EQ(alone->getMyRank(), 1);
    auto empty = round(0, {{"ann", {}}});
    // With no question at all, the first call ends the round. Nothing was ranked, so the rank is
    // still -1 and brings no party points, even with an opponent present.
    empty->nextQuestion();
    EXPECT_EQ(empty->state(), "ROUND_COMPLETE");
    EXPECT_EQ(empty->getMyRank(), -1);
    EXPECT_EQ(empty->getMyPartyPoints(), 0);
    EXPECT_EQ(empty->getMyFinalScore(), 0);
}

TEST_F(LiveQuizPlaythroughTest, AnOpponentWithoutAnAnswerDoesNotHoldTheQuestion)
{
    // bob has a null entry for the first question and ann no entry for the second; neither kind of
    // gap may block completion.
    auto r = round(2, {{"ann", {right(500, 100)}}, {"bob", {nullptr, right(500, 100)}}});
    r->nextQuestion();
    answer(*r, true, 500, 100);
    EXPECT_EQ(r->state(), "QUESTION_COMPLETE");
    r->nextQuestion();
    answer(*r, true, 500, 100);
    EXPECT_EQ(r->state(), "QUESTION_COMPLETE");
    // Me has 200, while ann and bob have 100 each from different questions and share rank 2.
    EXPECT_EQ(ranking(*r), (std::vector<std::string> {"Me:1", "ann:2", "bob:2"}));
}

TEST_F(LiveQuizPlaythroughTest, PlayersAreAddedOnceAndAnswersInOrder)
{
    auto bot = platformUser("bot", "bot");
    auto twice = std::make_shared<LivePlayerQuizAnswers>(bot, "b", Answers {}, std::vector<std::string> {});
    // The same recording is listed twice, so adding the second one throws.
    auto q = std::make_shared<LiveEventQuiz>("q", nullptr, "p",
        std::vector<std::shared_ptr<LivePlayerQuizAnswers>> {twice, twice},
        std::vector<std::shared_ptr<LiveEventQuestion>> {}, std::vector<std::string> {});
    EXPECT_THROW(LiveQuizPlaythrough::create(q), rt::Error);

    MyQuizAnswers mine({});
    // Index 2 leaves a gap in an empty list and is ignored; index 0 is the next free place and is
    // taken.
    mine.setAnswer(2, LiveEventAnswer(true, 1, 1, {}));
    EXPECT_TRUE(mine.answers().empty());
    mine.setAnswer(0, LiveEventAnswer(true, 1, 1, {}));
    EXPECT_EQ(mine.answers().size(), 1u);
}

TEST_F(LiveQuizPlaythroughTest, ThePlayerOrderIsTotal)
{
    // kim and Kim tie on score and differ only in case, so the exact name must decide. al (96) and
    // Al (0) differ in score, and Me gets 98.
    auto r = round(
        1, {{"kim", {right(500, 100)}}, {"Kim", {right(500, 100)}}, {"al", {right(900, 96)}}, {"Al", {wrong(5)}}});
    r->nextQuestion();
    answer(*r, true, 700, 98);
    auto players = r->playerProgress();
    testing::expectStrictWeakOrder(
        players, [](const auto& a, const auto& b) { return LiveQuizPlaythrough::sortPlayerProgress(*a, *b); });
}

} // namespace
} // namespace brimble
