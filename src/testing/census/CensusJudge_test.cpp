#include "testing/census/CensusJudge.h"

#include "render/Renderer.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace brimble::testing;

// A showing as the census meets it: a page, a button on it and what the screen does by itself.
struct Showing {
    std::shared_ptr<rt::Stage> stage;
    std::string top {"PlantedScreen"};
    std::vector<CensusRequest> sent; // what reached the servers, by the game's clock or the tap
};

std::shared_ptr<rt::Sprite> box(std::uint32_t colour, double x, double y, double w, double h)
{
    auto s = rt::Sprite::create();
    s->graphics().beginFill(colour);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

// The button every planted showing has at (100, 400), 200 x 80, doing what `onTap` does.
void plantButton(Showing& s, const std::function<void(Showing&)>& onTap)
{
    auto button = box(0x00A1D6, 100, 400, 200, 80);
    button->addEventListener(rt::MouseEvent::CLICK, [&s, onTap] { onTap(s); });
    s.stage->addChild(button);
}

// A spinner turning every frame and a countdown's digit changing every half second: the screen
// moves all the time, whether anyone taps or not.
void animate(Showing& s)
{
    auto spinner = box(0xFDC83D, 400, 100, 80, 80);
    auto digit = box(0x4C626D, 80, 700, 40, 60);
    s.stage->addChild(spinner);
    s.stage->addChild(digit);
    auto frames = std::make_shared<int>(0);
    spinner->addEventListener(rt::Event::ENTER_FRAME, [spinner = spinner.get(), digit = digit.get(), frames] {
        ++*frames;
        spinner->setRotation(*frames * 12.0);
        digit->setScaleY(*frames / 12 % 2 ? 0.5 : 1.0);
    });
}

// The game's tracking batch, which leaves every so often whatever the player does, and a picture.
void sendTimedTraffic(Showing& s)
{
    s.sent.push_back({"platform", "POST", "/api/tracking/event/batch"});
    s.sent.push_back({"storage", "GET", "/images/facebook/cover3.png"});
}

// One stretch of a fresh showing, looked at as the census looks: the frame at its start, and
// frames through it (a tap's once the finger has lifted).
CensusWindow watch(rt::testing::ManualLoop& loop, Showing& s, bool tap)
{
    brimble::Renderer renderer;
    CensusWindow w;
    w.topBefore = s.top;
    w.first = renderer.renderStage(*s.stage);
    if (tap) {
        s.stage->touchBegin(200, 440);
        loop.stepFrames(2);
        s.stage->touchEnd(200, 440);
    }
    for (int look = 1; look <= 5; ++look) {
        loop.advance(320);
        if (!tap || look >= 3)
            w.later.push_back(renderer.renderStage(*s.stage));
    }
    w.topAfter = s.top;
    w.requests = s.sent;
    return w;
}

TEST(CensusJudge, ATapCountsOnlyForWhatItShowsBeyondTheShowingLeftAlone)
{
    struct Case {
        const char* name;
        std::function<void(Showing&)> screen; // what the screen does by itself, before any tap
        std::function<void(Showing&)> onTap;
        bool shows;
    } cases[] = {
        {"a dead button", [](Showing&) {}, [](Showing&) {}, false},
        {"a button whose only effect is a background request", [](Showing&) {}, [](Showing& s) { sendTimedTraffic(s); },
            false},
        {"a dead button on an animated screen", animate, [](Showing&) {}, false},
        {"a dead button while the tracking batch leaves on its own", [](Showing& s) { sendTimedTraffic(s); },
            [](Showing&) {}, false},
        {"a button that marks itself chosen", [](Showing&) {},
            [](Showing& s) { s.stage->addChild(box(0xFFFFFF, 110, 410, 40, 40)); }, true},
        {"a button that marks itself chosen on an animated screen", animate,
            [](Showing& s) { s.stage->addChild(box(0xFFFFFF, 110, 410, 40, 40)); }, true},
        {"a button that opens a popup", animate, [](Showing& s) { s.top = "PlantedPopUp"; }, true},
        {"a button that asks the game server", [](Showing& s) { sendTimedTraffic(s); },
            [](Showing& s) {
                s.sent.push_back({"game", "POST", "/game/challenge/"});
            },
            true},
    };
    for (const auto& c : cases) {
        CensusWindow windows[2];
        for (bool tap : {false, true}) {
            rt::testing::ManualLoop loop;
            Showing s {rt::Stage::create(640, 960), "PlantedScreen", {}};
            s.stage->setColor(0xE8F0F4);
            s.stage->addChild(box(0xFFFFFF, 0, 0, 640, 960));
            c.screen(s);
            plantButton(s, c.onTap);
            loop.stepFrames(5);
            windows[tap] = watch(loop, s, tap);
        }
        const std::string outcome = tapOutcome(windows[0], windows[1], rt::Rectangle(0, 0, 640, 960), 640);
        EXPECT_EQ(!outcome.empty(), c.shows) << c.name << ": " << (outcome.empty() ? "nothing" : outcome);
    }
}

TEST(CensusJudge, TheGamesTimedTrafficIsNoTapsRequest)
{
    EXPECT_TRUE(timedTraffic({"platform", "POST", "/api/tracking/event/batch"}));
    EXPECT_TRUE(timedTraffic({"platform", "POST", "/api/client/refresh"}));
    EXPECT_TRUE(timedTraffic({"storage", "GET", "/albums/Cover12.JPG"}));
    EXPECT_TRUE(timedTraffic({"social", "GET", "/1234/picture"}));
    EXPECT_TRUE(timedTraffic({"sdk", "POST", "/analytics/events"}));
    EXPECT_FALSE(timedTraffic({"game", "POST", "/game/challenge/"}));
    EXPECT_FALSE(timedTraffic({"platform", "POST", "/api/user/report"}));
}

} // namespace
