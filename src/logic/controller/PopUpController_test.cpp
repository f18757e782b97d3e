#include "logic/controller/PopUpController.h"

#include "app/seams/FakeGame.h"
#include "app/settings/GameConstants.h"
#include "logic/User.h"
#include "testing/RecordingScreenManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brimble {
namespace {

// The reminder shows at the threshold exactly, for a player who is neither on the social network
// nor without an address, and only then starts the count again.
TEST(PopUpController, TheValidationReminderShowsAtTheThresholdOnly)
{
    struct Case {
        int games;
        bool facebook;
        bool shown;
        int countAfter;
    };
    GameConstants::resetToDefaults();
    const int threshold = GameConstants::gamesBetweenValidateEmailPopUp;
    for (const Case& c : std::vector<Case> {{threshold - 1, false, false, threshold - 1},
             {threshold, false, true, 0}, {threshold + 1, false, false, threshold + 1},
             {threshold, true, false, threshold}}) {
        SCOPED_TRACE(c.games);
        testing::FakeGame game;
        auto screens = std::make_shared<testing::RecordingScreenManager>();
        game.screens = screens;
        game.facebookLoggedIn = c.facebook;
        game.user = std::make_shared<User>();
        game.user->setGamesSinceValidateEmailPopUp(c.games);
        PopUpController controller;
        PopUpController::showEmailValidationPopUp();
        EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "showValidateEmailPopUp"), c.shown ? 1 : 0);
        EXPECT_EQ(game.user->getGamesSinceValidateEmailPopUp(), c.countAfter);
    }

    // No player record: nothing.
    testing::FakeGame game;
    PopUpController::showEmailValidationPopUp();
}

} // namespace
} // namespace brimble
