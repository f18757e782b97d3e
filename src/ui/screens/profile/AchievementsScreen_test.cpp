#include "ui/screens/profile/AchievementsScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "platform/GameCenterManager.h"
#include "platform/native/GameCenter.h"
#include "runtime/display/BitmapFilter.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"
#include "ui/MobileUIUtils.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

template<typename T = rt::DisplayObject>
std::shared_ptr<T> child(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
{
    auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(from);
    return container ? std::dynamic_pointer_cast<T>(container->getChildByName(name)) : nullptr;
}

class AchievementsScreenTest : public ::testing::Test {
protected:
    AchievementsScreenTest()
    {
        rt::testing::resetAll();
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
        UIUtils::stage = stage;
        TranslationManager::init();
        game.screens = screens;
        game.user = std::make_shared<User>();
        GameCenterManager::create();
    }
    // Runs the step with Game Center signed in, as on an iPhone, where what it reports is kept
    // in `reports`.
    void reportToGameCenter(const std::function<void()>& step)
    {
        rt::Capabilities::useProfile("iPhone5");
        GameCenter::setLocalPlayerForTesting("G:1");
        reports = native::installRecorder(GameCenter::recorderSeam());
        step();
        rt::Capabilities::useProfile("Desktop");
    }
    std::shared_ptr<native::TestRecorder<GameCenter::Report>> reports;
    ~AchievementsScreenTest() override
    {
        stage->removeChildren();
        loop->runUntilIdle();
        rt::testing::resetAll();
    }

    std::shared_ptr<rt::MovieClip> row(const char* json)
    {
        auto slot = SymbolLibrary::instance().createAs<rt::MovieClip>("AchievementsSlot");
        auto badge = Achievement::fromJson(rt::JSON::parse(json));
        EXPECT_TRUE(badge) << json;
        AchievementsScreen::configureAchievementSlot(slot, badge.value_or(Achievement {}));
        return slot;
    }
    static std::string text(const std::shared_ptr<rt::MovieClip>& slot, const char* name)
    {
        auto field = child<rt::TextField>(slot, name);
        return field ? field->text() : "<none>";
    }

    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<testing::RecordingScreenManager> screens {std::make_shared<testing::RecordingScreenManager>()};
    testing::FakeGame game;
};

TEST_F(AchievementsScreenTest, RowsShowMedalGaugeOrBestValue)
{
    auto medal = row(R"({"name":"A","level":2,"completed":true,"rank":2,"image":"duel1.png","description":"D"})");
    auto icon = child<rt::MovieClip>(medal, "image");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->currentFrame(), 3);
    EXPECT_EQ(text(medal, "progress"), "");
    auto holder = child<rt::DisplayObjectContainer>(icon, "imageContainer");
    ASSERT_TRUE(holder);
    // The picture is there when the bundle has it, 80 units square.
    if (holder->numChildren() == 1) {
        EXPECT_DOUBLE_EQ(holder->getChildAt(0)->width(), 80);
    }

    auto gauge = row(R"({"name":"A","level":1,"started":true,"maxType":true,"progress":7,"goal":20})");
    auto progress = child<rt::MovieClip>(child(gauge, "image"), "progress");
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->currentFrame(), 37);
    EXPECT_EQ(child<rt::TextField>(progress, "percent")->text(), "35%");
    EXPECT_EQ(text(gauge, "progress"), "7/20");

    auto best = row(R"({"name":"A","level":1,"started":true,"progress":12})");
    EXPECT_NE(text(best, "progress").find("12"), std::string::npos);
}

TEST_F(AchievementsScreenTest, OutOfRangeMembersClampAndUnknownImagesShowNothing)
{
    struct Case {
        const char* name;
        const char* json;
        int iconFrame;
        int gaugeFrame;
    } cases[] {
        {"rank above 4", R"({"name":"A","completed":true,"rank":9,"image":"nothing.png"})", 1, 1},
        {"rank below 1", R"({"name":"A","completed":true,"rank":-3})", 4, 1},
        {"goal 0", R"({"name":"A","started":true,"maxType":true,"progress":5,"goal":0})", 1, 2},
        {"progress over goal", R"({"name":"A","started":true,"maxType":true,"progress":50,"goal":20})", 1, 102},
        {"members of the wrong kind", R"({"name":"A","started":"yes","rank":"2","image":7,"progress":"9"})", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto slot = row(c.json);
        auto icon = child<rt::MovieClip>(slot, "image");
        EXPECT_EQ(icon->currentFrame(), c.iconFrame);
        EXPECT_EQ(child<rt::MovieClip>(icon, "progress")->currentFrame(), c.gaugeFrame);
        EXPECT_EQ(child<rt::DisplayObjectContainer>(icon, "imageContainer")->numChildren(), 0);
    }
}

TEST_F(AchievementsScreenTest, PanelHasNoSeparatorUnderTheLastRowAndAnEmptyListIsThirtyHigh)
{
    GameCenterManager::instance()->activated = true;
    auto screen = AchievementsScreen::create(true);
    stage->addChild(screen);
    EXPECT_TRUE(screen->gameCenterButton());
    EXPECT_TRUE(screen->loadingBackground());
    reportToGameCenter([&] {
        screen->setAchievementsList(
            Achievement::listFromValue(rt::JSON::parse(R"([{"name":"A"},{"name":"B"}])"), "Achievements"));
    });
    EXPECT_FALSE(screen->loadingBackground()) << "the overlay goes when the list arrives";
    // Neither row is started, so the list reports only the weekly best after it.
    ASSERT_EQ(reports->entries().size(), 1u);
    EXPECT_EQ(reports->entries()[0].kind, "score");
    auto panel = screen->genreContainer();
    ASSERT_EQ(panel->numChildren(), 3); // the panel shape and two rows
    auto first = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(panel->getChildAt(1));
    auto last = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(panel->getChildAt(2));
    auto bare = SymbolLibrary::instance().createAs<rt::MovieClip>("AchievementsSlot");
    EXPECT_EQ(first->numChildren(), bare->numChildren() + 2);
    EXPECT_EQ(last->numChildren(), bare->numChildren());
    const auto filters = panel->filters();
    ASSERT_EQ(filters.size(), 1u);
    const auto* shadow = std::get_if<rt::DropShadowFilter>(&filters[0]);
    ASSERT_TRUE(shadow) << "the panel's drop shadow";
    EXPECT_EQ(shadow->distance, 2);
    EXPECT_EQ(shadow->angle, 90);
    EXPECT_EQ(shadow->color, 0x000000u);
    EXPECT_EQ(shadow->blurX, 5);
    EXPECT_EQ(shadow->blurY, 5);
    EXPECT_DOUBLE_EQ(shadow->strength, 0.2);

    screen->setAchievementsList({});
    EXPECT_DOUBLE_EQ(screen->genreContainer()->height(), 30 + 2) << "25 + 5 inside a 2-unit border";
}

TEST_F(AchievementsScreenTest, FriendsListShowsNoGameCenterButtonAndIsNotReported)
{
    GameCenterManager::instance()->activated = true;
    auto screen = AchievementsScreen::create(false);
    stage->addChild(screen);
    EXPECT_FALSE(screen->gameCenterButton());
    reportToGameCenter([&] { screen->setAchievementsList({}); });
    EXPECT_TRUE(reports->entries().empty());
}

} // namespace
} // namespace brimble
