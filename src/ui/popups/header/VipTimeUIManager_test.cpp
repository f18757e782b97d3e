/*
 * Drives the VIP manager through a manual loop and checks its flags, texts, colours and
 * announcements. The manager is all static, so the fixture resets it before and after each test
 * and counts announcements through one registered callback. Flags can be checked right after
 * initClock(), while checks of the time-left text first advance the loop, because only a tick
 * builds it.
 */
#include "ui/popups/header/VipTimeUIManager.h"

#include "core/translations/TranslationManager.h"
#include "logic/controller/InterstitialController.h"
#include "runtime/loop/ManualLoop.h"

#include "runtime/display/Timeline.h"
#include "testing/ui/WidgetClips_test.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brimble {
namespace {

struct VipTimeTest : ::testing::Test {
    rt::testing::ManualLoop loop;
    InterstitialController interstitials;
    int announcements {0};
    VipTimeUIManager::CallbackPtr callback {std::make_shared<VipTimeUIManager::Callback>([this] { ++announcements; })};

    VipTimeTest()
    {
        // The reset also empties the callback list, so it has to come before the registration.
        VipTimeUIManager::resetForTesting();
        VipTimeUIManager::registerChatCallback(callback);
    }
    // The static list would outlive the fixture, and the callback in it captures this. The body
    // runs before the members are destroyed, so the loop still exists when the timer is stopped.
    ~VipTimeTest() override { VipTimeUIManager::resetForTesting(); }
    static std::int64_t now() { return testing::nowSeconds(); }
    static std::shared_ptr<rt::MovieClip> clip(std::initializer_list<const char*> names)
    {
        return testing::clipWithFields(names);
    }
    static std::shared_ptr<rt::TextField> part(const std::shared_ptr<rt::MovieClip>& c, const char* name)
    {
        return testing::fieldOf(c, name);
    }
    // Built from the translated unit letters, so the expectations do not depend on the language.
    static std::string units(int a, const char* ka, int b, const char* kb)
    {
        return std::to_string(a) + TranslationManager::getText(ka) + " " + std::to_string(b)
            + TranslationManager::getText(kb);
    }
    static std::string phrase()
    {
        // Takes the manager's own time text, so it checks only how the text is put into the
        // sentence; the units are checked separately.
        std::string p = TranslationManager::getText("VIP_TIME_LEFT");
        auto at = p.find("{time}");
        if (at != std::string::npos)
            p.replace(at, 6, VipTimeUIManager::getTimeLeft());
        return p;
    }
};

TEST_F(VipTimeTest, APlayerWhoWasNeverVip)
{
    auto box = clip({"title", "expirationTime", "expiredTime"});
    VipTimeUIManager::registerVipShopMobileStatus(box);
    // Not VIP before and not VIP after, so this must announce nothing.
    VipTimeUIManager::initClock(0);
    EXPECT_FALSE(VipTimeUIManager::isVip());
    EXPECT_FALSE(VipTimeUIManager::expired());
    EXPECT_FALSE(VipTimeUIManager::willExpireSoon());
    loop.advance(1000);
    EXPECT_EQ(VipTimeUIManager::getTimeLeft(), "");
    EXPECT_EQ(part(box, "expirationTime")->text(), TranslationManager::getText("NOT_YET_SUBSCRIBE_LABEL"));
    EXPECT_FALSE(part(box, "expiredTime")->visible());
    EXPECT_EQ(announcements, 0);
    EXPECT_EQ(interstitials.vipStatusChanges, 0);
}

TEST_F(VipTimeTest, ThreeDaysLeftShowTheTwoLargestUnits)
{
    auto status = clip({"title", "time"});
    VipTimeUIManager::registerVipMobileStatus(status);
    // The 10 spare seconds keep the hour from turning over: one tick leaves 3 days, 4 hours and 9
    // seconds. Without them the tick would leave 3 days, 3 hours, 59 minutes and 59 seconds.
    VipTimeUIManager::initClock(now() + 3 * 86400 + 4 * 3600 + 10);
    EXPECT_TRUE(VipTimeUIManager::isVip());
    EXPECT_FALSE(VipTimeUIManager::willExpireSoon());
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(interstitials.vipStatusChanges, 1);
    loop.advance(1000);
    EXPECT_EQ(VipTimeUIManager::getTimeLeft(), units(3, "ONE_LETTER_DAY", 4, "ONE_LETTER_HOUR"));
    EXPECT_EQ(part(status, "time")->text(), phrase());
    EXPECT_EQ(part(status, "time")->textColor(), 0x7C828Du);
    EXPECT_DOUBLE_EQ(part(status, "time")->x(), part(status, "title")->x() + part(status, "title")->textWidth() + 5);
    // The same end moment again announces nothing.
    VipTimeUIManager::initClock(now() + 3 * 86400 + 4 * 3600 + 9);
    // The player was VIP already, so the comparison in sync() finds no change.
    EXPECT_EQ(announcements, 1);
}

TEST_F(VipTimeTest, AnHourLeftIsExpiringSoon)
{
    auto box = clip({"title", "expirationTime", "expiredTime"});
    VipTimeUIManager::registerVipShopMobileStatus(box);
    // One tick turns 3600 seconds into 59 minutes and 59 seconds, which also moves the text from
    // hours to the pair of minutes and seconds.
    VipTimeUIManager::initClock(now() + 3600);
    EXPECT_TRUE(VipTimeUIManager::willExpireSoon());
    EXPECT_TRUE(VipTimeUIManager::isVipStatusExpiringSoon());
    loop.advance(1000);
    // Still VIP, yet the field for expired time is the one shown, because the end is near.
    EXPECT_TRUE(part(box, "expiredTime")->visible());
    EXPECT_FALSE(part(box, "expirationTime")->visible());
    EXPECT_EQ(part(box, "expiredTime")->text(), units(59, "ONE_LETTER_MINUTE", 59, "ONE_LETTER_SECOND"));
}

TEST_F(VipTimeTest, AnEndWhileTheTimerRunsIsAnnouncedOnce)
{
    auto panel = clip({"title", "time"});
    auto status = clip({"title", "time"});
    VipTimeUIManager::registerVipStatus(panel);
    VipTimeUIManager::registerVipMobileStatus(status);
    VipTimeUIManager::initClock(now() + 1);
    EXPECT_EQ(announcements, 1);
    // Two seconds pass the end of a VIP time that had one left, so the change comes from the tick
    // and not from sync().
    loop.advance(2000);
    EXPECT_TRUE(VipTimeUIManager::expired());
    EXPECT_FALSE(VipTimeUIManager::isVip());
    EXPECT_FALSE(VipTimeUIManager::running());
    // One announcement for the start and one for the end.
    EXPECT_EQ(announcements, 2);
    EXPECT_EQ(interstitials.vipStatusChanges, 2);
    // The tick that ends the countdown still rebuilds the text, so it reads zero and is not empty.
    EXPECT_EQ(VipTimeUIManager::getTimeLeft(), units(0, "ONE_LETTER_MINUTE", 0, "ONE_LETTER_SECOND"));
    EXPECT_EQ(part(panel, "time")->textColor(), 0xF92E3Cu);
    EXPECT_EQ(part(status, "title")->text(), TranslationManager::getText("NOT_VIP_BRIMBLE_PLAYER_TITLE"));
    EXPECT_FALSE(part(status, "time")->visible());
    // The timer has stopped, so more time must not announce the end again.
    loop.advance(5000);
    EXPECT_EQ(announcements, 2);
}

TEST_F(VipTimeTest, AnEndFoundAtSyncIsAnnouncedOnce)
{
    // The VIP time ran out while the application was in the background.
    VipTimeUIManager::initClock(now() + 100);
    EXPECT_EQ(announcements, 1);
    // The loop is not advanced in this test, so the second announcement can come only from sync().
    VipTimeUIManager::initClock(now() - 2 * 86400);
    EXPECT_TRUE(VipTimeUIManager::expired());
    EXPECT_FALSE(VipTimeUIManager::isVip());
    EXPECT_EQ(announcements, 2);
    EXPECT_EQ(interstitials.vipStatusChanges, 2);
    // The state is already stored as not VIP, so a second look finds nothing to announce.
    VipTimeUIManager::sync();
    EXPECT_EQ(announcements, 2);
}

TEST_F(VipTimeTest, PastEndsOfAPlayerWhoWasNotVip)
{
    struct Case {
        const char* name;
        std::int64_t ago;
        bool expired;
    };
    // Two days lie inside the period in which an ended VIP time counts as expired, and eight days
    // lie outside it.
    for (const Case& c : {Case {"two days ago", 2 * 86400, true}, Case {"eight days ago", 8 * 86400, false}}) {
        // Each case starts clean. The reset drops the fixture's callback as well, so it is
        // registered again.
        VipTimeUIManager::resetForTesting();
        VipTimeUIManager::registerChatCallback(callback);
        announcements = 0;
        VipTimeUIManager::initClock(now() - c.ago);
        EXPECT_EQ(VipTimeUIManager::expired(), c.expired) << c.name;
        EXPECT_FALSE(VipTimeUIManager::isVip()) << c.name;
        EXPECT_EQ(announcements, 0) << c.name;
    }
}

TEST_F(VipTimeTest, TheCountLeavesCallbacksOut)
{
    VipTimeUIManager::registerVipMobileStatus(clip({"title", "time"}));
    VipTimeUIManager::registerVipShopMobileStatus(clip({"title", "expirationTime", "expiredTime"}));
    VipTimeUIManager::registerChatCallback(std::make_shared<VipTimeUIManager::Callback>([] {}));
    // Two clips of different kinds are counted; this callback and the fixture's are not.
    EXPECT_EQ(VipTimeUIManager::getCount(), 2);
}

TEST_F(VipTimeTest, TheHeaderSwitchesBetweenItsLooks)
{
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->totalFrames = 30;
    timeline->labels = {{"vipUserOpen", 1}, {"vipUser", 10}, {"freeUser", 20}};
    // The field spans all 30 frames, so it can be found under each of the three labels.
    timeline->placements.push_back(
        {"vipTimer", 1, 30, [] { return testing::clipWithFields({"vipTimer"})->getChildByName("vipTimer"); }});
    auto header = rt::MovieClip::create(timeline);
    VipTimeUIManager::initClock(now() + 100);
    // A header that does not show the VIP look yet opens it and then plays it.
    VipTimeUIManager::registerVipHeader(header);
    EXPECT_EQ(header->currentLabel().value_or(""), "vipUser");
    // One that shows it (the art notes so) is left opening.
    auto opening = rt::MovieClip::create(timeline);
    opening->setMember("isVip", true);
    VipTimeUIManager::registerVipHeader(opening);
    EXPECT_EQ(opening->currentLabel().value_or(""), "vipUserOpen");
    loop.advance(1000);
    EXPECT_EQ(testing::fieldOf(header, "vipTimer")->text(), VipTimeUIManager::getTimeLeft());
    // The end of the VIP time turns a VIP look to the free one.
    header->setMember("isVip", true);
    // A target of 0 is neither VIP nor expired, so the header loses its text as well as its look,
    // but only with the tick below.
    VipTimeUIManager::initClock(0);
    EXPECT_FALSE(VipTimeUIManager::expired());
    loop.advance(1000);
    EXPECT_EQ(header->currentLabel().value_or(""), "freeUser");
    EXPECT_EQ(testing::fieldOf(header, "vipTimer")->text(), "");
}

} // namespace
} // namespace brimble
