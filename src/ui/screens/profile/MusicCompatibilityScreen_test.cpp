#include "ui/screens/profile/MusicCompatibilityScreen.h"

#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Text.h"
#include "testing/ui/ProfilePageTest.h"
#include "ui/MusicCompatibilityDetailList.h"
#include "ui/scroll/ScrollController.h"

namespace brimble {
namespace {

class MusicCompatibilityScreenTest : public testing::LikedSongsPageTest {
protected:
    std::shared_ptr<MusicCompatibilityScreen> open(int compatibility, const std::string& name = "Pat")
    {
        auto details = std::make_shared<ProfileDetails>(
            rt::Value::object({{"id", "p1"}, {"name", name}, {"musicCompatibility", compatibility}}));
        auto screen = MusicCompatibilityScreen::create(details);
        stage->addChild(screen);
        return screen;
    }
};

TEST_F(MusicCompatibilityScreenTest, TheRangeColoursTheTopFadeAndTheSentenceNamesTheOtherPlayer)
{
    struct Case {
        int compatibility;
        double fade;
    } cases[] {{70, 450}, {69, 290}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compatibility);
        auto screen = open(c.compatibility);
        // The page background, then the top fade, the bottom one and the rays.
        ASSERT_EQ(screen->backgroundLayer()->numChildren(), 4);
        EXPECT_DOUBLE_EQ(screen->backgroundLayer()->getChildAt(1)->height(), c.fade);
        EXPECT_DOUBLE_EQ(screen->backgroundLayer()->getChildAt(2)->y(), 960 - 290);
        auto meter = child(screen->compatibilityView(), "musicCompatibility");
        EXPECT_EQ(text(meter, "amount"), std::to_string(c.compatibility));
        EXPECT_EQ(text(screen->compatibilityView(), "description"),
            rt::replaceFirst(TranslationManager::getText("MUSIC_COMP_DESCRIPTION"), "{opponentName}", "Pat"));
        stage->removeChildren();
    }
}

// The server's figure may be fractional or past 100: the gauge shows it rounded and capped, lit up to
// it, and reads as one "NN%" set about the middle of the gauge, whatever its number of digits.
TEST_F(MusicCompatibilityScreenTest, TheGaugeShowsTheFigureRoundedAndCappedAsAPercentInItsMiddle)
{
    struct Case {
        double sent;
        const char* shown;
        int frame;
    } cases[] {{49.6, "50", 50}, {7, "7", 7}, {0, "0", 1}, {130, "100", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        auto details = std::make_shared<ProfileDetails>(
            rt::Value::object({{"id", "p1"}, {"name", "Pat"}, {"musicCompatibility", c.sent}}));
        auto screen = MusicCompatibilityScreen::create(details);
        stage->addChild(screen);
        auto meter = child<rt::MovieClip>(screen->compatibilityView(), "musicCompatibility");
        ASSERT_TRUE(meter);
        EXPECT_EQ(meter->currentFrame(), c.frame);
        auto amount = child<rt::TextField>(meter, "amount");
        auto percent = child<rt::TextField>(meter, "percent");
        ASSERT_TRUE(amount && percent);
        EXPECT_EQ(amount->text(), c.shown);
        EXPECT_EQ(percent->text(), "%");
        const rt::Rectangle gauge = meter->getBounds(meter.get());
        const double left = amount->x();
        const double right = percent->x() + percent->textWidth() + 4;
        EXPECT_GE(left, gauge.x);
        EXPECT_LE(right, gauge.x + gauge.width);
        EXPECT_NEAR((left + right) / 2, gauge.x + gauge.width / 2, gauge.width * 0.15);
        stage->removeChildren();
    }
}

// The header with its back button is the page's only way out: nothing of the page is drawn over
// it, and a player's tap on the back button, through the stage, leads back.
TEST_F(MusicCompatibilityScreenTest, TheHeaderStandsOnTopAndItsBackButtonTakesTheTap)
{
    auto screen = open(80);
    const rt::Rectangle header = screen->header()->getBounds(stage.get());
    for (int i = screen->getChildIndex(screen->header()) + 1; i < screen->numChildren(); ++i)
        EXPECT_FALSE(screen->getChildAt(i)->getBounds(stage.get()).intersects(header))
            << "child " << i << " over the header";
    auto back = child(screen->header(), "backButton");
    ASSERT_TRUE(back);
    const rt::Rectangle bounds = back->getBounds(stage.get());
    stage->touchBegin(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    stage->touchEnd(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    EXPECT_EQ(screens->calls, std::vector<std::string>({"showPreviousScreen"}));
}

TEST_F(MusicCompatibilityScreenTest, EveryTabRenderPlacesTheTipAndLaterOnesLengthenTheScroll)
{
    auto screen = open(40);
    auto list = screen->detailList();
    ASSERT_TRUE(list);
    EXPECT_DOUBLE_EQ(list->x(), -303);
    EXPECT_DOUBLE_EQ(list->y(), 624);
    auto tip = child(screen->compatibilityView(), "musicCompatibilityTip");
    EXPECT_DOUBLE_EQ(tip->y(), list->y() + list->height() + 10);
    ASSERT_TRUE(screen->scrollController());
    click(child(list->view(), "sentTab"));
    EXPECT_DOUBLE_EQ(
        screen->scrollController()->contentRect()->height, screen->scrollController()->contentBounds()->height + 20);
    EXPECT_DOUBLE_EQ(tip->y(), list->y() + list->height() + 10);

    // Back from the history: the same page, its list on the tab it had.
    stage->removeChildren();
    EXPECT_FALSE(screen->scrollController());
    EXPECT_EQ(game.timedEvents.back(), "stop:Show Profile Music Compatibility");
    stage->addChild(screen);
    EXPECT_EQ(screen->detailList(), list);
    EXPECT_EQ(list->currentState(), "SentTab");
    screen->onLikedSongsUpdated();
    EXPECT_EQ(list->currentState(), "SentTab");
}

} // namespace
} // namespace brimble
