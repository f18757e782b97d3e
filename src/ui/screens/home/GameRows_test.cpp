/*
 * Drives the rows through their public calls and real click events, with a manual loop and
 * recording controllers in place of the live ones. Each test builds games seen by one fixed user,
 * fills a list placed on a phone-sized stage, then reads back the rows, the pool or what the
 * controllers recorded. The opponent's name doubles as the id, which is how a test finds the row
 * of a game.
 */
#include "ui/screens/home/GameRows.h"

#include "art/widgets/PlayQuizButton.h"
#include "art/widgets/PvpListElement.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/RecordingSocialControllers.h"
#include "testing/core/FakeGame.h"
#include "testing/ui/PhoneStage.h"
#include "ui/screens/home/GameRowsTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace brimble {
namespace {

// The rows on their own, on a phone stage: a list of games filled in a sprite, the taps recorded.
class GameRowsTest : public ::testing::Test {
protected:
    GameRowsTest()
    {
        // Clears the state left by an earlier test before the stage and the rest are set up on it.
        // The list goes on the stage because the edge test measures the rows in the stage's space.
        rt::testing::resetAll();
        stage = testing::phoneStage();
        brim::testing::configureOffline(loop.loop());
        game.userId = "me";
        stage->addChild(list);
    }
    ~GameRowsTest() override
    {
        // The rows leave the stage first, so that whatever their removal still queues runs in the
        // loop before the library is reset.
        rows.returnAll();
        loop.runUntilIdle();
        brim::testing::settleAndReset(loop.loop());
    }

    // A game against `opponent`, seen by "me": my turn when `creator` is the opponent.
    static std::shared_ptr<PvPStatus> match(const std::string& opponent, const char* creator, double daysAgo = 0)
    {
        rt::Value quiz = rt::Value::object({{"createdBy", creator}, {"currentState", "secondPlayerTurn"}});
        // In whole seconds, while `rt::now()` counts milliseconds: 2 days ago is 172800 seconds
        // back. The age matters for a game the user created, which the tests expect to be open to
        // a nudge after 2 or 3 days.
        quiz.set("lastNotification", std::trunc(rt::now() / 1000) - daysAgo * 86400);
        auto status = std::make_shared<PvPStatus>();
        status->initWithObject(
            rt::Value::object({{"quiz", quiz}, {"opponentName", opponent}, {"opponentGrandoId", "brim-" + opponent},
                {"aId", "me"}, {"bId", opponent}, {"aGlobalScore", 1}, {"bGlobalScore", 0}}));
        return status;
    }
    void fill(const std::vector<std::shared_ptr<PvPStatus>>& games) { rows.fill(*list, &games); }
    // Null when no listed row shows the opponent.
    std::shared_ptr<PvpListElement> row(const std::string& opponent) const
    {
        for (const auto& r : rows.listed())
            if (r->opponentId == opponent)
                return r;
        return nullptr;
    }
    static void tap(const std::shared_ptr<rt::DisplayObject>& target)
    {
        // Sent straight to the object, without looking up what lies under a point, so the object
        // is the event's target as the handlers expect.
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }

    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::shared_ptr<rt::Stage> stage;
    testing::RecordingChatController chat;
    testing::RecordingProfileController profiles;
    std::vector<bool> leaving;
    // Declared after `leaving`, which its callback writes to, so the vector is there for as long
    // as the rows are.
    GameRows rows {[this](bool keepPlace) { leaving.push_back(keepPlace); }};
    std::shared_ptr<rt::Sprite> list {rt::Sprite::create()};
};

// Each tap that leads away says whether the home comes back where it stands: only a picture, which
// opens the opponent's profile, keeps the place.
TEST_F(GameRowsTest, ATapThatLeadsAwaySaysWhetherTheHomeKeepsItsPlace)
{
    // Has to come before the fill: a row drawn with the chat off has no click listener on its
    // picture, and `rowPicture` finds the picture by that listener.
    rows.setChatEnabled(true);
    fill({match("ready", "ready"), match("slow", "me", 2)});
    struct Case {
        const char* name;
        std::shared_ptr<rt::DisplayObject> target;
        bool keepPlace;
    };
    const Case cases[] = {
        {"play", row("ready")->action, false},
        {"nudge", row("slow")->action, false},
        {"picture", testing::rowPicture(row("slow")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.target);
        // Emptied for each case, so the comparison also proves that one tap reports exactly once.
        leaving.clear();
        tap(c.target);
        EXPECT_EQ(leaving, std::vector<bool> {c.keepPlace});
    }
    // One entry each, after three taps: neither the play button nor the picture nudged, and
    // neither button opened a profile.
    EXPECT_EQ(chat.nudges, std::vector<std::string> {"slow"});
    EXPECT_EQ(profiles.profileShows, std::vector<std::string> {"slow"});
}

// A fill shows the new games in the rows the list held, in order; the rows left over go back to
// the pool the turn sections draw from too, and come out of it before a new one is made.
TEST_F(GameRowsTest, AFillKeepsItsRowsInOrderAndPoolsTheRest)
{
    fill({match("a", "a"), match("b", "b"), match("c", "c")});
    // A copy of the list, which keeps the three rows alive and lets them be compared by identity
    // after the next fills.
    const auto before = rows.listed();
    ASSERT_EQ(before.size(), 3u);
    EXPECT_LT(before[0]->y(), before[1]->y());
    EXPECT_LT(before[1]->y(), before[2]->y());

    fill({match("d", "d"), match("e", "e")});
    ASSERT_EQ(rows.listed().size(), 2u);
    EXPECT_EQ(rows.listed()[0], before[0]);
    EXPECT_EQ(rows.listed()[1], before[1]);
    EXPECT_EQ(rows.listed()[0]->opponentId, std::optional<std::string>("d"));
    // Two games need two of the three rows, so the third has left the list and is the one row in
    // the pool.
    EXPECT_FALSE(before[2]->parent());
    EXPECT_EQ(rows.pool().size(), 1u);
    EXPECT_EQ(rows.show(match("f", "f")), before[2]) << "the pooled row shows the next game";

    rows.returnAll();
    EXPECT_TRUE(rows.listed().empty());
    EXPECT_FALSE(before[0]->parent());
    // Two and not three: the row taken by `show` was never in the plain list, so `returnAll`
    // leaves it with its holder.
    EXPECT_EQ(rows.pool().size(), 2u);
}

// Both games start open to a nudge. The id that belongs to no row is passed over, and the row that
// isn't named keeps its button.
TEST_F(GameRowsTest, ANudgeLeavesOnlyTheNudgedGamesWaiting)
{
    fill({match("slow", "me", 2), match("late", "me", 3)});
    ASSERT_EQ(row("late")->currentState, std::optional<std::string>(PvpListElement::NUDGE_STATE));
    rows.markNudged({"slow", "someone-else"});
    EXPECT_EQ(row("slow")->currentState, std::optional<std::string>(PvpListElement::WAITING_STATE));
    EXPECT_EQ(row("late")->currentState, std::optional<std::string>(PvpListElement::NUDGE_STATE));
}

TEST_F(GameRowsTest, RowsCrossingTheStageEdgeAreHidden)
{
    std::vector<std::shared_ptr<PvPStatus>> games;
    for (int i = 0; i < 12; ++i)
        games.push_back(match("p" + std::to_string(i), "me"));
    fill(games);
    // Moves the first row's top above the stage, while twelve rows are enough to run past the
    // bottom.
    list->setY(-40);
    rows.hideCrossing(stage.get(), 960);
    int crossing = 0;
    for (const auto& r : rows.listed()) {
        const rt::Rectangle b = r->getBounds(stage.get());
        // Adds 1 for each row over an edge. The loop alone would also pass if every row fitted and
        // none was hidden, which the count after it rules out.
        crossing += b.y < 0 || b.y + b.height > 960;
        EXPECT_EQ(r->visible(), b.y >= 0 && b.y + b.height <= 960) << *r->opponentId;
    }
    EXPECT_GE(crossing, 2) << "a row over each edge";
}

} // namespace
} // namespace brimble
