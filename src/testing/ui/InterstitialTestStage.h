/*
 * Builds a between-games screen by its class name, shows it and records what it does to the world
 * around it. Screens are created through the runtime's class registry from a table entry, then
 * tapped or searched by symbol. Their effects land in the fake game's event lists, the recording
 * manager's calls and, once flowWaits has been called, the count of close announcements. That
 * announcement is reached statically, so the fixture clears its listeners at both ends of a test.
 */
#pragma once

// What the tests of the screens between games share: a 640 x 960 stage at scale 1 over the manual
// loop, the art library, the translations, a fake game with a recording screen manager, and a
// stand-in for the challenge flow that waits for the close announcement.

#include "art/Symbol.h"
#include "art/SymbolLibrary.h"
#include "art/SymbolManifest.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "async/Listener.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/QuizController.h"
#include "logic/interstitials/Interstitial.h"
#include "platform/native/AirCapabilities.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"
#include "ui/MobileUIUtils.h"
#include "ui/ScreenLayout.h"
#include "ui/UIUtils.h"
#include "ui/interstitials/InterstitialScreen.h"
#include "ui/popups/FeaturePopUp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace brimble::testing {

class InterstitialTestStage : public ::testing::Test {
protected:
    InterstitialTestStage()
    {
        rt::testing::resetAll();
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        // Created only here, so the member is null until the sizes above are set.
        stage = rt::Stage::create(640, 960);
        UIUtils::stage = stage;
        TranslationManager::init();
        game.screens = screens;
        // A listener left from an earlier test would hear this test's closes as well.
        QuizController::userHasClosedInterstitial().removeAll();
    }
    ~InterstitialTestStage() override
    {
        // Emptying the stage and running the loop come first, so that work still queued by a
        // screen finishes while its listeners, the game and the statics are in place.
        stage->removeChildren();
        loop->runUntilIdle();
        // The listener made by flowWaits captures this fixture, so it must not stay registered
        // once the fixture is destroyed.
        QuizController::userHasClosedInterstitial().removeAll();
        rt::testing::resetAll();
    }

    // The challenge flow after a game: it counts the close announcements it hears.
    void flowWaits()
    {
        // Calling this again replaces the earlier listener; with both registered, one close would
        // count twice. The count itself is not reset and goes on from where it was.
        if (_flow)
            QuizController::userHasClosedInterstitial().remove(_flow);
        _flow = Listener<>::create([this] { ++closes; });
        QuizController::userHasClosedInterstitial().add(_flow);
    }

    // The screen of the table entry `id`, built through the class registry as the manager does.
    template<typename T = InterstitialScreen>
    std::shared_ptr<T> build(const std::string& id, const std::string& className)
    {
        // The class name is given without its package: "Foo" is looked up as
        // "ui.interstitials::Foo".
        auto entry = std::make_shared<Interstitial>(id, nullptr, "ui.interstitials::" + className);
        const rt::ClassInfo* info = rt::ClassInfo::forName(entry->displayClass);
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the null return below stops the creation.
        EXPECT_TRUE(info && info->canCreate()) << className;
        if (!info || !info->canCreate())
            return nullptr;
        // The entry is the only constructor argument. A screen of another class than T comes back
        // null without a failure being recorded, so callers should check the result.
        return std::dynamic_pointer_cast<T>(info->create({rt::Value(entry)}));
    }
    template<typename T = InterstitialScreen>
    std::shared_ptr<T> show(const std::string& id, const std::string& className)
    {
        auto screen = build<T>(id, className);
        // A screen that could not be built is not added, and the caller gets the null.
        if (screen)
            stage->addChild(screen);
        return screen;
    }

    static std::shared_ptr<rt::DisplayObject> find(
        const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
    {
        return ScreenLayout::findPart(from, path);
    }
    static std::string text(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
    {
        auto field = ScreenLayout::findPart<rt::TextField>(from, path);
        return field ? field->text() : "<none>";
    }
    static void tap(const std::shared_ptr<rt::DisplayObject>& target)
    {
        ASSERT_TRUE(target);
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }
    static bool isSymbol(const std::shared_ptr<rt::DisplayObject>& object, std::string_view name)
    {
        // A null object, one that is no Symbol and a symbol without a manifest all answer false,
        // so callers need no checks of their own.
        auto* symbol = dynamic_cast<const Symbol*>(object.get());
        return symbol && symbol->manifest() && symbol->manifest()->name == name;
    }
    // The children of `screen` made from the close button's symbol.
    static int closeButtons(const std::shared_ptr<rt::DisplayObjectContainer>& screen)
    {
        // Looks at direct children only; a button nested deeper is not counted. Each true adds 1.
        int n = 0;
        for (int i = 0; i < screen->numChildren(); ++i)
            n += isSymbol(screen->getChildAt(i), "CloseButtonInterstitial");
        return n;
    }
    static std::shared_ptr<rt::DisplayObject> topCloseButton(const std::shared_ptr<rt::DisplayObjectContainer>& screen)
    {
        // Later children are drawn over earlier ones, so the search runs from the end: with close
        // buttons at 0 and 3, the one at 3 is returned.
        for (int i = screen->numChildren() - 1; i >= 0; --i)
            if (isSymbol(screen->getChildAt(i), "CloseButtonInterstitial"))
                return screen->getChildAt(i);
        return nullptr;
    }
    bool logged(const std::string& event) const
    {
        return std::find(game.events.begin(), game.events.end(), event) != game.events.end();
    }
    int count(const std::string& event) const
    {
        return static_cast<int>(std::count(game.events.begin(), game.events.end(), event));
    }
    // The properties of the last event of that name.
    rt::Value propertiesOf(const std::string& event) const
    {
        // The index is tested before it is decremented, so 3 events are visited as 2, 1, 0 and an
        // empty list is not entered, with no wrap of the unsigned index. The two lists must run in
        // parallel, one set of properties for each event.
        for (std::size_t i = game.events.size(); i-- > 0;)
            if (game.events[i] == event)
                return game.eventProperties[i];
        // A default value stands for an event that was not logged; use `logged` to tell that from
        // empty properties.
        return rt::Value();
    }
    bool called(const std::string& name) const
    {
        return std::find(screens->calls.begin(), screens->calls.end(), name) != screens->calls.end();
    }

    // Declared first, so that it outlives the stage, the screens and the game.
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<RecordingScreenManager> screens {std::make_shared<RecordingScreenManager>()};
    FakeGame game;
    // Goes up only after flowWaits has registered its listener.
    int closes {0};

private:
    // Kept so that a later flowWaits can remove exactly this listener.
    Listener<>::Ref _flow;
};

} // namespace brimble::testing
