#pragma once

// The game's services the link actions reach, recorded: a signed-in platform user ("me1"), the
// recording screen manager behind a fake game, and the quiz, challenge and shop controllers.

#include "brimsdk/services/AccountService.h"
#include "core/translations/TranslationManager.h"
#include "logic/ProfileId.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "testing/RecordingScreenManager.h"
#include "testing/RecordingShopController.h"
#include "testing/brimsdk/AccountsTestLibrary.h"
#include "testing/core/FakeGame.h"

#include <memory>

namespace brimble::testing {

// Records the profile it opens as "showProfileScreen|ID|FBID|GRANDOID", so a test sees which reference
// the link resolved to.
class LinkScreenManager : public RecordingScreenManager {
public:
    void showProfileScreen(const std::shared_ptr<ProfileId>& profileId, const std::shared_ptr<PvPStatus>&) override
    {
        calls.push_back("showProfileScreen|" + (profileId ? profileId->getOpponentId().value_or("") : "") + "|"
            + (profileId ? profileId->getOpponentFacebookId().value_or("") : "") + "|"
            + (profileId ? profileId->getOpponentGrandoId().value_or("") : ""));
    }
};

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
    std::shared_ptr<LinkScreenManager> screens {std::make_shared<LinkScreenManager>()};
    QuizController quiz;
    PvPController pvp;
    RecordingShopController shop;
};

} // namespace brimble::testing
