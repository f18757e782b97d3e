/*
 * Checks the panel on a "GameOutro" clip that stands on a stage, with taps sent to the buttons as
 * click events. The fixture hands the panel choices that append their names to `chosen`, so the
 * tests read from that one list which buttons answered, in what order and how often. The panel
 * borrows the outro's "nextButton" and is also the outro's child, so taking the outro off the
 * stage takes the panel off with it. Frames pass only when a test steps `loop`, which makes the
 * bar's wait and slide countable.
 */
#include "ui/screens/result/ResultActionPanel.h"

#include "art/SymbolLibrary.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/ui/PhoneStage.h"
#include "ui/ScreenLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

// Builds a fresh outro and panel for each test. The recorded choices capture the fixture itself,
// so the panel may run them only while the fixture lives.
class ResultActionPanelTest : public ::testing::Test {
protected:
    ResultActionPanelTest()
    {
        rt::testing::resetAll();
        stage = testing::phoneStage();
        outro = SymbolLibrary::instance().createAs<rt::MovieClip>("GameOutro");
        // The tests look for "nextButton" on this frame, so the clip is stopped here instead of
        // playing on.
        outro->gotoAndStop(2);
        panel = ResultActionPanel::create(outro, recorded());
        outro->addChild(panel);
        stage->addChild(outro);
    }
    ~ResultActionPanelTest() override
    {
        // A test may end with the outro already off the stage, as the row test does, so the parent
        // is asked first.
        if (outro->parent())
            stage->removeChild(outro);
        rt::testing::resetAll();
    }

    // Every choice written down by name.
    ResultActionPanel::Choices recorded()
    {
        // Two lambdas: the outer one takes the name, the inner one is the choice itself. Only the
        // pointer is kept, which is enough for string literals.
        auto as = [this](const char* name) { return [this, name] { chosen.push_back(name); }; };
        return {.next = as("next"),
            .chat = as("chat"),
            .home = as("home"),
            .nextChallenge = as("nextChallenge"),
            .crossPromo = as("crossPromo")};
    }
    // The event goes directly to the target, with no hit test, so a hidden button or one under a
    // bar that takes no taps can be clicked as well. A null target fails the test but returns from
    // this helper only, and the test goes on.
    void tap(const std::shared_ptr<rt::DisplayObject>& target)
    {
        ASSERT_TRUE(target);
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }
    std::shared_ptr<rt::DisplayObject> find(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
    {
        return ScreenLayout::findPart<>(from, path);
    }
    // Null when the child at `i` is no MovieClip; the index itself must exist.
    std::shared_ptr<rt::MovieClip> child(int i)
    {
        return std::dynamic_pointer_cast<rt::MovieClip>(panel->getChildAt(i));
    }
    // The button must hold a TextField named "textfield", as the result is used unchecked.
    std::string caption(const std::shared_ptr<rt::DisplayObject>& button)
    {
        return ScreenLayout::findPart<rt::TextField>(button, "textfield")->text();
    }
    std::string t(std::string_view key) { return TranslationManager::getText(key); }

    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::MovieClip> outro;
    std::shared_ptr<ResultActionPanel> panel;
    std::vector<std::string> chosen;
};

// Each look of the first row: which buttons stand, what they say and what each tap chooses.
TEST_F(ResultActionPanelTest, TheRowShowsTheButtonsOfItsLook)
{
    // One look of the row and what it should give. An empty `symbolHeld` means that the panel adds
    // no button and the outro's own Next stands alone.
    struct Case {
        const char* name;
        ResultActionPanel::Row row;
        bool outroNextShown;
        std::string outroCaption; // translation key
        const char* symbolHeld; // the panel's own button, "" for none
    } cases[] = {
        {"no chat, opponent to play", {.chat = false, .nextOnly = false}, true, "SEND_CHALLENGE_BTN", ""},
        {"no chat, opponent played", {.chat = false, .nextOnly = true}, true, "NEXT_BTN", ""},
        {"chat, first challenge", {.chat = true, .firstChallenge = true}, false, "NEXT_BTN", "NextGreenButtonLarge"},
        {"chat", {.chat = true}, false, "NEXT_BTN", "PreviousChallengeAction"},
    };
    // The fixture's outro makes way, as each case builds its own and starts without listeners left
    // from the one before.
    stage->removeChild(outro);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chosen.clear();
        outro = SymbolLibrary::instance().createAs<rt::MovieClip>("GameOutro");
        outro->gotoAndStop(2);
        panel = ResultActionPanel::create(outro, recorded());
        outro->addChild(panel);
        stage->addChild(outro);
        panel->showRow(c.row);
        auto next = find(outro, "nextButton");
        EXPECT_EQ(next->visible(), c.outroNextShown);
        EXPECT_EQ(caption(next), t(c.outroCaption));
        // The outro's Next is tapped in every case, which puts one "next" at the head of `chosen`
        // before the panel's own buttons are tried.
        tap(next);
        EXPECT_EQ(chosen, std::vector<std::string> {"next"}) << "the outro's Next chooses next, shown or not";
        // The large button and the chat row are each a single child of the panel; the chat row
        // holds its two buttons inside that child.
        ASSERT_EQ(panel->numChildren(), *c.symbolHeld ? 1 : 0);
        if (std::string(c.symbolHeld) == "NextGreenButtonLarge") {
            EXPECT_EQ(caption(child(0)), t("SEND_CHALLENGE_BTN"));
            tap(child(0));
        } else if (*c.symbolHeld) {
            EXPECT_EQ(caption(find(child(0), "nextButton")), t("NEXT_BTN"));
            tap(find(child(0), "chatButton"));
            tap(find(child(0), "nextButton"));
        }
        // The first "next" is the outro's. The large green button adds a second one, and the chat
        // row adds "chat" and "next" in the order tapped, so the chat look ends with next, chat,
        // next.
        const std::vector<std::string> expected = !*c.symbolHeld  ? std::vector<std::string> {"next"}
            : std::string(c.symbolHeld) == "NextGreenButtonLarge" ? std::vector<std::string> {"next", "next"}
                                                                  : std::vector<std::string> {"next", "chat", "next"};
        EXPECT_EQ(chosen, expected);
        stage->removeChild(outro);
    }
}

// A chat opened over the result takes it off the stage; back, every button answers once, as before,
// and the choice made leaves the outro's Next to the outro.
TEST_F(ResultActionPanelTest, ButtonsAnswerOnceAfterEveryStayAndTheOutrosNextIsLetGoAtTheChoice)
{
    panel->showRow({.chat = true});
    auto row = child(0);
    ASSERT_TRUE(row);
    // Two rounds off and on the stage: a listener added again on each return without the old one
    // being dropped would answer more than once below.
    for (int stay = 0; stay < 2; ++stay) {
        stage->removeChild(outro);
        tap(find(row, "chatButton"));
        EXPECT_TRUE(chosen.empty()) << "off the stage the panel hears nothing";
        stage->addChild(outro);
    }
    tap(find(row, "chatButton"));
    tap(find(outro, "nextButton"));
    // Exactly one entry for each tap, after the first arrival and two returns.
    EXPECT_EQ(chosen, (std::vector<std::string> {"chat", "next"}));

    chosen.clear();
    panel->collapse();
    EXPECT_FALSE(row->visible());
    EXPECT_TRUE(find(outro, "nextButton")->visible());
    // Tapped once right after the choice and once after another stay, since arriving on the stage
    // must not make the panel listen to the outro's Next again.
    tap(find(outro, "nextButton"));
    stage->removeChild(outro);
    stage->addChild(outro);
    tap(find(outro, "nextButton"));
    EXPECT_TRUE(chosen.empty()) << "the outro's Next is the outro's once the choice is made";
}

// The bar after the sent round: home and what the offer holds, or nothing at all. Its buttons take
// taps once it stands, and a stay off the stage mid-slide ends the slide on the return.
TEST_F(ResultActionPanelTest, TheBarOffersHomeAndTheNextChallenge)
{
    // The offers overlap on purpose to fix their order: with 3 challenges and 2 games of the other
    // app the challenges win, and with those 2 games and a game to create the other app wins.
    struct Case {
        const char* name;
        ResultActionPanel::Offer offer;
        const char* second; // what the button beside home chooses, "" for no bar
        const char* caption; // its caption's key, "" when it writes its own
        bool badge;
    } cases[] = {
        {"nothing to offer", {}, "", "", false},
        {"challenges waiting", {.pendingChallenges = 3, .crossPromoGames = 2}, "nextChallenge", "NEXT_CHALLENGE_BTN",
            true},
        {"the other app's games", {.crossPromoGames = 2, .canCreateGame = true}, "crossPromo", "", false},
        {"a game to create", {.canCreateGame = true}, "nextChallenge", "CREATE_GAME_BTN", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chosen.clear();
        panel = ResultActionPanel::create(outro, recorded());
        outro->addChild(panel);
        auto next = find(outro, "nextButton");
        // The bar of the case before has hidden the outro's Next, and all the cases share one
        // outro.
        next->setVisible(true);
        // The result must be true exactly when the case names a second button.
        ASSERT_EQ(panel->showNextChallenge(c.offer), *c.second != 0);
        if (!*c.second) {
            EXPECT_FALSE(panel->nextChallengeBar());
            EXPECT_TRUE(next->visible());
            outro->removeChild(panel);
            continue;
        }
        auto bar = panel->nextChallengeBar();
        ASSERT_TRUE(bar);
        EXPECT_FALSE(next->visible()) << "the bar takes the outro's Next's place";
        EXPECT_EQ(bar->y(), next->y());
        // Home and the second button make 2 children; the badge over waiting challenges is the
        // third.
        ASSERT_EQ(bar->numChildren(), c.badge ? 3 : 2);
        EXPECT_EQ(bar->getChildAt(0)->name(), "homeButton");
        if (*c.caption) {
            EXPECT_EQ(caption(bar->getChildAt(1)), t(c.caption));
        }
        // Three frames are still within the FRAMES_ALLOWED (8) that the bar waits.
        loop.stepFrames(3);
        EXPECT_FALSE(bar->mouseChildren()) << "no tap while it waits and slides";
        stage->removeChild(outro);
        stage->addChild(outro);
        // 20 frames are more than the 8 of the wait and the 8 of the slide together, so the bar
        // must stand by now.
        loop.stepFrames(20);
        EXPECT_EQ(bar->x(), -303);
        EXPECT_TRUE(bar->mouseChildren());
        // These clicks skip the hit test and would reach the buttons in any case, which is why
        // `mouseChildren` is checked by itself above.
        tap(bar->getChildAt(0));
        tap(bar->getChildAt(1));
        EXPECT_EQ(chosen, (std::vector<std::string> {"home", c.second}));
        // The next case adds its own panel to the same outro.
        outro->removeChild(panel);
    }
}

} // namespace
} // namespace brimble
