/*
 * Runs one controller through three server answers in a row and reads the display list after each,
 * so later checks depend on the priorities that earlier answers left in the pool. It covers
 * merging, filtering, ordering and the click event, whose names the fake game records.
 */
#include "logic/controller/CarouselController.h"

#include "core/settings/GameConstants.h"
#include "runtime/json/JSON.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

// The precondition reads the flag through the pointer at each call, so a test can hide the panel
// later. A null pointer means shown, and the flag must outlive the panel.
std::shared_ptr<CarouselViewInfo> panel(const char* id, std::int32_t priority, bool* shown = nullptr)
{
    auto info = std::make_shared<CarouselViewInfo>();
    info->id = id;
    info->priority = priority;
    info->displayClass = std::string("home::") + id;
    info->precondition = [shown] { return !shown || *shown; };
    return info;
}

// Gives "id:priority", plus the JSON text when data is set, so one comparison checks order,
// priority and data.
std::vector<std::string> ids(const CarouselController::ViewList& views)
{
    std::vector<std::string> out;
    for (const auto& v : views)
        out.push_back(v->id + ":" + std::to_string(v->priority)
            + (v->data.isNullish() ? "" : ":" + rt::JSON::stringify(v->data)));
    return out;
}

TEST(CarouselController, ServerChoiceMergedWithThePool)
{
    testing::FakeGame game;
    bool natterlyShown = true;
    CarouselController carousel({panel("HighScoreView", 1), panel("NatterlyView", 2, &natterlyShown),
        panel("GenericCarouselView", 0), panel("TimeRemainingView", 1)});
    EXPECT_EQ(CarouselController::instance(), &carousel);
    // The pool alone shows nothing until an answer comes.
    EXPECT_TRUE(carousel.getDisplayViews().empty());

    carousel.updateCarouselFromBackend(rt::JSON::parse(R"({"duration":12,"views":[{"id":"HighScoreView"},
        {"id":"GenericCarouselView","priority":1,"data":{"t":"a"}},{"id":"Unknown","priority":9},7,
        {"id":"NatterlyView","priority":1},{"id":"GenericCarouselView","priority":5,"data":{"t":"b"}}]})"));
    EXPECT_EQ(GameConstants::carouselAutoScrollInterval, 12);
    // NatterlyView keeps 2 against the server's 1. HighScoreView and the first generic panel tie
    // at 1 and stay in the server's order.
    EXPECT_EQ(ids(carousel.getDisplayViews()),
        (std::vector<std::string> {"GenericCarouselView:5:{\"t\":\"b\"}", "NatterlyView:2", "HighScoreView:1",
            "GenericCarouselView:1:{\"t\":\"a\"}"}));
    natterlyShown = false;
    EXPECT_EQ(carousel.getDisplayViews().size(), 3u);

    // A raised priority stays on the pool entry; a forced high score comes first next time.
    carousel.forceHighScorePanel();
    carousel.updateCarouselFromBackend(rt::JSON::parse(
        R"({"duration":0,"views":{"a":{"id":"HighScoreView","priority":1},"b":{"id":"TimeRemainingView","priority":2}}})"));
    EXPECT_EQ(GameConstants::carouselAutoScrollInterval, 12);
    // The forced 3 stands against the server's 1.
    EXPECT_EQ(ids(carousel.getDisplayViews()), (std::vector<std::string> {"HighScoreView:3", "TimeRemainingView:2"}));
    // Views of the wrong kind give no panels.
    carousel.updateCarouselFromBackend(rt::JSON::parse(R"({"views":"all","duration":-3})"));
    EXPECT_TRUE(carousel.getDisplayViews().empty());
    EXPECT_EQ(GameConstants::carouselAutoScrollInterval, 12);
    // The interval is global, so the 12 must not stay behind for other tests.
    GameConstants::carouselAutoScrollInterval = 7;

    carousel.trackClickOnCrossPromo("CrossPromoPanel", std::nullopt);
    carousel.trackClickOnCrossPromo("Other", std::string("x"));
    EXPECT_EQ(game.events, (std::vector<std::string> {"Brimble CrossPromo Clicked", "Brimble CrossPromo Clicked"}));
}

} // namespace
} // namespace brimble
