/*
 * Plays the strip against the real quiz art and reads the results back from the timeline labels
 * and text fields. One test walks through all five segments with a live answer each; the other
 * starts in the middle of a quiz, so the earlier marks must come from the stored answers.
 */
#include "ui/quiz/QuizProgressStrip.h"

#include "art/SymbolLibrary.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Number.h"
#include "testing/ui/QuizScreenStage.h"
#include "ui/ScreenLayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brimble {
namespace {

// A question of four songs whose right one is the first; played before when `played` is given:
// the answer picked and its time in ms.
rt::Value questionData(std::optional<std::pair<int, int>> played = std::nullopt)
{
    rt::Value songs = rt::Value::newArray();
    for (int s = 0; s < 4; ++s)
        songs.asArray()->push(rt::Value::object({{"id", std::to_string(s)}, {"title", "s" + std::to_string(s)}}));
    // The right answer is index 0, so in these tests picking 0 is right and picking 1 is wrong.
    rt::Value q = rt::Value::object({{"answerIndex", 0}, {"type", "Song"}, {"songs", songs}});
    // Left out for an unplayed question, so that the question carries no stored answer.
    if (played)
        q.set("secondUserAnswer", rt::Value::object({{"answerIndex", played->first}, {"answerTime", played->second}}));
    return q;
}

// Puts the core game symbol on a stage and finds the strip in it. Each test gets a fresh fixture,
// so `progress` starts without a current segment.
class QuizProgressStripTest : public ::testing::Test {
protected:
    QuizProgressStripTest()
    {
        rt::testing::resetAll();
        stage = testing::QuizScreenStage::setUp(loop.loop(), 25);
        zone = SymbolLibrary::instance().createAs<rt::MovieClip>("ui.assets.PlayQuiz.CoreGame");
        stage->addChild(zone);
        strip = ScreenLayout::findPart<rt::DisplayObjectContainer>(zone, "progressBar");
        loop.advance(100); // the segments have hidden themselves
    }
    ~QuizProgressStripTest() override
    {
        stage->removeChild(zone);
        testing::QuizScreenStage::tearDown(loop.loop());
    }
    std::shared_ptr<rt::MovieClip> segment(int i)
    {
        return ScreenLayout::findPart<rt::MovieClip>(strip, "progress" + std::to_string(i));
    }
    std::optional<std::string> mark(int i)
    {
        // The label of the bar inside the segment, which carries the mark; the segment's own
        // timeline is checked separately through currentFrame().
        return ScreenLayout::findPart<rt::MovieClip>(segment(i), "progressBar")->currentFrameLabel();
    }
    std::string time(int i)
    {
        return ScreenLayout::findPart<rt::TextField>(segment(i), "progressBar.textfield")->text();
    }

    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::MovieClip> zone;
    std::shared_ptr<rt::DisplayObjectContainer> strip;
    QuizProgressStrip progress;
};

// Each answer marks its segment as it is given, right with its time, and the next question shrinks
// it to its small mark; a question past the five segments has none.
TEST_F(QuizProgressStripTest, AnAnswerMarksItsSegmentAndTheNextQuestionShrinksIt)
{
    const bool right[] = {true, false, true, true, false};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto question = std::make_shared<Question>(questionData());
        // The time differs for each question, so a time left over from another segment would be
        // noticed: question 2 takes 1700 ms and must read "1.7s".
        question->setUserAnswer(right[i] ? 0 : 1, 1500 + 100 * i);
        // No quiz is needed here: index 0 looks at nothing earlier, and each later call finds the
        // segment of the call before.
        progress.show(strip, static_cast<std::uint32_t>(i), question, nullptr);
        ASSERT_EQ(progress.current(), segment(i));
        EXPECT_TRUE(segment(i)->visible());
        progress.markAnswer(right[i], question);
        EXPECT_EQ(mark(i), std::optional<std::string>(right[i] ? "right" : "wrong"));
        if (right[i]) {
            // Only right answers are checked for a time, as markAnswer() sets none on a wrong one.
            EXPECT_EQ(time(i), rt::numberToString((1500 + 100 * i) / 1000.0) + "s");
        }
        // Checked after the next show(), which is what shrinks the earlier segment to its small
        // mark and sends it to frame 1.
        if (i > 0) {
            EXPECT_EQ(mark(i - 1), std::optional<std::string>(right[i - 1] ? "smallRight" : "smallWrong"));
            EXPECT_EQ(segment(i - 1)->currentFrame(), 1);
        }
    }
    // Index 5 finds no segment, yet the fifth one is still shrunk, because show() settles the
    // previous segment before it looks for the new one.
    progress.show(strip, 5, std::make_shared<Question>(questionData()), nullptr);
    EXPECT_FALSE(progress.current());
    EXPECT_EQ(mark(4), std::optional<std::string>("smallWrong"));
}

// A quiz resumed at its third question shows the two played before, each by its own answer.
TEST_F(QuizProgressStripTest, AResumedQuizShowsTheQuestionsPlayedBefore)
{
    rt::Value list = rt::Value::newArray();
    // Each pair is the answer picked and its time: the first question was wrong, the second right
    // after 1200 ms. The third is the one being shown, so its stored answer must not turn into a
    // mark.
    for (auto played : {std::pair {1, 900}, std::pair {0, 1200}, std::pair {0, 0}})
        list.asArray()->push(questionData(played));
    auto quiz = std::make_shared<Quiz>(rt::Value::object({{"questions", list}, {"createdBy", "bot"}}));
    // The strip has shown nothing yet, so index 2 takes the path that fills in questions 0 and 1
    // from the quiz.
    progress.show(strip, 2, quiz->getQuestions()[2], quiz);
    EXPECT_EQ(mark(0), std::optional<std::string>("smallWrong"));
    EXPECT_EQ(mark(1), std::optional<std::string>("smallRight"));
    EXPECT_EQ(time(1), "1.2s");
    for (int i : {0, 1}) {
        EXPECT_TRUE(segment(i)->visible());
        EXPECT_EQ(segment(i)->currentFrame(), 1);
    }
    EXPECT_EQ(progress.current(), segment(2));
    // A segment after the current question must stay hidden.
    EXPECT_FALSE(segment(3)->visible());
}

} // namespace
} // namespace brimble
