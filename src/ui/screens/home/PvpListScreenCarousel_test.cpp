/*
 * Drives a real carousel on a stage with a manual clock, an in-memory storage and a fake game that
 * records events. Each test serves slide ids, loads the strip, then swipes or advances the clock,
 * and reads back which slide stands at which x. Position 585 is the slide on view, 0 its left
 * neighbour and 1170 its right one.
 */
#include "ui/screens/home/PvpListScreenCarousel.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "core/log/Logger.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/CarouselController.h"
#include "logic/vo/CarouselViewInfo.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TransformGestureEvent.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/Timer.h"
#include "runtime/testing/ResetList.h"
#include "testing/MemoryStorage.h"
#include "testing/core/FakeGame.h"
#include "ui/UIUtils.h"
#include "ui/screens/home/CarouselDefinitions.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

// Three kinds that always show, by their ids; a server slide by its "ref".
constexpr const char* A = "NatterlyView";
constexpr const char* B = "NewPlaylistView";
constexpr const char* C = "TimeRemainingView";

// Sets up the global state the carousel reads (stage, symbols, translations, game) before creating
// it, and clears that state before and after each test. The strip joins the stage empty; a test
// calls serve() and then loadCarousel().
class CarouselTest : public ::testing::Test {
protected:
    CarouselTest()
    {
        rt::testing::resetAll();
        Logger::setConsole([this](const std::string& line) { logged.push_back(line); });
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
        UIUtils::stage = stage;
        TranslationManager::init();
        game.storage = storage;
        game.carousel = std::make_shared<CarouselController>(CarouselDefinitions::getPool());
        carousel = PvpListScreenCarousel::create();
        stage->addChild(carousel);
    }
    ~CarouselTest() override
    {
        // Disposing first stops the repeating timer; the loop then runs out what is still pending,
        // such as an unfinished tween, before the globals are reset.
        carousel->dispose();
        stage->removeChild(carousel);
        carousel.reset();
        loop.runUntilIdle();
        rt::testing::resetAll();
    }

    // The server's choice: the ids in display order (a "ref:NAME" entry is a server slide).
    void serve(std::vector<std::string> ids)
    {
        rt::Value views = rt::Value::newArray();
        int priority = 100;
        for (const std::string& id : ids) {
            // Priorities fall from 100 by one per slide, so the controller's order by priority
            // matches the order of the ids given.
            rt::Value view = rt::Value::object({{"priority", priority--}});
            if (id.rfind("ref:", 0) == 0) {
                view.set("id", "GenericCarouselView");
                // An entry "ref:D" becomes a generic slide whose data holds "D", which is also the
                // key that keyAt() returns for it.
                view.set("data", rt::Value::object({{"ref", id.substr(4)}}));
            } else {
                view.set("id", id);
            }
            views.asArray()->push(view);
        }
        game.carousel->updateCarouselFromBackend(rt::Value::object({{"views", views}}));
    }
    // Gives "-" when no slot stands at x, so a missing slot fails a comparison instead of crashing
    // the test.
    std::string keyAt(double x) const
    {
        auto info = carousel->infoAt(x);
        return info ? PvpListScreenCarousel::slideKey(*info) : "-";
    }
    std::string stored() const
    {
        auto found = storage->objects.find(PvpListScreenCarousel::CURRENT_SLIDE);
        return found == storage->objects.end() ? "-" : found->second.toString();
    }
    std::vector<std::string> reported() const
    {
        std::vector<std::string> names;
        // Events and their properties are parallel lists, so the same index gives the name
        // reported with an event.
        for (std::size_t i = 0; i < game.events.size(); ++i)
            if (game.events[i] == "Carousel Banner display")
                names.push_back(game.eventProperties[i].get("name").toString());
        return names;
    }
    // Sends the event straight to the container. An offsetX of -1 asks for the right neighbour, 1
    // for the left one.
    void swipe(double offsetX, double offsetY = 0)
    {
        carousel->container()->dispatchEvent(std::make_shared<rt::TransformGestureEvent>(
            rt::TransformGestureEvent::GESTURE_SWIPE, true, false, "all", 0, 0, 1, 1, 0, offsetX, offsetY));
    }

    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::shared_ptr<testing::MemoryStorage> storage {std::make_shared<testing::MemoryStorage>()};
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<PvpListScreenCarousel> carousel;
    std::vector<std::string> logged;
};

// Nothing is stored, so C moves to the front and the slots read C, A, B.
TEST_F(CarouselTest, TheFirstBuildShowsTheFirstSlideAndStoresTheNext)
{
    serve({A, B, C});
    carousel->loadCarousel();
    EXPECT_EQ(keyAt(0), C);
    EXPECT_EQ(keyAt(585), A);
    EXPECT_EQ(keyAt(1170), B);
    EXPECT_EQ(reported(), std::vector<std::string>({A}));
    EXPECT_EQ(stored(), B);
    EXPECT_EQ(carousel->container()->x(), -575);
}

// C has index 2 among the four slides, so one turn gives B, C, D, A and puts C on view.
TEST_F(CarouselTest, TheStoredSlideComesFirst)
{
    storage->objects[std::string(PvpListScreenCarousel::CURRENT_SLIDE)] = rt::Value(C);
    serve({A, B, C, "ref:D"});
    carousel->loadCarousel();
    EXPECT_EQ(keyAt(0), B);
    EXPECT_EQ(keyAt(585), C);
    EXPECT_EQ(keyAt(1170), "D");
    EXPECT_EQ(keyAt(1755), A);
}

// The object is read without error but is not a text, so it selects no slide and A, the first
// served, is shown.
TEST_F(CarouselTest, AnUnreadableStoredSlideIsIgnoredWithAWarning)
{
    storage->objects[std::string(PvpListScreenCarousel::CURRENT_SLIDE)] = rt::Value::object({{"x", 1}});
    serve({A, B, C});
    carousel->loadCarousel();
    EXPECT_EQ(keyAt(585), A);
    EXPECT_TRUE(std::any_of(
        logged.begin(), logged.end(), [](const std::string& l) { return l.find("not a text") != std::string::npos; }));
}

TEST_F(CarouselTest, ThreeAdvancesComeBackToTheFirstSlide)
{
    serve({A, B, C});
    carousel->loadCarousel();
    const std::vector<std::string> onView = {B, C, A};
    double wait = 7000;
    for (const std::string& expected : onView) {
        loop.advance(wait);
        // The timer keeps running while the strip scrolls. The 350 ms spent below already count
        // towards the next tick, which is therefore 6650 ms away.
        wait = 7000 - 350;
        EXPECT_TRUE(carousel->isScrolling());
        // A little more than the 300 ms of the tween, so the scroll has ended and the slots have
        // been rearranged.
        loop.advance(350);
        EXPECT_FALSE(carousel->isScrolling());
        EXPECT_EQ(keyAt(585), expected);
        EXPECT_EQ(carousel->container()->x(), -575);
    }
    // The first A comes from the build, the other three from the advances.
    EXPECT_EQ(reported(), std::vector<std::string>({A, B, C, A}));
}

// The lone slide is both the current and the next one, so it is reported once and stored as well.
// Neither the tick at 7000 ms nor the swipe starts a scroll.
TEST_F(CarouselTest, OneSlideStandsOnViewAndNeverMoves)
{
    serve({A});
    carousel->loadCarousel();
    EXPECT_EQ(keyAt(585), A);
    EXPECT_EQ(reported(), std::vector<std::string>({A}));
    EXPECT_EQ(stored(), A);
    loop.advance(7300);
    swipe(-1);
    loop.advance(350);
    EXPECT_EQ(keyAt(585), A);
    EXPECT_EQ(carousel->container()->x(), -575);
}

// The list is turned to B, A and then doubled, so the slots read B, A, B, A. One step to the right
// makes them A, B, A, B, and a step to the left has the same effect.
TEST_F(CarouselTest, TwoSlidesBringTheOtherInFromEitherSide)
{
    serve({A, B});
    carousel->loadCarousel();
    EXPECT_EQ(keyAt(585), A);
    EXPECT_EQ(keyAt(0), B);
    EXPECT_EQ(keyAt(1170), B);
    EXPECT_EQ(stored(), B);
    swipe(-1);
    loop.advance(350);
    EXPECT_EQ(keyAt(585), B);
    EXPECT_EQ(stored(), A);
    swipe(1);
    loop.advance(350);
    EXPECT_EQ(keyAt(585), A);
    swipe(1);
    loop.advance(350);
    EXPECT_EQ(keyAt(585), B);
}

TEST_F(CarouselTest, RebuildsWhenTheSlidesChangeNotOnlyTheirCount)
{
    serve({A, B, C});
    carousel->loadCarousel();
    const auto before = game.events.size();
    // The first build stored B, yet the signature follows the served order and not the turned one,
    // so this load finds nothing new.
    carousel->loadCarousel();
    EXPECT_EQ(game.events.size(), before) << "the same slides: no rebuild, nothing reported";
    serve({A, B, "ref:D"});
    carousel->loadCarousel();
    // The stored slide (B, the next of the first build) comes first.
    EXPECT_EQ(keyAt(0), A);
    // B has index 1 in the new list, which is already the slot on view, so the list is not turned.
    EXPECT_EQ(keyAt(585), B);
    EXPECT_EQ(keyAt(1170), "D");
}

// The swipe comes 100 ms into the advance that began at 7000 ms. It starts no step of its own and
// gives input back at once; had it rearranged the slots too, C would be on view instead of B.
TEST_F(CarouselTest, ASwipeDuringAnAdvanceSkipsNoSlide)
{
    serve({A, B, C});
    carousel->loadCarousel();
    loop.advance(7000);
    loop.advance(100);
    ASSERT_TRUE(carousel->isScrolling());
    swipe(-1);
    EXPECT_TRUE(carousel->container()->mouseEnabled()) << "input comes back as after any swipe";
    EXPECT_TRUE(carousel->container()->hasEventListener(rt::TransformGestureEvent::GESTURE_SWIPE));
    ASSERT_TRUE(carousel->autoScrollTimer());
    EXPECT_TRUE(carousel->autoScrollTimer()->running());
    // The advance ends at 7300 ms, and its own handler rearranges the slots once.
    loop.advance(250);
    EXPECT_EQ(keyAt(585), B);
    EXPECT_EQ(keyAt(1170), C);
    EXPECT_EQ(carousel->container()->x(), -575);
}

// The swipe at 5000 ms resets the timer, so the next tick is due at 12000 ms: nothing moves at
// 10000 ms, and the scroll starts 2000 ms later.
TEST_F(CarouselTest, AVerticalSwipeMovesNothingButRestartsTheTimer)
{
    serve({A, B, C});
    carousel->loadCarousel();
    loop.advance(5000);
    swipe(0, -1);
    EXPECT_EQ(keyAt(585), A);
    EXPECT_TRUE(carousel->container()->mouseChildren());
    loop.advance(5000);
    EXPECT_FALSE(carousel->isScrolling()) << "the period starts again at the swipe";
    loop.advance(2000);
    EXPECT_TRUE(carousel->isScrolling());
}

// Zero and -3 fail the test for a positive number, NaN the test for a finite one. Each falls back
// to 7 seconds, a delay of 7000 ms.
TEST_F(CarouselTest, AnIntervalThatIsNoPositiveNumberUsesSevenSeconds)
{
    for (double interval : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(interval);
        GameConstants::carouselAutoScrollInterval = interval;
        // Needed before the start, because startAutoscroll() does nothing while a timer exists and
        // would keep the old interval.
        carousel->stopAutoscroll();
        carousel->startAutoscroll();
        ASSERT_TRUE(carousel->autoScrollTimer());
        EXPECT_EQ(carousel->autoScrollTimer()->delay(), 7000);
    }
}

} // namespace
} // namespace brimble
