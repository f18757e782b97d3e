#pragma once

// The game's services the link actions reach, recorded: a signed-in platform user ("me1"), the
// stand-in screen manager behind a fake game, and the quiz, challenge and shop controllers.

#include "app/seams/FakeGame.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/AccountsTestLibrary.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ShopController.h"
#include "ui/TranslationManager.h"
#include "ui/popups/ScreenManager.h"

#include <memory>

namespace brimble::testing {

class DeepLinkTestFixture : public brim::testing::AccountsTestLibrary {
protected:
    DeepLinkTestFixture()
    {
        game.screens = screens;
        game.userId = "g1";
        TranslationManager::importTextForLocale("en");
    }

    void signIn()
    {
        brim::Brim::accountService().processMeData(rt::Value::object({{"userId", "me1"}}));
        brim::Brim::setMeID(std::string("me1"));
    }

    FakeGame game;
    std::shared_ptr<ScreenManager> screens {std::make_shared<ScreenManager>(nullptr)};
    QuizController quiz;
    PvPController pvp;
    ShopController shop;
};

} // namespace brimble::testing
