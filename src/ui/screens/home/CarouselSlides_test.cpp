/*
 * Drives the carousel slides on a stage with a fake game and an offline platform library. The
 * fixture records opened addresses and log lines, so the tests can check what a tap opens and
 * which server data is refused with a warning. Slides do their set-up on arriving on the stage,
 * which is why most tests add the view first and read its parts afterwards.
 */
#include "ui/screens/home/FlickoryView.h"
#include "ui/screens/home/GenericCarouselView.h"
#include "ui/screens/home/HighScoreView.h"

#include "app/game/Game.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "core/log/Logger.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/CarouselController.h"
#include "logic/vo/CarouselViewInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/Navigation.h"
#include "testing/RecordingSocialControllers.h"
#include "testing/core/FakeGame.h"
#include "ui/UIUtils.h"
#include "ui/popups/header/BestWeeklyScoreUIManager.h"
#include "ui/screens/home/CarouselDefinitions.h"

#include "brimsdk/core/OfflineLibrary.h"
#include "runtime/testing/ResetList.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

// Holds the world a slide needs: reset global state, registered widget classes, a 640 by 960 stage
// at scale 1, translations and the offline library. The lists it records into are members, so they
// start empty in each test.
class SlidesTest : public ::testing::Test {
protected:
    SlidesTest()
    {
        // Comes before the set-up below, which would otherwise be wiped by it.
        rt::testing::resetAll();
        Logger::setConsole([this](const std::string& line) { logged.push_back(line); });
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
        UIUtils::stage = stage;
        TranslationManager::init();
        brim::testing::configureOffline(loop.loop());
        Game::setUrlOpener([this](const std::string& url) { opened.push_back(url); });
    }
    ~SlidesTest() override
    {
        // Slides leave the stage before the loop is drained, so work queued by their departure
        // still runs while the fixture's objects exist.
        stage->removeChildren();
        loop.runUntilIdle();
        brim::testing::settleAndReset(loop.loop());
        // The opener captures this fixture and must not stay plugged in after it.
        Game::setUrlOpener(nullptr);
        rt::testing::resetAll();
    }
    // Parses the given text as the slide's data, the way server data would reach it; "null" gives
    // a definition without data.
    static std::shared_ptr<CarouselViewInfo> generic(const char* json)
    {
        auto info = std::make_shared<CarouselViewInfo>();
        info->id = "GenericCarouselView";
        info->displayClass = "GenericCarouselView";
        info->data = rt::JSON::parse(json);
        return info;
    }
    // Adding the view to the stage starts its stay, so it is set up and listening for taps when
    // this returns.
    std::shared_ptr<GenericCarouselView> showGeneric(const char* json)
    {
        auto view = GenericCarouselView::create(generic(json));
        stage->addChild(view);
        return view;
    }
    // Looks for a fragment in any recorded line, so the tests do not depend on the full wording of
    // a warning.
    bool warned(std::string_view what) const
    {
        return std::any_of(
            logged.begin(), logged.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; });
    }

    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::shared_ptr<rt::Stage> stage;
    std::vector<std::string> opened;
    std::vector<std::string> logged;
};

TEST_F(SlidesTest, PreconditionsFollowTheStateTheyTest)
{
    EXPECT_FALSE(CarouselDefinitions::highscorePrecondition());
    BestWeeklyScoreUIManager::setBestWeeklyScore(12);
    EXPECT_TRUE(CarouselDefinitions::highscorePrecondition());
    EXPECT_TRUE(CarouselDefinitions::natterlyPrecondition());
    GameConstants::isNatterlyOut = false;
    EXPECT_FALSE(CarouselDefinitions::natterlyPrecondition());
    std::vector<std::string> ids;
    // The pool and the views ignore the preconditions: Natterly's has just turned false, yet its
    // kind is still listed and built.
    for (const auto& info : CarouselDefinitions::getPool()) {
        ids.push_back(info->id);
        EXPECT_EQ(info->priority, CarouselController::LOW);
        EXPECT_TRUE(CarouselDefinitions::createView(info)) << info->id;
    }
    // Pins the order of the kinds as well as their ids.
    EXPECT_EQ(ids,
        std::vector<std::string>({"HighScoreView", "NewPlaylistView", "FlickoryView", "TimeRemainingView",
            "NatterlyView", "GenericCarouselView"}));
}

TEST_F(SlidesTest, AServerTextTakesTheLocaleRectAndFont)
{
    // The locale is chosen before the slide is shown, because the text is picked during set-up:
    // "Bonjour" then wins over the plain "Hello".
    TranslationManager::importTextForLocale("fr");
    auto view = showGeneric(R"J({"title": {"text": "Hello", "translation": {"fr": "Bonjour"}, "rect": "10,20,300,40",
        "font": {"size": 18, "url": "javascript:steal()", "target": "_top", "bold": true}}, "ref": "hello"})J");
    auto title = Screen::requirePart<rt::TextField>(view->art(), "title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Bonjour");
    // The rect reads as x, y, width, height, so "10,20,300,40" puts the field at 10, 20 with a
    // size of 300 by 40.
    EXPECT_EQ(title->x(), 10);
    EXPECT_EQ(title->y(), 20);
    EXPECT_EQ(title->width(), 300);
    EXPECT_EQ(title->height(), 40);
    const rt::TextFormat format = title->getTextFormat();
    EXPECT_EQ(format.size, std::optional<double>(18));
    EXPECT_EQ(format.bold, std::optional<bool>(true));
    // A refused member may be left unset or empty; either passes, as long as the size and bold
    // given beside it still apply.
    EXPECT_FALSE(format.url && !format.url->empty());
    EXPECT_FALSE(format.target && !format.target->empty());
    EXPECT_TRUE(warned("\"url\" is refused"));
    EXPECT_TRUE(warned("\"target\" is refused"));
    // The data has no description, and its field is blank instead of keeping the text drawn in the
    // art.
    EXPECT_EQ(Screen::requirePart<rt::TextField>(view->art(), "description")->text(), "");
}

// Each case spoils one member. The slide must warn about that member and still show whatever else
// is usable.
TEST_F(SlidesTest, ServerDataOfTheWrongFormIsSkippedWithAWarning)
{
    struct Case {
        const char* name;
        const char* data;
        const char* warning;
    };
    const Case cases[] = {
        {"rect of three numbers", R"({"title": {"text": "T", "rect": "1,2,3"}})", "\"rect\""},
        {"rect with a non-finite number", R"({"title": {"text": "T", "rect": "1,2,Infinity,4"}})", "\"rect\""},
        {"font not an object", R"({"title": {"text": "T", "font": "big"}})", "\"font\" is not an object"},
        {"translation not an object", R"({"title": {"text": "T", "translation": "fr"}})", "\"translation\""},
        {"title not an object", R"({"title": "T"})", "\"title\""},
        {"click not an object", R"({"title": {"text": "T"}, "click": "https://x"})", "\"click\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so a warning from an earlier one cannot satisfy the check.
        logged.clear();
        auto view = showGeneric(c.data);
        EXPECT_TRUE(warned(c.warning));
        // A bad rect, font, translation or click leaves the title "T" standing; only a title that
        // is itself a string leaves nothing to show.
        EXPECT_EQ(Screen::requirePart<rt::TextField>(view->art(), "title")->text(),
            std::string(c.name) == "title not an object" ? "" : "T");
        stage->removeChild(view);
    }
}

// Only http and https addresses are opened, and "HTTPS" shows that the scheme's case does not
// matter. The click is tracked in every case, opened or not.
TEST_F(SlidesTest, OnlyWebAddressesReachTheBrowser)
{
    struct Case {
        const char* address;
        bool opens;
    };
    const Case cases[] = {{"http://example.org/a", true}, {"HTTPS://example.org/b", true},
        {"javascript:alert(1)", false}, {"file:///etc/passwd", false}, {"brimble://shop/coins", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        opened.clear();
        game.events.clear();
        auto view = showGeneric(
            (std::string(R"({"click": {"type": "url", "value": ")") + c.address + R"("}, "ref": "promo"})").c_str());
        view->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        ASSERT_EQ(game.events.size(), 1u);
        EXPECT_EQ(game.events[0], "Carousel generic banner click");
        // The tracked name comes from the data's ref.
        EXPECT_EQ(game.eventProperties[0].get("name").toString(), "promo");
        stage->removeChild(view);
    }
}

// A slide hears its tap while it stands on the stage: once a tap on each stay, none while away.
TEST_F(SlidesTest, ASlideHearsOneTapAPressOnEachStayAndNoneAway)
{
    // The count of opened pages goes 1, 1, 2: a listener kept while away would raise the second
    // figure, and a doubled one would raise the last.
    auto view = showGeneric(R"({"click": {"type": "url", "value": "https://example.org/"}, "ref": "promo"})");
    auto tap = [&] { view->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK)); };
    tap();
    EXPECT_EQ(opened.size(), 1u);
    stage->removeChild(view);
    tap();
    EXPECT_EQ(opened.size(), 1u) << "away from the stage";
    stage->addChild(view);
    tap();
    EXPECT_EQ(opened.size(), 2u) << "one listener on a later stay";
    stage->removeChild(view);
}

TEST_F(SlidesTest, WithoutAnOpenerOfItsOwnTheGameHandsTheAddressToTheProgram)
{
    // The program opens pages through its navigation handler and plugs no opener of the game's.
    Game::setUrlOpener(nullptr);
    // With the game's own opener unplugged, the address has to arrive at the runtime's navigation
    // handler instead.
    std::vector<std::string> navigated;
    rt::setNavigationHandler(
        [&](const rt::URLRequest& request, const std::string&) { navigated.push_back(request.url()); });
    auto view = showGeneric(R"({"click": {"type": "url", "value": "https://www.brimble.example/"}})");
    view->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    // The handler refers to the local list by reference, so it is replaced before that list goes
    // out of scope.
    rt::setNavigationHandler(rt::NavigationHandler());
    EXPECT_EQ(navigated, std::vector<std::string> {"https://www.brimble.example/"});
    stage->removeChild(view);
}

TEST_F(SlidesTest, ASlideWithoutDataIsEmptyAndInert)
{
    auto info = generic("null");
    auto view = GenericCarouselView::create(info);
    stage->addChild(view);
    EXPECT_FALSE(view->isLoading()) << "no picture: the loading layer goes at once";
    EXPECT_EQ(Screen::requirePart<rt::TextField>(view->art(), "title")->text(), "");
    view->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    // With no click data a tap is not even tracked.
    EXPECT_TRUE(game.events.empty());
}

TEST_F(SlidesTest, TheMovieQuizSlideTellsThePendingGames)
{
    GameConstants::isFlickoryOut = true;
    // Must exist before the tap below: the slide reports the click through the controller's
    // current instance.
    CarouselController carousels;
    auto view = FlickoryView::create();
    struct Case {
        int count;
        const char* key;
        const char* suffix;
        bool badge;
    };
    // No platform user with the app is set up, so both cases give "not_installed"; the count alone
    // decides the phrase and whether the badge shows.
    const Case cases[] = {
        {3, "FLICKORY_CROSS_PROMO_CHALLENGES", "not_installed", true},
        {0, "FLICKORY_CROSS_PROMO_NO_APP_NO_CHALLENGE", "not_installed", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        view->setupFlickory(c.count);
        // Built from the same translation table the slide uses, so a change of wording does not
        // break the test. For a count of 3 the "{n}" becomes "3".
        std::string expected = TranslationManager::getText(c.key);
        if (auto at = expected.find("{n}"); at != std::string::npos)
            expected.replace(at, 3, std::to_string(c.count));
        EXPECT_EQ(Screen::requirePart<rt::TextField>(view->art(), "pendingRequests")->text(), expected);
        EXPECT_EQ(Screen::requirePart(view->art(), "pendingRequestsCount")->visible(), c.badge);
        EXPECT_EQ(view->trackingSuffix(), c.suffix);
    }
    game.events.clear();
    stage->addChild(view);
    view->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    ASSERT_FALSE(game.eventProperties.empty());
    // The tracked type ends in the slide's current suffix.
    EXPECT_EQ(game.eventProperties.back().get("type").toString(), "default-not_installed");
}

TEST_F(SlidesTest, TheHighScoreSlideOpensTheOwnProfileAwayFromTheAchievementsButton)
{
    testing::RecordingProfileController profiles;
    auto view = HighScoreView::create();
    stage->addChild(view);
    // The tap is sent to the picture, a part of the art away from the achievements button, and
    // must show the user's profile exactly once.
    Screen::requirePart(view->art(), "picture")->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    EXPECT_EQ(profiles.userProfileShows, 1);
}

} // namespace
} // namespace brimble
