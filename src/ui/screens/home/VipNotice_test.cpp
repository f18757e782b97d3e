/*
 * Checks the VIP notice against an offline setup, a manual loop and recording controllers. The
 * fixture counts how often the notice asks for its top and opens the shop, and the tests drive it
 * through refreshes, stays and release, then through different amounts of time left. Registrations
 * are read from the count that VipTimeUIManager keeps.
 */
#include "ui/screens/home/VipNotice.h"

#include "brimsdk/core/OfflineLibrary.h"
#include "logic/controller/InterstitialController.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/RecordingSocialControllers.h"
#include "testing/core/FakeGame.h"
#include "testing/ui/PhoneStage.h"
#include "ui/popups/header/VipTimeUIManager.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

class VipNoticeTest : public ::testing::Test {
protected:
    VipNoticeTest()
    {
        // The global state is reset before the stage and the offline library are set up, so
        // nothing from an earlier test carries over.
        rt::testing::resetAll();
        stage = testing::phoneStage();
        brim::testing::configureOffline(loop.loop());
        game.userId = "me";
        stage->addChild(content);
    }
    ~VipNoticeTest() override
    {
        // The notice lets go of its registration before the manager is reset, and the loop is
        // drained before the library is settled.
        notice.release();
        VipTimeUIManager::resetForTesting();
        loop.runUntilIdle();
        brim::testing::settleAndReset(loop.loop());
    }

    // The player's picture on the notice: the child other than the shop button that answers a click.
    std::shared_ptr<rt::DisplayObject> picture()
    {
        const auto& clip = notice.clip();
        for (int i = 0; i < clip->numChildren(); ++i) {
            auto child = clip->getChildAt(i);
            // The picture is known by its click listener, so this finds nothing before setUp or
            // after release.
            if (child->name() != "shopButton" && child->hasEventListener("click"))
                return child;
        }
        return nullptr;
    }
    std::shared_ptr<rt::DisplayObject> shopButton() { return notice.clip()->getChildByName("shopButton"); }
    static void tap(const std::shared_ptr<rt::DisplayObject>& target)
    {
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }

    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    InterstitialController interstitials;
    testing::RecordingProfileController profiles;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::Sprite> content {rt::Sprite::create()};
    int shops {0};
    int tops {0};
    // Declared after the counters its callbacks change, so the notice is destroyed before them.
    VipNotice notice {[this] {
                          ++tops;
                          return 120.0;
                      },
        [this] { ++shops; }};
};

// Every refresh sets the notice up: it stands in the list once, with one picture, each tap heard
// once, and its time registered once a stay; let go, it hears nothing and is registered no more.
TEST_F(VipNoticeTest, EachRefreshSetsTheNoticeUpOnceAStay)
{
    // Later checks compare with this starting count, so they hold whatever it is.
    const int registered = VipTimeUIManager::getCount();
    for (int refresh = 0; refresh < 3; ++refresh)
        notice.setUp(*content);
    EXPECT_EQ(content->numChildren(), 1);
    EXPECT_EQ(notice.clip()->parent(), content);
    EXPECT_EQ(notice.clip()->y(), 120);
    EXPECT_EQ(tops, 1) << "its place is asked once, as it is made";
    EXPECT_EQ(VipTimeUIManager::getCount(), registered + 1);
    EXPECT_EQ(notice.clip()->numChildren(), 4) << "the art's three children and one picture";
    tap(shopButton());
    // Stops the test here on a null picture, since tap dereferences its target.
    ASSERT_TRUE(picture());
    tap(picture());
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(profiles.userProfileShows, 1);

    notice.setUp(*content);
    EXPECT_EQ(VipTimeUIManager::getCount(), registered + 1) << "within the stay";
    // Leaving drops the count by one, and the next setUp raises it again, which shows that the
    // registration follows the stay.
    notice.leave();
    EXPECT_EQ(VipTimeUIManager::getCount(), registered);
    notice.setUp(*content);
    EXPECT_EQ(VipTimeUIManager::getCount(), registered + 1) << "the next stay";

    notice.release();
    EXPECT_EQ(VipTimeUIManager::getCount(), registered);
    // The clip outlives the release, so the button can still be clicked; the count staying at 1
    // proves that its listener is gone.
    tap(shopButton());
    EXPECT_EQ(shops, 1);
}

// The notice shows only while the VIP time is short, and what follows it begins under it.
TEST_F(VipNoticeTest, ItShowsAndMakesRoomOnlyWhileTheTimeIsShort)
{
    // Asking for the clip makes the notice, so its place and size are known without setUp, which
    // show does not need either.
    const double top = notice.clip()->y();
    const double height = notice.clip()->height();
    struct Case {
        const char* name;
        std::int64_t secondsLeft; // 0: never VIP
        bool shows;
    };
    // The cases bracket the limit without fixing it: 3600 seconds must warn and 2,592,000 must
    // not.
    for (const Case& c :
        {Case {"never VIP", 0, false}, Case {"an hour left", 3600, true}, Case {"a month left", 30 * 86400, false}}) {
        SCOPED_TRACE(c.name);
        // The clock takes the moment the time ends, not the seconds left, so now is added; 0 is
        // passed as it is.
        VipTimeUIManager::initClock(c.secondsLeft ? CountdownTimer::nowSeconds() + c.secondsLeft : 0);
        const double next = notice.show();
        EXPECT_EQ(notice.clip()->visible(), c.shows);
        // The 10 repeats the gap the notice leaves under itself, so the two must change together.
        // A hidden notice takes no room, and what follows starts at its top.
        EXPECT_DOUBLE_EQ(next, c.shows ? top + height + 10 : top);
    }
}

} // namespace
} // namespace brimble
