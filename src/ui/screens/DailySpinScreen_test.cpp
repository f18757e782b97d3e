/*
 * Runs the phone spin screen on a test stage with a hand-driven loop and scripted partners, so
 * claims, trades and popups settle exactly when a test says so. Most tests build a prize list,
 * pass it to open, which loads it into the user and puts a Probe on the stage, and use spinToPanel
 * to reach the prize panel. They then check positions, texts and the calls recorded by the fake
 * game. Tests that open several screens share this state, so they clear the recorded calls and the
 * user's board and take the old screen off the stage between cases.
 */
#include "ui/screens/DailySpinScreen.h"

#include "art/FrameScript.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "async/TriggerFuture.h"
#include "core/log/Logger.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/DailySpinController.h"
#include "logic/controller/ScreenshotController.h"
#include "logic/vo/DailySpin.h"
#include "logic/vo/DailySpinItem.h"
#include "logic/vo/ScreenshotData.h"
#include "render/Renderer.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/extension/ExternalInterface.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Random.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brimble {
namespace {

// Claims and trades the test settles by hand.
class ScriptedController : public DailySpinController {
public:
    int claims {0};
    int trades {0};
    // Both futures exist from the start and are handed out on every call. Once settled they stay
    // settled, so a test with several cases makes a new controller for each.
    std::shared_ptr<TriggerFuture<rt::Value>> claim {TriggerFuture<rt::Value>::create()};
    std::shared_ptr<TriggerFuture<rt::Value>> trade {TriggerFuture<rt::Value>::create()};
    FuturePtr<> claimBonus() override
    {
        ++claims;
        return claim;
    }
    FuturePtr<> doTradeIn() override
    {
        ++trades;
        return trade;
    }
};

// Error popups the test closes.
class Screens : public testing::RecordingScreenManager {
public:
    std::vector<std::shared_ptr<TriggerFuture<rt::Value>>> errors;
    FuturePtr showErrorPopupWithFuture(const std::string&, const std::string&, bool) override
    {
        // Every popup gets its own future, so a test can count the popups and close a particular
        // one by failing its future.
        errors.push_back(TriggerFuture<rt::Value>::create());
        return errors.back();
    }
};

// Keeps the data handed over for Facebook instead of publishing it, so a test can read the
// description and tags.
class Shares : public ScreenshotController {
public:
    std::vector<std::shared_ptr<ScreenshotData>> facebook;
    void showScreenshotPublishFacebook(const std::shared_ptr<ScreenshotData>& data) override
    {
        facebook.push_back(data);
    }
};

// The screen with its steps open to the test.
class Probe : public DailySpinScreen {
public:
    // The screen takes weak pointers to itself when it reaches the stage, so a shared pointer has
    // to own it before that.
    static std::shared_ptr<Probe> make() { return std::shared_ptr<Probe>(new Probe()); }
    std::vector<int> ticks;
    std::vector<int> hops;
    int finished {0};
    // The base runs first, so the number stored is that of the tick just played. selectTile
    // records in the same order.
    void playTick() override
    {
        DailySpinScreen::playTick();
        ticks.push_back(lastTick());
    }
    void selectTile(int i) override
    {
        DailySpinScreen::selectTile(i);
        hops.push_back(i);
    }
    void finishSpin() override
    {
        ++finished;
        DailySpinScreen::finishSpin();
    }
    using DailySpinScreen::onPlaylistLoaded;
    using DailySpinScreen::onRandomSpin;
    using DailySpinScreen::tweenTilePostSpin;
    // Sets up a state that random hops would reach only by chance: the last interval running with
    // the winner already selected. With 15 intervals the index is 14. The delays must be filled
    // before the call; an empty list would give -1.
    void forceLastIntervalOnWinner()
    {
        _currentDelay = static_cast<int>(_delays.size()) - 1;
        _selectedTile = _winningTile;
    }
};

rt::Value item(const std::string& label, const std::string& frame, bool winner, const std::string& picUrl = "",
    const std::string& en = "Prize")
{
    rt::Value v = rt::Value::object({{"label", label}, {"frameName", frame}, {"winner", winner},
        {"name", rt::Value::object({{"en", en}, {"fr", en + " (fr)"}})}});
    // An empty address leaves the key out altogether. A test that needs the key present but empty
    // has to set it on the value itself.
    if (!picUrl.empty())
        v.set("picUrl", picUrl);
    return v;
}

class DailySpinScreenTest : public ::testing::Test {
protected:
    DailySpinScreenTest()
    {
        // Comes first so that it does not undo the set-up that follows.
        rt::testing::resetAll();
        Logger::setConsole([this](const std::string& line) { logged.push_back(line); });
        // A fixed seed makes the random choices repeat from run to run, so a failure can be
        // reproduced.
        rt::seedRandom(27);
        WidgetBases::registerAll(SymbolLibrary::instance());
        // At scale 1 the container does not resize the art, so the tests can compare coordinates
        // with plain numbers.
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
        UIUtils::stage = stage;
        TranslationManager::init();
        game.user = std::make_shared<User>();
        game.dailySpin = controller;
        game.screens = screens;
    }
    ~DailySpinScreenTest() override
    {
        // The screen is taken down before the loop runs out, so leftover timers and tweens finish
        // while the fake game and the controllers still exist.
        if (screen && screen->parent())
            screen->parent()->removeChild(screen);
        screen.reset();
        loop->runUntilIdle();
        rt::testing::resetAll();
    }

    // Nine coin prizes, the fifth the winner, with `changes` applied by index.
    static std::vector<rt::Value> coins()
    {
        std::vector<rt::Value> items;
        // Index 4 gives label "50" and the name "50 Coins", which the winner and panel checks rely
        // on.
        for (int i = 0; i < 9; ++i)
            items.push_back(
                item(std::to_string(10 * (i + 1)), "smCoins", i == 4, "", std::to_string(10 * (i + 1)) + " Coins"));
        return items;
    }
    void open(const std::vector<rt::Value>& items)
    {
        auto list = rt::Value::array({});
        for (const auto& i : items)
            list.asArray()->items.push_back(i);
        // The board takes the form of a data object and passes through the user's own update, so
        // the parsing of its items is tested too.
        rt::Value board = rt::Value::object({{"date", 0}, {"animationDuration", 3}, {"items", list}});
        game.user->updateWithObject(rt::Value::object({{"dailyBonus", board}}), false);
        screen = Probe::make();
        // Adding the screen runs addedToStage, so a board that cannot be shown has already raised
        // its popup when open returns.
        stage->addChild(screen);
    }
    // Looks the prize up in the screen's own list, not by the index given to open. Item 0 belongs
    // to "tile1", item 8 to "tile9". The result is null if no matching item has a clip.
    std::shared_ptr<rt::MovieClip> tileOf(const std::function<bool(const DailySpinItem&)>& which)
    {
        const auto& items = screen->dailySpin()->items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!which(*items[i]))
                continue;
            // On the board, or lifted out of it while the prize is shown.
            for (const std::shared_ptr<rt::DisplayObject>& holder :
                {std::static_pointer_cast<rt::DisplayObject>(screen->spinMc()),
                    std::static_pointer_cast<rt::DisplayObject>(screen->container())}) {
                if (auto found = std::dynamic_pointer_cast<rt::MovieClip>(
                        FrameScript::resolve(*holder, "tile" + std::to_string(i + 1))))
                    return found;
            }
        }
        return nullptr;
    }
    std::shared_ptr<rt::DisplayObject> at(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
    {
        return from ? FrameScript::resolve(*from, path) : nullptr;
    }
    std::string textAt(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
    {
        auto field = std::dynamic_pointer_cast<rt::TextField>(at(from, path));
        // The marker keeps an absent field apart from a field whose text is empty.
        return field ? field->text() : "<none>";
    }
    // Spins and plays it out to the post-spin panel.
    void spinToPanel()
    {
        screen->onClickSpin();
        // The 15 intervals of a 3 second spin add up to about 3187 ms, so 6000 leaves ample room.
        // The further 1000 ms let the panel fade in and the 500 ms slides finish.
        loop->advance(6000);
        // A failed assertion here ends this helper but not the test that called it.
        ASSERT_TRUE(screen->postSpin());
        loop->advance(1000);
    }
    int count(const std::vector<std::string>& calls, const std::string& call)
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    bool loggedLine(const std::string& part)
    {
        return std::any_of(
            logged.begin(), logged.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    std::vector<std::string> logged;
    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::shared_ptr<ScriptedController> controller {std::make_shared<ScriptedController>()};
    std::shared_ptr<Screens> screens {std::make_shared<Screens>()};
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<Probe> screen;
};

TEST_F(DailySpinScreenTest, TheBoardFlipsNineCardsAndStopsAndTheOverlayCompletesAfterItsStop)
{
    // The timeline played frame by frame, as the loop plays it.
    auto playTo = [](rt::MovieClip& clip, int frames) {
        // Runs the script waiting on the current frame before the first step; after that each step
        // is followed by the script of the frame it reached.
        clip.runPendingFrameScript();
        for (int i = 0; i < frames; ++i) {
            clip.advanceTimeline();
            clip.runPendingFrameScript();
        }
    };
    auto board = SymbolLibrary::instance().createAs<rt::MovieClip>("DailySpinMc");
    std::vector<int> flips;
    board->addEventListener("CARD_FLIP", [&] { flips.push_back(board->currentFrame()); });
    board->gotoAndStop(1);
    playTo(*board, 5);
    EXPECT_TRUE(flips.empty()) << "a board sent to frame 1 flips nothing until played";
    board->gotoAndPlay(1);
    playTo(*board, 60);
    // One flip falls on every second frame from 11 on: the ninth comes at 11 + 2 × 8 = 27.
    EXPECT_EQ(flips, (std::vector<int> {11, 13, 15, 17, 19, 21, 23, 25, 27}));
    // Frame 49 is 48 steps from frame 1, so still standing there after 60 steps shows that the
    // timeline stopped by itself.
    EXPECT_EQ(board->currentFrame(), 49);

    auto overlay = SymbolLibrary::instance().createAs<rt::MovieClip>("prizesLeftOverlayMobile");
    int completes = 0;
    overlay->addEventListener("complete", [&] {
        ++completes;
        EXPECT_FALSE(overlay->isPlaying()) << "the overlay stops before it completes";
    });
    overlay->play();
    // Frame 70 is 69 steps away. The extra steps would show a second "complete" or a timeline
    // running on.
    playTo(*overlay, 80);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(overlay->currentFrame(), 70);
}

TEST(DailySpinDelays, FollowTheDurationShortestFirst)
{
    struct Case {
        double seconds;
        std::vector<double> delays;
    };
    // The expected values follow (k + 0.5) × 2 × duration / 15², with 100 ms as the floor. For 3
    // seconds the factor is 26.67: interval 3 would be 93.3 and becomes 100, interval 4 is 120 and
    // interval 14 is 386.7. The floor makes the total a little longer than the duration, about
    // 3187 ms here.
    for (const Case& c :
        {Case {3, {100, 100, 100, 100, 120, 146.7, 173.3, 200, 226.7, 253.3, 280, 306.7, 333.3, 360, 386.7}},
            Case {
                4, {100, 100, 100, 124.4, 160, 195.6, 231.1, 266.7, 302.2, 337.8, 373.3, 408.9, 444.4, 480, 515.6}}}) {
        auto delays = BaseDailySpinScreen::spinDelays(c.seconds);
        ASSERT_EQ(delays.size(), 15u);
        // The table is rounded to one decimal, an error of up to 0.05, so the tolerance lies just
        // above that.
        for (std::size_t k = 0; k < 15; ++k)
            EXPECT_NEAR(delays[k], c.delays[k], 0.06) << c.seconds << " s, interval " << k;
    }
}

TEST_F(DailySpinScreenTest, TheSpinTicks14TimesThenLandsOnTheWinnerAndOneTapSpinsOnce)
{
    open(coins());
    ASSERT_EQ(screen->winner()->label, std::optional<std::string>("50"));
    screen->onClickSpin();
    // Both taps come before the loop moves, while the claim is still open.
    screen->onClickSpin();
    EXPECT_EQ(controller->claims, 1) << "a second tap sends no second claim";
    loop->advance(6000);
    // The 16 hops are the first selection, one for each of the 14 ticks and the landing, which
    // plays no tick.
    ASSERT_EQ(screen->ticks.size(), 14u);
    for (std::size_t i = 1; i < screen->ticks.size(); ++i)
        EXPECT_NE(screen->ticks[i], screen->ticks[i - 1]) << "tick " << i;
    // The first hop starts on tile 5; the random hops always move; the last lands on the winner.
    ASSERT_EQ(screen->hops.size(), 16u);
    EXPECT_EQ(screen->hops.front(), 5);
    // Stops before the last hop, since the landing is set by the winner and is checked on its own
    // below.
    for (std::size_t i = 1; i + 1 < screen->hops.size(); ++i)
        EXPECT_NE(screen->hops[i], screen->hops[i - 1]) << "hop " << i;
    EXPECT_EQ(screen->hops.back(), screen->winningTile());
    EXPECT_EQ(screen->finished, 1);
}

TEST_F(DailySpinScreenTest, TheLastIntervalEndingOnTheWinnerHopsOnceMore)
{
    open(coins());
    screen->onClickSpin();
    screen->forceLastIntervalOnWinner();
    std::size_t ticks = screen->ticks.size();
    // Landing now would leave the light where it is. The screen instead hops away with one more
    // tick, and the next event lands without a tick.
    screen->onRandomSpin();
    EXPECT_EQ(screen->ticks.size(), ticks + 1);
    EXPECT_NE(screen->selectedTile(), screen->winningTile());
    screen->onRandomSpin();
    EXPECT_EQ(screen->selectedTile(), screen->winningTile()) << "the next event lands";
    EXPECT_EQ(screen->ticks.size(), ticks + 1);
}

TEST_F(DailySpinScreenTest, TheBoardShowsLabelsFramesAndTheLastWinner)
{
    auto items = coins();
    // The three long labels mark the edges of the shortening rule: 16 characters on the picture
    // frame gain dots, 15 do not, and 17 on a coin frame stay whole.
    items[0] = item("ABCDEFGHIJKLMNOP", "", false, "https://127.0.0.1:1/cover.png");
    items[1] = item("ABCDEFGHIJKLMNO", "", false, "https://127.0.0.1:1/cover.png");
    items[2] = item("ABCDEFGHIJKLMNOPQ", "lgCoins", false);
    items[3] = item("7", "noSuchFrame", false);
    items[5] = item("Jazz", "", false, "file:///etc/passwd");
    // Makes a second winner beside the one at index 4.
    items[8] = item("90", "smCoins", true, "", "last");
    open(items);
    int last = 0;
    // Searches the list as the screen holds it, so the expected tile does not depend on the order
    // given to open. Tile numbers start at 1.
    for (std::size_t i = 0; i < screen->dailySpin()->items.size(); ++i) {
        if (screen->dailySpin()->items[i]->winner)
            last = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(screen->winningTile(), last) << "several winners: the last tile";
    struct Case {
        std::string label;
        std::string text;
        std::string frame;
    };
    for (const Case& c : {Case {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP...", "updatingReward"},
             Case {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO", "updatingReward"},
             Case {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQ", "lgCoins"}, Case {"7", "7", ""}}) {
        auto tile = tileOf([&](const DailySpinItem& i) { return i.label == c.label; });
        ASSERT_TRUE(tile) << c.label;
        EXPECT_EQ(textAt(tile, "txt"), c.text) << c.label;
        // A tile on an unlabelled frame reads as empty text, which is the result expected for the
        // unknown frame name.
        EXPECT_EQ(tile->currentFrameLabel().value_or(""), c.frame) << c.label;
    }
    EXPECT_TRUE(loggedLine("noSuchFrame")) << "an unknown frame is named in a warning";
    EXPECT_TRUE(loggedLine("file:///etc/passwd")) << "a picture address that is no web address loads nothing";
    auto jazz = tileOf([](const DailySpinItem& i) { return i.label == std::optional<std::string>("Jazz"); });
    EXPECT_EQ(textAt(jazz, "txt"), "Jazz");
    // An empty holder shows that no picture was put into the tile, although its label is still
    // set.
    EXPECT_EQ(std::dynamic_pointer_cast<rt::DisplayObjectContainer>(at(jazz, "picHolder"))->numChildren(), 0);
}

TEST_F(DailySpinScreenTest, ABoardThatCannotBeShownLeavesThroughTheErrorPopupWithoutClaiming)
{
    struct Case {
        const char* name;
        std::vector<rt::Value> items;
    };
    auto eight = coins();
    eight.pop_back();
    auto ten = coins();
    ten.push_back(item("1", "smCoins", false));
    auto none = coins();
    none[4] = item("50", "smCoins", false);
    // Nine prizes with at least one winner are needed; the cases miss this by one prize too few,
    // one too many and no winner.
    for (const Case& c : {Case {"8 items", eight}, Case {"10 items", ten}, Case {"no winner", none}}) {
        SCOPED_TRACE(c.name);
        screens->errors.clear();
        game.calls.clear();
        game.user->clearDailySpin();
        open(c.items);
        ASSERT_EQ(screens->errors.size(), 1u);
        // The button is connected even on a rejected board, so the tap has to be ignored further
        // on.
        screen->onClickSpin();
        EXPECT_EQ(controller->claims, 0);
        EXPECT_EQ(count(game.calls, "showMainScreen"), 0);
        // Failing the future stands for closing the popup. Only then does the screen leave and the
        // user's board go.
        screens->errors[0]->fail();
        EXPECT_EQ(count(game.calls, "showMainScreen"), 1);
        EXPECT_FALSE(game.user->getDailySpin());
        stage->removeChild(screen);
    }
}

TEST_F(DailySpinScreenTest, ThePanelLiftsThePrizeAndCoolPutsItBack)
{
    open(coins());
    auto won = tileOf([](const DailySpinItem& i) { return i.winner; });
    // Read before the spin, as the lifted tile later stands at the focus point.
    double startX = won->x();
    double startY = won->y();
    spinToPanel();
    auto panel = screen->postSpin();
    // A prize without picture offers no trade; without Twitter, Facebook takes the middle.
    EXPECT_FALSE(at(panel, "tradeButton")->visible());
    EXPECT_EQ(at(panel, "greenButton")->y(), 809);
    EXPECT_EQ(at(panel, "facebook")->x(), 320);
    EXPECT_FALSE(at(panel, "twitter")->visible());
    EXPECT_EQ(screen->spinMc()->x(), -1500);
    // The board's -1500 and the headline's 11 + 1500 add up to 11, so the headline keeps its place
    // on the stage.
    EXPECT_EQ(at(screen->spinMc(), "header.main.headerText")->x(), 11 + 1500);
    EXPECT_EQ(textAt(panel, "prizeText"), "50 Coins");
    for (const auto& lifted : {std::static_pointer_cast<rt::DisplayObject>(won), screen->highlight()}) {
        EXPECT_EQ(lifted->parent(), screen->container());
        EXPECT_EQ(lifted->x(), 178);
        EXPECT_EQ(lifted->y(), 209);
        EXPECT_NEAR(lifted->scaleX(), 1.666666, 1e-9);
    }

    screen->onClickCool();
    loop->advance(700);
    // Compared exactly: the shrink must end on the stored start values, or the tile would drift
    // within its grid.
    EXPECT_EQ(won->x(), startX);
    EXPECT_EQ(won->y(), startY);
    EXPECT_EQ(screen->spinMc()->x(), 0);
    EXPECT_EQ(at(screen->spinMc(), "header.main.headerText")->x(), 11);
    // A second shrink starts from the focus point again.
    screen->tweenTilePostSpin(won, false);
    // After 17 ms, about one frame, the tile should still be close to the focus x of 178. The
    // comparison therefore needs a winning tile whose start x is well above 228.
    loop->advance(17);
    EXPECT_LT(won->x(), startX - 50);
}

TEST_F(DailySpinScreenTest, CoolShowsThePrizesLeftAndSlidesDoneIn)
{
    auto items = coins();
    open(items);
    // Every other prize was won on earlier spins: none is left once this one is.
    for (const auto& i : screen->dailySpin()->items)
        i->hasBeenGiven = !i->winner;
    spinToPanel();
    screen->onClickCool();
    loop->advance(700);
    auto checked = at(tileOf([](const DailySpinItem& i) { return i.winner; }), "checked");
    EXPECT_TRUE(checked->visible());
    // The overlay is filled at once and shown 300 ms later.
    rt::MovieClip* overlay = nullptr;
    // The overlay is recognised by its "recordNumber" child. The search runs twice, before and
    // after the 300 ms delay, and the first must find nothing.
    for (int i = 0; i < screen->spinMc()->numChildren(); ++i) {
        if (auto* clip = dynamic_cast<rt::MovieClip*>(screen->spinMc()->getChildAt(i).get());
            clip && clip->getChildByName("recordNumber"))
            overlay = clip;
    }
    EXPECT_EQ(overlay, nullptr);
    loop->advance(320);
    for (int i = 0; i < screen->spinMc()->numChildren(); ++i) {
        if (auto* clip = dynamic_cast<rt::MovieClip*>(screen->spinMc()->getChildAt(i).get());
            clip && clip->getChildByName("recordNumber"))
            overlay = clip;
    }
    ASSERT_NE(overlay, nullptr);
    // The winner was not marked as given above, so a count of 0 shows that finishSpin marked it.
    EXPECT_EQ(textAt(overlay->sharedDisplayObject(), "recordNumber.valueText"), "0");
    // The board stays in sight around the banner and the count: the overlay has no backdrop.
    Renderer renderer;
    // Two renderings, with and without the overlay, are compared at the point (20, 100) of its own
    // coordinates. Equal pixels mean that the overlay paints nothing there.
    auto frame = renderer.renderStage(*stage);
    const rt::Point beside = overlay->localToGlobal(rt::Point(20, 100));
    overlay->setVisible(false);
    auto without = renderer.renderStage(*stage);
    // Shown again before the loop goes on, so the rest of the sequence runs in its usual state.
    overlay->setVisible(true);
    EXPECT_EQ(frame->getPixel(int(beside.x), int(beside.y)), without->getPixel(int(beside.x), int(beside.y)));
    // The overlay plays to its end; then Done slides in.
    loop->advance(5000);
    auto done = at(screen->spinMc(), "done");
    EXPECT_NEAR(done->x(), 20, 1e-6);
    const rt::Rectangle onStage = done->getBounds(stage.get());
    // The 20 above is a board coordinate, while this measures on the stage: the button's centre
    // has to lie at 320, give or take 1.
    EXPECT_NEAR(onStage.x + onStage.width / 2, stage->stageWidth() / 2.0, 1) << "Done stands in the middle";
}

TEST_F(DailySpinScreenTest, APlaylistCoverShowsOverItsLoadingDotsInsideItsTile)
{
    auto items = coins();
    items[2] = item("Rock Hits", "", false, "https://127.0.0.1:1/cover.png", "Rock playlist");
    open(items);
    loop->advance(3000);
    auto tile = tileOf([](const DailySpinItem& i) { return i.picUrl.has_value(); });
    ASSERT_TRUE(tile);
    auto holder = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(at(tile, "picHolder"));
    auto dots = at(tile, "dots");
    ASSERT_TRUE(holder && dots);
    // The bitmap is handed over directly, so the check does not depend on loading the address. Its
    // single opaque colour is easy to find again in the rendered frame.
    screen->onPlaylistLoaded(rt::BitmapData::create(64, 64, true, 0xFFE5484Du), holder);
    // Measured in the tile's coordinates: the cover must stay within a width of 170 and end above
    // the label, with half a unit allowed for rounding.
    const rt::Rectangle cover = holder->getBounds(tile.get());
    EXPECT_GE(cover.x, 0);
    EXPECT_GE(cover.y, 0);
    EXPECT_LE(cover.x + cover.width, 170 + 0.5);
    EXPECT_LE(cover.y + cover.height, at(tile, "txt")->y() + 0.5) << "the label stays readable under the cover";
    Renderer renderer;
    auto frame = renderer.renderStage(*stage);
    const rt::Rectangle d = dots->getBounds(stage.get());
    // Samples the centre of the dots. The mask drops alpha, so only the colour is compared, and
    // finding the cover's colour there shows that it lies on top.
    EXPECT_EQ(frame->getPixel(int(d.x + d.width / 2), int(d.y + d.height / 2)) & 0xFFFFFFu, 0xE5484Du)
        << "the cover, not the dots, is what the tile shows";
}

TEST_F(DailySpinScreenTest, APrizeWithAnEmptyPictureAddressOffersNoTrade)
{
    // The server refuses the trade of a prize without a picture, whether the address is missing or empty.
    auto items = coins();
    // Set directly on the value, because item drops an empty address and would test the absent key
    // again.
    items[4].set("picUrl", "");
    open(items);
    spinToPanel();
    auto panel = screen->postSpin();
    EXPECT_FALSE(at(panel, "tradeButton")->visible());
    EXPECT_EQ(at(panel, "greenButton")->y(), 809);
}

TEST_F(DailySpinScreenTest, ATradeFlipsThePrizeToCoins)
{
    struct Case {
        const char* name;
        bool hundredCoinsOnBoard;
        std::string prize;
    };
    // The text shown after a trade comes from the board's "100" prize if there is one, here named
    // "Cent", and otherwise reads "100 Coins".
    for (const Case& c : {Case {"no 100 coins tile", false, "100 Coins"}, Case {"a 100 coins tile", true, "Cent"}}) {
        SCOPED_TRACE(c.name);
        controller = std::make_shared<ScriptedController>();
        game.dailySpin = controller;
        game.calls.clear();
        game.events.clear();
        game.user->clearDailySpin();
        auto items = coins();
        items[4] = item("Rock Hits", "", true, "https://127.0.0.1:1/cover.png", "Rock playlist");
        if (c.hundredCoinsOnBoard)
            items[0] = item("100", "medCoins", false, "", "Cent");
        open(items);
        spinToPanel();
        auto panel = screen->postSpin();
        EXPECT_TRUE(at(panel, "tradeButton")->visible());
        double greenY = at(panel, "greenButton")->y();
        // While a trade is offered the green button stands higher than 809; it moves there once
        // the trade button is no longer needed.
        EXPECT_LT(greenY, 809);
        screen->onTradeIn();
        EXPECT_EQ(count(game.events, "Daily Spin Trade In"), 1);
        EXPECT_EQ(controller->trades, 0) << "the trade waits for the claim";
        // The claim settles first, and its success starts the trade that was asked for earlier.
        controller->claim->complete(rt::Value::null());
        EXPECT_EQ(controller->trades, 1);
        controller->trade->complete(rt::Value::object({}));
        EXPECT_EQ(count(game.calls, "removeLoadingScreen"), 1);
        // By 500 ms the text has changed. The button's move belongs to the end of the turn, so it
        // is checked after a further 300 ms.
        loop->advance(250 + 250);
        EXPECT_EQ(textAt(panel, "prizeText"), c.prize);
        loop->advance(300);
        EXPECT_EQ(at(panel, "greenButton")->y(), 809) << "with the end of the turn";
        auto won = tileOf([](const DailySpinItem& i) { return i.winner; });
        EXPECT_EQ(won->currentFrameLabel().value_or(""), "lgCoins");
        // The traded prize is still the lifted one: the flip changes its frame without sending it
        // back to the board.
        EXPECT_EQ(won->parent(), screen->container());
        stage->removeChild(screen);
    }
}

TEST_F(DailySpinScreenTest, DoneWaitsForTheClaimAndAFailedClaimLeavesOnce)
{
    struct Case {
        const char* name;
        bool fails;
    };
    for (const Case& c : {Case {"claimed", false}, Case {"failed", true}}) {
        SCOPED_TRACE(c.name);
        controller = std::make_shared<ScriptedController>();
        game.dailySpin = controller;
        game.calls.clear();
        screens->errors.clear();
        game.user->clearDailySpin();
        open(coins());
        spinToPanel();
        screen->onClickDone();
        EXPECT_EQ(count(game.calls, "showLoadingScreen"), 1);
        EXPECT_EQ(count(game.calls, "showMainScreen"), 0) << "the loading screen stays until the claim answers";
        if (c.fails) {
            // A failed claim raises the popup first; the main screen waits until that is closed.
            controller->claim->fail(Failure(rt::Value("IO_ERROR")));
            ASSERT_EQ(screens->errors.size(), 1u);
            EXPECT_EQ(count(game.calls, "showMainScreen"), 0);
            screens->errors[0]->fail();
        } else {
            controller->claim->complete(rt::Value::null());
            EXPECT_TRUE(screens->errors.empty());
        }
        // By now the screen has left in both cases, so another tap on Done must not open the main
        // screen a second time.
        screen->onClickDone();
        EXPECT_EQ(count(game.calls, "showMainScreen"), 1);
        EXPECT_FALSE(game.user->getDailySpin());
        stage->removeChild(screen);
    }
}

TEST_F(DailySpinScreenTest, ATradeWhoseClaimFailedShowsThePopupOverTheLoadingScreenAndLeaves)
{
    auto items = coins();
    items[4] = item("Rock Hits", "", true, "https://127.0.0.1:1/cover.png");
    open(items);
    spinToPanel();
    screen->onTradeIn();
    controller->claim->fail(Failure(rt::Value("GENERIC_ERROR")));
    EXPECT_EQ(controller->trades, 0);
    ASSERT_EQ(screens->errors.size(), 1u);
    EXPECT_EQ(count(game.calls, "removeLoadingScreen"), 0) << "the popup lies over the loading screen";
    screens->errors[0]->fail();
    // The recorded calls are in time order, so comparing the two positions shows which happened
    // first.
    auto main = std::find(game.calls.begin(), game.calls.end(), "showMainScreen");
    auto removed = std::find(game.calls.begin(), game.calls.end(), "removeLoadingScreen");
    ASSERT_NE(main, game.calls.end());
    EXPECT_LT(main, removed) << "the screen leaves, then the loading screen goes";
    // Gives a wrongly started turn time to show itself before the tile's frame is checked.
    loop->advance(1000);
    EXPECT_NE(tileOf([](const DailySpinItem& i) { return i.winner; })->currentFrameLabel().value_or(""), "lgCoins");
}

TEST_F(DailySpinScreenTest, SharingNamesThePrizeTagsThePlayerAndSurvivesNoTwitterBridge)
{
    Shares shares;
    auto items = coins();
    // The accented letter tests the encoding: in UTF-8 it takes two bytes, which appear as %C3%A9
    // in the tweet, while the Facebook text keeps the letter as it is.
    items[4] = item("Rock Hits", "", true, "https://127.0.0.1:1/cover.png", "Rock élan");
    open(items);
    spinToPanel();

    std::vector<rt::Value> tweeted;
    // Stands in for the bridge and keeps the arguments of the call: the encoded message first,
    // then five nulls.
    rt::ExternalInterface::setContainer([&](const std::string& name, const std::vector<rt::Value>& args) {
        EXPECT_EQ(name, "TwitterInterface.intentTweet");
        tweeted = args;
        return rt::Value();
    });
    screen->onShareTwitter();
    ASSERT_EQ(tweeted.size(), 6u);
    std::string message = tweeted[0].toString();
    EXPECT_NE(message.find("Rock%20%C3%A9lan"), std::string::npos) << message;
    EXPECT_NE(message.find("%2Fplay"), std::string::npos) << message;
    for (std::size_t i = 1; i < 6; ++i)
        EXPECT_TRUE(tweeted[i].isNull());

    // With the handler gone the same tap has nobody to answer it. The failure must end in the log
    // and leave the screen on the stage.
    rt::ExternalInterface::resetForTesting();
    screen->onShareTwitter();
    EXPECT_TRUE(loggedLine("tweet")) << "the failing bridge is logged";
    EXPECT_TRUE(screen->parent()) << "the screen stays";

    // The first pass has no social id and expects no tags value at all, not an empty list. The
    // second expects the id wrapped in a JSON array.
    for (auto facebookId : {std::optional<std::string>(), std::optional<std::string>("4242")}) {
        shares.facebook.clear();
        game.userFacebookId = facebookId;
        screen->onShareFacebook();
        loop->advance(3000);
        ASSERT_EQ(shares.facebook.size(), 1u);
        const auto& data = *shares.facebook[0];
        EXPECT_EQ(data.description, data.twitterDefaultText);
        EXPECT_NE(data.description.find("Rock élan"), std::string::npos);
        if (facebookId)
            EXPECT_EQ(data.tags, std::optional<std::string>(R"([{"tag_uid":"4242"}])"));
        else
            EXPECT_FALSE(data.tags) << "no social id: no tags at all";
    }
}

} // namespace
} // namespace brimble
