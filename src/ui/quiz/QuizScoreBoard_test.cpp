/*
 * Checks a score board against a real intro and game zone on a stage whose loop moves only when a
 * test advances it. The fixture builds the scene and attaches the board, the presenter's fields
 * choose what the board is told, and the tests read the outcome from the intro's text fields,
 * panel frames and parents. Lifting a panel into the zone takes it out of the intro, so a lookup
 * by intro path also tells where the panel stands.
 */
#include "ui/quiz/QuizScoreBoard.h"

#include "core/translations/TranslationManager.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizPresenter.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/ui/QuizScreenStage.h"
#include "ui/ScreenLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace brimble {
namespace {

class Presenter : public QuizPresenter {
public:
    // The quiz behind it needs no questions, since the three overrides answer from plain fields
    // that a test may change between two calls.
    Presenter()
        : QuizPresenter(std::make_shared<Quiz>(rt::Value::object({{"createdBy", "bot"}})), nullptr, false)
    {
    }
    bool hasOpponentPlayed() const override { return opponentPlayed; }
    std::uint32_t userQuizScore() const override { return user; }
    std::uint32_t opponentQuizScore() const override { return opponent; }
    bool opponentPlayed {true};
    std::uint32_t user {0};
    std::uint32_t opponent {0};
};

// The intro's panels and the game zone, laid out as the quiz screen lays them.
class QuizScoreBoardTest : public ::testing::Test {
protected:
    QuizScoreBoardTest()
    {
        // Shared state is reset before the stage is built, and the board is attached last because
        // it needs the finished intro.
        rt::testing::resetAll();
        stage = testing::QuizScreenStage::setUp(loop.loop(), 25);
        const auto scene = testing::QuizIntroAndZone::addTo(stage);
        intro = scene.intro;
        zone = scene.zone;
        // A scale of 0.8 on the zone makes a lifted panel shift unless the move between parents
        // allows for it.
        zone->setScaleX(0.8);
        zone->setScaleY(0.8);
        board.attach(intro);
    }
    ~QuizScoreBoardTest() override
    {
        testing::QuizIntroAndZone {intro, zone}.removeFrom(stage);
        testing::QuizScreenStage::tearDown(loop.loop());
    }
    std::shared_ptr<rt::TextField> field(std::string_view path)
    {
        // Null once the panel has left the intro, which the results test relies on.
        return ScreenLayout::findPart<rt::TextField>(intro, path);
    }
    // The part must be in the intro, as the result is used unchecked: read the player's panel only
    // after putBack.
    int look(std::string_view path) { return ScreenLayout::findPart<rt::MovieClip>(intro, path)->currentFrame(); }

    // Declared first so that it is destroyed last, after the board and the clips.
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::MovieClip> intro;
    std::shared_ptr<rt::MovieClip> zone;
    Presenter presenter;
    QuizScoreBoard board;
};

TEST_F(QuizScoreBoardTest, TheStartShowsTheScoresSoFarOrTheOpponentsWait)
{
    presenter.user = 3000;
    presenter.opponent = 2700;
    board.start(presenter);
    EXPECT_EQ(field("userPanel.userScore")->text(), "3000");
    EXPECT_EQ(field("friendsPanel.friendsScore")->text(), "2700");
    presenter.opponentPlayed = false;
    board.start(presenter);
    auto friendsScore = field("friendsPanel.friendsScore");
    EXPECT_EQ(friendsScore->text(), TranslationManager::getText("WAITING_LABEL"));
    EXPECT_EQ(friendsScore->defaultTextFormat().color, 0x1F7896u);
}

// The results light the leader's panel once the opponent has played: the opponent's on the first question and
// on a tie, the player's only ahead.
TEST_F(QuizScoreBoardTest, TheResultsLightTheLeadersPanel)
{
    // The cases share one board and run in order: the third expects the looks that the second left
    // behind, so moving it changes its meaning.
    struct Case {
        const char* name;
        bool opponentPlayed;
        std::uint32_t question;
        std::uint32_t player, opponent;
        int userLook, friendsLook; // 8 lit, 1 not
    } cases[] = {
        {"first question, ahead", true, 0, 1000, 0, 1, 8},
        {"ahead", true, 2, 2000, 900, 8, 1},
        {"the opponent to play leaves the panels as they were", false, 3, 500, 1800, 8, 1},
        {"behind", true, 3, 900, 1800, 1, 8},
        {"a tie", true, 4, 1800, 1800, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.opponentPlayed = c.opponentPlayed;
        presenter.currentQuestionIndex = c.question;
        board.show(c.player, c.opponent, &presenter, zone);
        // Gives the count-up time to finish, so the text read below is the final score and not a
        // number on the way.
        loop.advance(1100);
        EXPECT_EQ(field("userPanel.userScore"), nullptr) << "the player's panel stands in the zone";
        EXPECT_EQ(look("friendsPanel.friendsPanel"), c.friendsLook);
        board.putBack(zone);
        EXPECT_EQ(field("userPanel.userScore")->text(), std::to_string(c.player));
        EXPECT_EQ(look("userPanel.userPanel"), c.userLook);
    }
}

// The player's panel goes over the dark overlay of the results and back without moving on the stage.
TEST_F(QuizScoreBoardTest, ThePlayersPanelRisesIntoTheZoneAndBackWhereItStands)
{
    auto panel = board.playerPanel();
    ASSERT_TRUE(panel);
    // The panel's own origin in stage coordinates does not depend on its parent, so it can be
    // compared across both moves.
    const rt::Point before = panel->localToGlobal(rt::Point(0, 0));
    board.show(1000, 0, &presenter, zone);
    EXPECT_EQ(panel->parent(), zone);
    EXPECT_EQ(board.playerPanel(), panel);
    rt::Point lifted = panel->localToGlobal(rt::Point(0, 0));
    EXPECT_NEAR(lifted.x, before.x, 1e-6);
    EXPECT_NEAR(lifted.y, before.y, 1e-6);
    board.putBack(zone);
    EXPECT_EQ(panel->parent(), intro);
    rt::Point back = panel->localToGlobal(rt::Point(0, 0));
    EXPECT_NEAR(back.x, before.x, 1e-6);
    EXPECT_NEAR(back.y, before.y, 1e-6);
}

} // namespace
} // namespace brimble
