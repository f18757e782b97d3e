#include "ui/popups/ScreenManagerBanner.h"

#include "logic/interstitials/AdManager.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <memory>

namespace brimble {
namespace {

struct ScreenManagerBannerTest : ::testing::Test {
    ScreenManagerBannerTest()
    {
        rt::testing::resetAll();
        game.ads = &ads;
    }
    ~ScreenManagerBannerTest() override { rt::testing::resetAll(); }

    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage = rt::Stage::create(640, 960);
    testing::FakeGame game;
    AdManager ads;
    bool allowed {false};
    std::unique_ptr<ScreenManagerBanner> banner
        = std::make_unique<ScreenManagerBanner>(stage, [this] { return allowed; });
};

// The ad service hears of the banner as the rule's answer changes, not on every frame.
TEST_F(ScreenManagerBannerTest, TheServiceIsToldOnlyAsTheRuleChanges)
{
    loop.stepFrames(2);
    EXPECT_EQ(ads.bannerShows, 0);
    EXPECT_EQ(ads.bannerHides, 0);
    allowed = true;
    loop.stepFrames(3);
    EXPECT_EQ(ads.bannerShows, 1);
    allowed = false;
    loop.stepFrames(3);
    EXPECT_EQ(ads.bannerHides, 1);
    // A change with no ad service to tell is still followed: the service, back, hears the next one.
    game.ads = nullptr;
    allowed = true;
    loop.stepFrames(1);
    game.ads = &ads;
    loop.stepFrames(1);
    EXPECT_EQ(ads.bannerShows, 1);
    allowed = false;
    loop.stepFrames(1);
    EXPECT_EQ(ads.bannerHides, 2);
}

TEST_F(ScreenManagerBannerTest, OnceGoneTheFramesAskNothing)
{
    int asked = 0;
    banner = std::make_unique<ScreenManagerBanner>(stage, [&asked] {
        ++asked;
        return true;
    });
    loop.stepFrames(1);
    EXPECT_EQ(asked, 1);
    banner.reset();
    loop.stepFrames(2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ads.bannerShows, 1);
}

} // namespace
} // namespace brimble
