/*
 * Drives the result's outro on a fake stage, with frames stepped by hand, and checks who won, the
 * colours painted, the coins counted and the end of the flow. A stub presenter fixes the scores,
 * the fixture builds the clips and the part around it, and the hooks record what the part reports
 * in `painted` and `done`. Tests then play the timeline, tap Next and compare. Frame counts
 * matter: a tap counts once the timeline has reached the step that hears it.
 */
#include "ui/screens/result/ResultOutro.h"

#include "art/SymbolLibrary.h"
#include "core/translations/TranslationManager.h"
#include "logic/quiz/QuizPresenter.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/core/FakeGame.h"
#include "testing/ui/PhoneStage.h"
#include "ui/ScreenLayout.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/screens/result/QuizResultScreenArt.h"
#include "ui/screens/result/ResultScoreCards.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace brimble {
namespace {

// Answers with fixed scores in place of a quiz, so a test decides the winner through the
// constructor alone.
class Presenter : public QuizPresenter {
public:
    Presenter(bool previous, bool played, std::uint32_t own, std::uint32_t opp)
        : QuizPresenter(nullptr, nullptr, previous)
        , played(played)
        , own(own)
        , opp(opp)
    {
    }
    bool hasOpponentPlayed() const override { return played; }
    std::uint32_t userQuizScore() const override { return own; }
    std::uint32_t opponentQuizScore() const override { return opp; }
    bool played;
    std::uint32_t own, opp;
};

class ResultOutroTest : public ::testing::Test {
protected:
    ResultOutroTest()
    {
        rt::testing::resetAll();
        stage = testing::phoneStage();
        // The purse already holds the round's coins: 15 here, so the count starts from 12 after a
        // win (3 coins) and from 14 after a loss (1 coin).
        CashAmountUIManager::setCashAmount(15);
    }
    ~ResultOutroTest() override
    {
        // The part goes first, while its clips still stand, then the clip leaves the stage, unless
        // the test has already taken it off. The loop is drained before the reset so that no
        // pending work runs into the next test.
        outro.reset();
        if (clip && clip->parent())
            stage->removeChild(clip);
        loop->runUntilIdle();
        rt::testing::resetAll();
    }

    // The outro as the screen builds it, standing at the review's end.
    void build(bool previous, bool played, std::uint32_t own, std::uint32_t opp)
    {
        auto& library = SymbolLibrary::instance();
        clip = library.createAs<rt::MovieClip>("GameOutro");
        auto result = library.createAs<rt::MovieClip>("GameResult");
        ScreenLayout::findPart<rt::MovieClip>(clip, "gameResult")->addChild(result);
        auto presenter = std::make_shared<Presenter>(previous, played, own, opp);
        auto cards = ResultScoreCards::create(presenter, nullptr, result);
        result->addChild(cards);
        // Built before the clip joins the stage, so what the part writes on the outro is there
        // when the timeline starts. The hooks capture the fixture, and of the two colours `paint`
        // keeps the inner one.
        outro = std::make_shared<ResultOutro>(clip, result, presenter, nullptr, cards,
            ResultOutro::Hooks {.paint = [this](std::uint32_t inner, std::uint32_t) { painted.push_back(inner); },
                .done = [this] { ++done; }});
        stage->addChild(clip);
        clip->gotoAndStop(2);
    }
    void tapNext()
    {
        auto next = ScreenLayout::findPart<>(clip, "nextButton");
        ASSERT_TRUE(next);
        next->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }
    std::string text(std::string_view path) { return ScreenLayout::findPart<rt::TextField>(clip, path)->text(); }

    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::MovieClip> clip;
    std::shared_ptr<ResultOutro> outro;
    std::vector<std::uint32_t> painted;
    int done {0};
};

// Who won, as the outro's timeline reads it from the start: the higher score, a tie to the creator
// of a round already over, and nobody against an opponent who has not played.
TEST_F(ResultOutroTest, TheWinnerIsWrittenOnTheOutro)
{
    struct Case {
        const char* name;
        bool previous, played;
        std::uint32_t own, opp;
        bool won;
    } cases[] = {
        {"higher", false, true, 3000, 1000, true},
        {"lower", false, true, 1000, 3000, false},
        {"tie, current", false, true, 2000, 2000, false},
        {"tie, previous", true, true, 2000, 2000, true},
        {"not played", false, false, 3000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.previous, c.played, c.own, c.opp);
        EXPECT_EQ(outro->userHasWon(), c.won);
        EXPECT_EQ(clip->getMember("userHasWon").toBoolean(), c.won);
        // The next case builds a new clip on the same stage, so this one has to leave first.
        stage->removeChild(clip);
    }
}

// Each step paints the background its colours, the coins count up to the purse, and the Next of the
// week's scores ends the outro once: a further tap ends nothing more.
TEST_F(ResultOutroTest, EachStepPaintsItsColoursAndTheLastNextEndsOnce)
{
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        painted.clear();
        done = 0;
        build(false, true, won ? 3000 : 1000, won ? 1000 : 3000);
        outro->play();
        EXPECT_EQ(text("coinsAmount.textfield"), won ? "12" : "14") << "the purse before the coins won";
        loop.stepFrames(150);
        // Comparing the whole vector also proves that the step painted once, not merely that its
        // colour came last.
        EXPECT_EQ(painted, std::vector<std::uint32_t> {won ? quizresult::WON_INNER : quizresult::LOST_INNER});
        EXPECT_EQ(text("coinsAmount.textfield"), "15");
        EXPECT_EQ(text("titleBox.textfield"), TranslationManager::getText(won ? "YOU_WON" : "YOU_LOST"));
        // The cards show the points they have counted, not the presenter's score. Nothing calls
        // `addToCount` here, so the winner's 3000 still reads 0.
        EXPECT_EQ(text("userPanel.userScore"), "0") << "the outro's own cards are filled as they show";
        tapNext();
        loop.stepFrames(20);
        EXPECT_EQ(painted.back(), quizresult::NEUTRAL_INNER);
        // The first Next leads to the week's scores and must not end the outro; the second one
        // does.
        EXPECT_EQ(done, 0);
        tapNext();
        EXPECT_EQ(done, 1);
        tapNext();
        loop.stepFrames(5);
        EXPECT_EQ(done, 1);
        stage->removeChild(clip);
    }
}

// A part let go of mid-outro hears its timeline no more: the steps still play, nothing is painted
// and nothing ends.
TEST_F(ResultOutroTest, APartGoneHearsItsOutroNoMore)
{
    build(false, true, 3000, 1000);
    outro->play();
    loop.stepFrames(10);
    outro.reset();
    // Together with the 10 frames before the reset this makes the 150 of the test above, so the
    // steps that would have painted and counted do go by. The empty `painted` also requires that
    // the first 10 frames paint nothing.
    loop.stepFrames(140);
    tapNext();
    loop.stepFrames(20);
    tapNext();
    EXPECT_TRUE(painted.empty());
    EXPECT_EQ(done, 0);
}

} // namespace
} // namespace brimble
