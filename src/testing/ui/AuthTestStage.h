#pragma once

// What the sign-in screens' tests share: the symbols, texts and stage the screens need, the one
// container on that stage, and the moves of a player: let a slide end, type into a native field.

#include "ui/screens/authentication/AuthNavigationContainer.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "brimsdk/core/BrimPotentialAccount.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "ui/NativeText.h"
#include "ui/UIUtils.h"
#include "ui/screens/authentication/AuthAbstractScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimble::testing {

struct AuthTestStage {
    // First, so that it drives everything built after it and outlives it.
    rt::testing::ManualLoop loop;

    AuthTestStage()
    {
        rt::testing::resetAll();
        Logger::setConsole([](const std::string&) {});
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
        UIUtils::stage = stage;
        TranslationManager::init();
        AuthNavigationContainer::registerScreen(ScreenRegistry::instance());
        AuthAbstractScreen::accountsSource = [this] { return accounts; };
        container = AuthNavigationContainer::instance();
        stage->addChild(container);
    }
    ~AuthTestStage()
    {
        while (stage->numChildren() > 0)
            stage->removeChildAt(0);
        AuthAbstractScreen::accountsSource = nullptr;
        rt::testing::resetAll();
    }

    // The current screen's class without its package.
    std::string current() const
    {
        auto screen = container->currentScreen();
        return screen ? screen->classInfo().qualifiedName.substr(std::string("ui.screens.signin::").size()) : "none";
    }
    template<typename T> std::shared_ptr<T> screen() const
    {
        return std::dynamic_pointer_cast<T>(container->currentScreen());
    }
    // Lets a slide finish and the debounce of taps pass.
    void settle()
    {
        loop->stepFrames(NavigationContainer::SLIDE_FRAMES + 2);
        loop->advance(1100);
    }
    // Types into a native field through its keyboard, the field taking the focus first.
    static void type(std::string_view id, std::string_view text)
    {
        auto field = NativeText::getById(id);
        ASSERT_TRUE(field) << id;
        field->assignFocus();
        field->stageText()->typeKeys(text);
    }
    static std::string fieldText(std::string_view id)
    {
        auto field = NativeText::getById(id);
        return field ? field->text() : "(none)";
    }

    std::shared_ptr<rt::Stage> stage;
    std::vector<std::shared_ptr<brim::BrimPotentialAccount>> accounts;
    std::shared_ptr<AuthNavigationContainer> container;
};

} // namespace brimble::testing
