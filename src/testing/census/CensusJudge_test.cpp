#include "testing/census/CensusJudge.h"

#include "render/Renderer.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/Timer.h"
#include "tween/FrameTween.h"
#include "ui/LayoutChecks.h"
#include "ui/tween/Tween.h"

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
        bool opens {false}; // judged as a row of its own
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
        {"a button that opens a popup", animate, [](Showing& s) { s.top = "PlantedPopUp"; }, true, true},
        {"a button that opens a panel on an animated screen", animate,
            [](Showing& s) { s.stage->addChild(box(0x4C626D, 20, 500, 600, 400)); }, true, true},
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
        const std::string opened = tapOpens(windows[0], windows[1], rt::Rectangle(0, 0, 640, 960), 640);
        EXPECT_EQ(!opened.empty(), c.opens) << c.name << ": " << (opened.empty() ? "opens nothing" : opened);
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

// A showing whose panel slides in for 1.5 s (longer than a fixed wait of the past), whose outro clip
// plays to its stop, whose button comes with a timeout of 3 s, and which turns a spinner, ticks a
// countdown and arms the tracking batch for good all along.
struct Entrance {
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage {rt::Stage::create(640, 960)};
    std::shared_ptr<rt::Sprite> panel {box(0x00A1D6, 640, 200, 640, 300)};
    std::shared_ptr<rt::MovieClip> outro;
    std::shared_ptr<rt::Timer> countdown {rt::Timer::create(1000, 0)};
    bool buttonShown {false};

    static std::shared_ptr<rt::MovieClip> clip(int frames)
    {
        auto timeline = std::make_shared<rt::Timeline>();
        timeline->totalFrames = frames;
        return rt::MovieClip::create(timeline);
    }

    Entrance()
    {
        brimble::FrameTween::resetForTesting();
        stage->addChild(panel);
        brimble::FrameTween::to(
            rt::Value(std::static_pointer_cast<rt::DisplayObject>(panel)), 1.5, rt::Value::object({{"x", 0}}));
        outro = clip(30);
        outro->setName("outro");
        outro->addFrameScript(29, [o = outro.get()] { o->stop(); });
        stage->addChild(outro);
        auto spinner = clip(8);
        spinner->setName("spinner");
        stage->addChild(spinner);
        countdown->start();
        loop->setTimeout([this] { buttonShown = true; }, 3000);
        // A score counted up by the screen's own frame handler, which then lets go.
        auto score = box(0x4C626D, 20, 600, 10, 40);
        stage->addChild(score);
        auto counted = std::make_shared<rt::ListenerId>();
        *counted = score->addEventListener(rt::Event::ENTER_FRAME, [score = score.get(), counted] {
            score->setWidth(score->width() + 5);
            if (score->width() >= 500)
                score->removeEventListener(rt::Event::ENTER_FRAME, *counted);
        });
        loop->setInterval([] {}, 10000);
    }
    ~Entrance()
    {
        countdown->stop();
        brimble::FrameTween::resetForTesting();
    }
    std::vector<std::string> await(double limitMs)
    {
        return awaitEntrance(
            *stage, loop.loop(), [this] { loop.stepFrames(1); }, [this] { return renderer.renderStage(*stage); },
            limitMs);
    }
    brimble::Renderer renderer;
};

TEST(CensusJudge, AShowingIsJudgedOnceItsEntranceEndsWhatRunsForGoodLeftRunning)
{
    Entrance s;
    EXPECT_EQ(s.await(8000), std::vector<std::string> {});
    // Pictured after the last of it: the score counted up by 3.9 s (98 frames at 24 a second);
    // the button's timeout at 3 s, the slide and the outro are over before.
    EXPECT_GE(s.loop->elapsed(), 4000);
    EXPECT_LT(s.loop->elapsed(), 4100 + CensusEntrance::STILL_MS + CensusEntrance::LOOK_EVERY_MS);
    EXPECT_TRUE(s.buttonShown);
    EXPECT_EQ(s.panel->x(), 0);
    EXPECT_EQ(s.outro->currentFrame(), 30);
    brimble::Renderer renderer;
    auto frame = renderer.renderStage(*s.stage);
    EXPECT_EQ(frame->getPixel(20, 300) & 0xFFFFFF, 0x00A1D6u);
}

TEST(CensusJudge, AShowingWhoseEntranceRunsPastTheLimitIsToldWithWhatRuns)
{
    Entrance s;
    brimble::Tween::tweenProperty(s.panel, "alpha", 1, 0, 20000)->start();
    auto late = s.await(5000);
    EXPECT_GE(s.loop->elapsed(), 5000);
    ASSERT_EQ(late.size(), 1u) << (late.empty() ? "" : late[0]);
    EXPECT_EQ(late[0], "1 tween of the screens' own");
}

TEST(CensusJudge, WhatATapOpensIsJudgedOnItsOwnFrameAndAnUnfilledTextFailsIt)
{
    // A panel with its count left out of its sentence, which only the tap shows.
    auto panel = [](Showing& s) {
        auto sheet = box(0xFFFFFF, 20, 500, 600, 400);
        sheet->setName("sheet");
        auto caption = rt::TextField::create();
        caption->setName("caption");
        rt::TextFormat format;
        format.size = 26;
        format.color = 0x4C626D;
        caption->setDefaultTextFormat(format);
        caption->setX(20);
        caption->setY(40);
        caption->setWidth(500);
        caption->setHeight(40);
        caption->setText("{count} songs to play");
        sheet->addChild(caption);
        s.stage->addChild(sheet);
    };
    // The planted button has no caption of its own: the rule planted here is the one looked at.
    brimble::LayoutCheckOptions unfilled;
    unfilled.rules = {std::string(brimble::LayoutRule::UnfilledText)};
    CensusWindow windows[2];
    std::shared_ptr<rt::Stage> tappedStage;
    for (bool tap : {false, true}) {
        rt::testing::ManualLoop loop;
        Showing s {rt::Stage::create(640, 960), "PlantedScreen", {}};
        s.stage->addChild(box(0x8A9BA4, 0, 0, 640, 960));
        plantButton(s, panel);
        loop.stepFrames(5);
        // Before the tap, the page has no finding.
        brimble::Renderer renderer;
        EXPECT_EQ(brimble::checkLayout(*s.stage, *renderer.renderStage(*s.stage), s.top, unfilled).size(), 0u);
        windows[tap] = watch(loop, s, tap);
        tappedStage = s.stage;
    }
    ASSERT_NE(tapOpens(windows[0], windows[1], rt::Rectangle(0, 0, 640, 960), 640), "");
    auto found = brimble::checkLayout(*tappedStage, *windows[1].later.back(), "PlantedScreen", unfilled);
    ASSERT_EQ(found.size(), 1u) << (found.empty() ? "" : found[0].toString());
    EXPECT_EQ(found[0].rule, brimble::LayoutRule::UnfilledText);
    EXPECT_EQ(found[0].path, "root.sheet.caption");
}

} // namespace
