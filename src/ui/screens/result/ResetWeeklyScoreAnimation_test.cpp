/*
 * Steps the weekly summary screen through its timeline on a manual loop and checks its figures,
 * pie, pictures, power-up count and exits. The fixture sets up a fake game, an offline library and
 * a phone stage; open() feeds it one score pair per opponent and puts the screen on the stage,
 * toFrame() steps until the timeline shows a given frame, and click() sends a click to a named
 * part. A test must call open() first, since the other helpers read screen->weeklyReward. That
 * part stays null when no opponent counts, so such a test can use neither toFrame() nor click().
 */
#include "ui/screens/result/ResetWeeklyScoreAnimation.h"

#include "art/SymbolLibrary.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "core/translations/TranslationManager.h"
#include "logic/CurrentPlayer.h"
#include "logic/User.h"
#include "logic/controller/UserFlagsController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "render/Renderer.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/core/FakeGame.h"
#include "testing/ui/PhoneStage.h"
#include "ui/LayoutChecks.h"
#include "ui/ScreenLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace brimble {
namespace {

class ResetWeeklyScoreAnimationTest : public ::testing::Test {
protected:
    ResetWeeklyScoreAnimationTest()
    {
        SymbolLibrary::resetForTesting();
        stage = testing::phoneStage();
        EXPECT_TRUE(brim::testing::configureOffline(loop.loop()));
        game.user = std::make_shared<User>();
        // The flag starts out set so that a test can see the opened screen clear it.
        game.user->setFlags({"weeklyResetShouldShow"});
        game.userFlags = std::make_shared<UserFlagsController>();
        game.sessionProxy = std::make_shared<SessionProxy>();
    }
    ~ResetWeeklyScoreAnimationTest() override
    {
        // The screen may already be gone, as one test removes and resets it itself. Otherwise it
        // leaves the stage and the fixture's reference is dropped before the loop is drained, so
        // work queued by the removal runs before the final reset.
        if (screen && screen->parent())
            screen->parent()->removeChild(screen);
        screen.reset();
        loop->runUntilIdle();
        brim::testing::settleAndReset(loop.loop());
    }
    // The week's previous scores, player's first, one entry per opponent.
    void open(const std::vector<std::pair<int, int>>& weeks)
    {
        SessionProxy::PvPStatusList list;
        int n = 0;
        for (auto [u, o] : weeks) {
            auto status = std::make_shared<PvPStatus>();
            // The player is the a side, so u is the player's score and o the opponent's. A braced
            // list is evaluated left to right, so bId reads n before opponentName raises it: the
            // first entry is "o0" with "Opponent 0".
            status->initWithObject(rt::Value::object({{"aId", CurrentPlayer::id()}, {"bId", "o" + std::to_string(n)},
                {"opponentName", "Opponent " + std::to_string(n++)}, {"aPreviousWeeklyScore", u},
                {"bPreviousWeeklyScore", o}}));
            list.push_back(status);
        }
        // The list is in place before the screen is created and added, whichever of the two steps
        // reads it.
        game.sessionProxy->setPvpStatusArray(list);
        screen = ResetWeeklyScoreAnimation::create();
        stage->addChild(screen);
    }
    std::shared_ptr<rt::MovieClip> child(std::string_view path)
    {
        return ScreenLayout::findPart<rt::MovieClip>(screen->weeklyReward, path);
    }
    void click(std::string_view path)
    {
        auto target = ScreenLayout::findPart<>(screen->weeklyReward, path);
        // A failed ASSERT returns from this helper only and the calling test carries on; here it
        // keeps a missing part from being dereferenced.
        ASSERT_TRUE(target);
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }
    // Frames until the timeline rests on `frame` (at most 200).
    void toFrame(int frame)
    {
        // Leaves at the first step that shows the frame, without waiting to see the timeline stay
        // there. The bound turns a frame that is not reached into a failure instead of an endless
        // loop.
        for (int i = 0; i < 200 && screen->weeklyReward->currentFrame() != frame; ++i)
            loop.stepFrames(1);
        ASSERT_EQ(screen->weeklyReward->currentFrame(), frame);
    }

    // Declared first and so destroyed last: the screen, stage and game are gone before the loop
    // is.
    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<ResetWeeklyScoreAnimation> screen;
};

TEST_F(ResetWeeklyScoreAnimationTest, TheWeeksFiguresSkipEmptyEntriesAndCountTiesAsWon)
{
    // The 0-0 entry is left out. The other three give 2+2, 1+3 and 4+0, so 12 games; the tie and
    // the 4-0 are the 2 wins, and 2 of 3 is 66 percent with the fraction dropped.
    open({{0, 0}, {2, 2}, {1, 3}, {4, 0}});
    EXPECT_EQ(screen->gamesPlayed, 12);
    EXPECT_EQ(screen->numberOpponent, 3);
    EXPECT_EQ(screen->numberOfWin, 2);
    EXPECT_EQ(screen->percentFrame, 66);
    EXPECT_EQ(screen->frameSkipped, 2);
    EXPECT_FALSE(game.user->hasFlag("weeklyResetShouldShow"));
    EXPECT_EQ(ScreenLayout::findPart<rt::TextField>(screen->weeklyReward, "gamePlayed.textfield")->text(), "12");
    // From frame 1 the pie moves three frames a step and rests on 66 after 22 steps.
    toFrame(14);
    auto diagram = child("diagram");
    // Keeps one entry per change of frame, so the steps spent at rest add nothing. The moves 4, 7
    // and so on to 64 are 21 entries, and a last, shorter move to 66 makes 22.
    std::vector<int> steps;
    for (int i = 0; i < 30; ++i) {
        loop.stepFrames(1);
        if (steps.empty() || steps.back() != diagram->currentFrame())
            steps.push_back(diagram->currentFrame());
    }
    EXPECT_EQ(steps.size(), 22u);
    EXPECT_EQ(steps.back(), 66);
    EXPECT_TRUE(screen->arrow);
    EXPECT_TRUE(screen->yellowArrow);
}

TEST_F(ResetWeeklyScoreAnimationTest, NobodyCountedAsksForTheMainScreenAndBuildsNothing)
{
    open({{0, 0}});
    // Checked with no frame stepped: the request for the main screen is made while open() runs.
    EXPECT_EQ(game.calls, std::vector<std::string> {"showMainScreen"});
    EXPECT_FALSE(screen->weeklyReward);
    EXPECT_EQ(screen->percentFrame, 0);
}

TEST_F(ResetWeeklyScoreAnimationTest, NoneBeatenRestsThePieOnItsFirstFrameAndTheNextButtonLeaves)
{
    open({{1, 2}, {0, 3}});
    toFrame(43);
    EXPECT_EQ(child("diagram")->currentFrame(), 1);
    EXPECT_TRUE(screen->arrow);
    EXPECT_FALSE(screen->yellowArrow);
    click("nextButton");
    EXPECT_EQ(game.calls, std::vector<std::string> {"showMainScreen"});
}

TEST_F(ResetWeeklyScoreAnimationTest, PicturesAreCentredUpToFiveAndCountThePowerUpsInFiveFrames)
{
    struct Case {
        int beaten;
        double firstX;
        bool slides;
    };
    // Pictures stand 136 apart, and up to five the first one is at 360 minus 68 per picture: 20
    // for five, 156 for three. Six would give -48, so the row starts at 0 instead. Five already
    // gets the scroller although it is still centred.
    for (const Case& c : {Case {5, 20, true}, Case {6, 0, true}, Case {3, 156, false}}) {
        SCOPED_TRACE(c.beaten);
        std::vector<std::pair<int, int>> weeks(static_cast<std::size_t>(c.beaten), {2, 1});
        open(weeks);
        toFrame(43);
        auto container
            = ScreenLayout::findPart<rt::DisplayObjectContainer>(screen->weeklyReward, "pictureList.container");
        ASSERT_EQ(container->numChildren(), c.beaten);
        EXPECT_DOUBLE_EQ(container->getChildAt(0)->x(), c.firstX);
        EXPECT_DOUBLE_EQ(container->getChildAt(1)->x(), c.firstX + 136);
        EXPECT_EQ(screen->scroll != nullptr, c.slides);
        click("nextButton");
        toFrame(66);
        std::vector<std::string> shown;
        auto text = ScreenLayout::findPart<rt::TextField>(screen->weeklyReward, "powerupWon.textfield");
        // The text is read before each step, so the seventh reading comes after six steps, one
        // more than the five frames the count may take.
        for (int i = 0; i < 7; ++i) {
            shown.push_back(text->text());
            loop.stepFrames(1);
        }
        EXPECT_EQ(shown.back(), std::to_string(c.beaten));
        EXPECT_FALSE(child("powerupWon.background")->filters().empty());
        click("exitButton");
        // The calls pile up over the three cases, so only the latest one is compared.
        EXPECT_EQ(game.calls.back(), "showMainScreen");
        // The fixture is shared by the cases, so this screen must leave the stage before the next
        // open() adds another.
        stage->removeChild(screen);
        screen.reset();
    }
}

// The pie shows the share beaten in the won colour over the lost grey, and one player is one.
TEST_F(ResetWeeklyScoreAnimationTest, ThePieShowsTheShareBeatenAndOnePlayerIsNotPlural)
{
    Renderer renderer;
    open({{3, 1}, {1, 2}, {2, 2}});
    toFrame(43);
    auto frame = renderer.renderStage(*stage);
    // The pie's centre on the stage; beaten from the top clockwise up to 66 percent.
    const double cx = 320.45;
    const double cy = 450.3;
    // Zero percent is turned back a quarter circle to point up, and y grows downwards, so the
    // angle runs clockwise. 25 lands right of the centre at (420, 450), 50 straight below it, and
    // 80 on the left at (225, 419), past the 66 where the won share ends.
    auto at = [&](double percent) {
        const double a = percent * 2 * std::numbers::pi / 100 - std::numbers::pi / 2;
        return frame->getPixel(static_cast<int>(cx + 100 * std::cos(a)), static_cast<int>(cy + 100 * std::sin(a)));
    };
    EXPECT_EQ(at(25), 0xFDC83Du) << "inside the share beaten";
    EXPECT_EQ(at(50), 0xFDC83Du) << "inside the share beaten";
    EXPECT_NE(at(80), 0xFDC83Du) << "inside the share lost";
    auto text = [&](std::string_view path) {
        return ScreenLayout::findPart<rt::TextField>(screen->weeklyReward, path)->text();
    };
    EXPECT_EQ(text("peopleText.textfield"), "players");
    EXPECT_EQ(text("lostPanel.peopleTextfield"), "player");
    EXPECT_EQ(text("winPanel.peopleTextfield"), "players");
}

// What the player reads at each rest of the summary: the counts, the panels, the band and its
// pictures, each text whole, none covered by another or by a panel.
TEST_F(ResetWeeklyScoreAnimationTest, EachRestOfTheSummaryReadsCleanly)
{
    Renderer renderer;
    open({{3, 1}, {1, 2}, {2, 2}});
    for (int rest : {43, 66}) {
        SCOPED_TRACE(rest);
        toFrame(rest);
        // Gives whatever still moves at this rest 40 frames to finish before the picture is taken.
        for (int i = 0; i < 40; ++i)
            loop.stepFrames(1);
        auto frame = renderer.renderStage(*stage);
        // No profile picture is served here: the holders are only waiting.
        LayoutCheckOptions waiting;
        waiting.picturesSettled = false;
        for (const auto& issue : checkLayout(*stage, *frame, "weekly", waiting))
            ADD_FAILURE() << issue.toString();
        // The click sends the summary on towards 66; it comes after the check so that the first
        // rest is examined untouched.
        if (rest == 43)
            click("nextButton");
    }
}

} // namespace
} // namespace brimble
