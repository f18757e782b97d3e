/*
 * Gives each test clean shared state and points the UI globals and the game object at a stage, a
 * recording screen manager and a session owned by the test. All the wiring happens in the
 * constructor, so a test body can begin by passing a screen to show() and then read what the
 * screen asked for through callsOf(). The destructor empties the stage and drains the loop before
 * the last reset, and its steps depend on that order.
 */
#pragma once

// What the set-up screens' tests share: a 640 by 960 stage at scale 1, the symbols and their
// widget bases, the English texts, the registry with the set-up screens, and a signed-in player
// "me" whose screen manager records what is asked of it.

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ShopController.h"
#include "logic/proxy/SessionProxy.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"
#include "ui/UIUtils.h"
#include "ui/screens/setup/SetupScreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace brimble::testing {

// A test can supply another game type if it is default-constructible and has assignable userId,
// user, screens and sessionProxy members.
template<typename Game = FakeGame> class SetupScreensFixture : public ::testing::Test {
protected:
    SetupScreensFixture()
    {
        // Comes first: a reset any later could undo the registrations and globals set below.
        rt::testing::resetAll();
        Logger::setConsole([](const std::string&) {});
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
        UIUtils::stage = stage;
        TranslationManager::init();
        SetupScreens::registerAll(ScreenRegistry::instance());
        game.userId = "me";
        game.user = std::make_shared<User>();
        game.user->setUserId("me");
        game.screens = screens;
        game.sessionProxy = session;
        session->setUser(game.user);
        ShopController::setPlaylistToTry(nullptr);
    }
    ~SetupScreensFixture() override
    {
        // Screens leave before the loop is drained, so that work queued by their removal still
        // runs while the game and controllers exist.
        while (stage->numChildren() > 0)
            stage->removeChildAt(0);
        loop.runUntilIdle();
        ShopController::setPlaylistToTry(nullptr);
        rt::testing::resetAll();
    }
    // On the stage, one frame later.
    template<typename T> std::shared_ptr<T> show(std::shared_ptr<T> screen)
    {
        stage->addChild(screen);
        loop.stepFrames(1);
        return screen;
    }
    int callsOf(const std::string& name) const
    {
        // Matches whole names: one recorded twice gives 2, one never recorded gives 0.
        return static_cast<int>(std::count(screens->calls.begin(), screens->calls.end(), name));
    }

    // Declared first, so it is built before the members below and destroyed after them.
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    Game game;
    std::shared_ptr<RecordingScreenManager> screens {std::make_shared<RecordingScreenManager>()};
    std::shared_ptr<SessionProxy> session {std::make_shared<SessionProxy>()};
    PvPController pvp;
    QuizController quiz;
};

} // namespace brimble::testing
