/*
 * Drives the popup through a real ScreenManager on a 640 by 960 stage, with a hand-stepped loop in
 * place of time. The fixture sets up the widgets, texts and shared UI values, and each test opens
 * the popup by its factory and reads the outcome from the future. The tests cover both answers and
 * their timing, the fit of a long address, and removal by another popup.
 */
#include "ui/ScreenLayout.h"
#include "ui/popups/ConfirmEmailPopUp.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/MobileAuthController.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/core/FakeGame.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/FeaturePopUps.h"
#include "ui/popups/ScreenManager.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

struct ConfirmEmailPopUpTest : ::testing::Test {
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage = rt::Stage::create(640, 960);
    testing::FakeGame game;
    SoundManager sounds;
    std::shared_ptr<ScreenManager> manager;

    ConfirmEmailPopUpTest()
    {
        // Clears shared state left by earlier tests before this fixture puts its own in place; the
        // destructor clears it again.
        rt::testing::resetAll();
        WidgetBases::registerAll(SymbolLibrary::instance());
        TranslationManager::importTextForLocale("en");
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        UIUtils::stage = stage;
        manager = std::make_shared<ScreenManager>(stage);
        // Code that reaches the screen manager through the game gets the same one the tests
        // inspect.
        game.screens = manager;
        FeaturePopUps::registerAll(manager);
    }
    ~ConfirmEmailPopUpTest() override
    {
        manager.reset();
        rt::testing::resetAll();
        // This static outlives the fixture, so it is emptied by hand for the tests that follow.
        MobileAuthController::confirmEmailPopUpClass = nullptr;
    }
    std::shared_ptr<ConfirmEmailPopUp> current()
    {
        // Null when nothing is open and also when another kind of popup is, so one ASSERT_TRUE
        // covers both.
        return std::dynamic_pointer_cast<ConfirmEmailPopUp>(manager->getCurrentPopUp());
    }
    static void tap(const std::shared_ptr<rt::DisplayObject>& target)
    {
        // A fatal assertion returns from this helper alone, so after a failed lookup the calling
        // test goes on without the tap.
        ASSERT_TRUE(target);
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }
    // The answer, once given: "yes:<address>", "no:<address>", or "" while open.
    static std::string answerOf(const IScreenManager::FuturePtr& future)
    {
        std::string answer;
        if (!future->isComplete())
            return answer;
        // The listeners must be called at once on a completed future, since the string they fill
        // is returned right below.
        future->onSuccess([&](const rt::Value& v) { answer = "yes:" + v.toString(); });
        future->onError([&](const Failure& f) { answer = "no:" + f.toString(); });
        return answer;
    }
};

// Yes and No each answer with the address, and only once the out animation has played; the
// address shows as typed, never as markup.
TEST_F(ConfirmEmailPopUpTest, EachAnswerComesAfterTheOutAnimation)
{
    // Both passes share one manager, so the second relies on the first popup being gone, which the
    // last expectation checks.
    for (bool yes : {true, false}) {
        // Adds the pass to failure messages, telling a broken Yes from a broken No.
        SCOPED_TRACE(yes);
        auto future
            = manager->showPopUpWithFuture(ConfirmEmailPopUp::popUpClass(), {rt::Value("<b>a</b>@example.com")});
        auto popup = current();
        ASSERT_TRUE(popup);
        loop.stepFrames(1);
        EXPECT_EQ(ScreenLayout::findPart<rt::TextField>(popup->popup(), "emailText")->text(), "<b>a</b>@example.com");
        EXPECT_EQ(ScreenLayout::findPart<rt::TextField>(popup->popup(), "headerText")->text(),
            TranslationManager::getText("SIGNUP_CHECK_EMAIL_POPUP_TITLE"));
        tap(ScreenLayout::findPart(popup->popup(), yes ? "yesButton" : "noButton"));
        EXPECT_EQ(answerOf(future), "") << "not before the out animation";
        // 25 frames must outlast the out animation; a longer one would need more steps here.
        loop.stepFrames(25);
        EXPECT_EQ(answerOf(future), std::string(yes ? "yes:" : "no:") + "<b>a</b>@example.com");
        EXPECT_FALSE(manager->getCurrentPopUp());
    }
}

// A long address shows whole, in a smaller size, inside its field: the player checks every letter.
TEST_F(ConfirmEmailPopUpTest, ALongAddressShowsWholeInsideItsField)
{
    // 73 characters, meant to be too wide for the field at its normal size.
    const std::string address = "robin.returns.the.longest.name.of.all@a-very-long-domain-name.example.com";
    manager->showPopUpWithFuture(ConfirmEmailPopUp::popUpClass(), {rt::Value(address)});
    auto popup = current();
    ASSERT_TRUE(popup);
    loop.stepFrames(1);
    auto field = ScreenLayout::findPart<rt::TextField>(popup->popup(), "emailText");
    ASSERT_TRUE(field);
    // The two checks need each other: a cut address could pass the width check, and an overflowing
    // one could pass this one.
    EXPECT_EQ(field->text(), address);
    EXPECT_LE(field->textWidth(), field->width());
}

// No button is tapped and no frame is stepped after the second popup opens, so the future has to
// fail within that call, by way of onLeave().
TEST_F(ConfirmEmailPopUpTest, APopupPutOverItBeforeTheAnswerCountsAsNo)
{
    auto future = manager->showPopUpWithFuture(ConfirmEmailPopUp::popUpClass(), {rt::Value("me@example.com")});
    loop.stepFrames(1);
    manager->showErrorPopup("Other", "popup");
    EXPECT_EQ(answerOf(future), "no:me@example.com");
}

} // namespace
} // namespace brimble
