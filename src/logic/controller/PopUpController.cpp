/*
 * Decides whether the e-mail validation reminder may appear now, by taking the player's game count
 * through a row of early returns. The check is static and reads the game singleton, so it needs no
 * controller instance.
 */
#include "logic/controller/PopUpController.h"

#include "core/seams/IBBFacebook.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConstants.h"
#include "logic/User.h"
#include "logic/controller/SessionController.h"

namespace brimble {

PopUpController::PopUpController()
{
    _instance = this;
}

PopUpController::~PopUpController()
{
    if (_instance == this)
        _instance = nullptr;
}

void PopUpController::showEmailValidationPopUp()
{
    IGame* game = IGame::instance();
    std::shared_ptr<User> user = game ? game->getUser() : nullptr;
    if (!user)
        return;
    // Equality, not "at least": with a threshold of 10, counts of 9 and 11 both return here and
    // only 10 goes on.
    if (user->getGamesSinceValidateEmailPopUp() != GameConstants::gamesBetweenValidateEmailPopUp
        || user->hasValidatedEmail())
        return;
    // A placeholder account has no address to validate; past the threshold the count goes on.
    SessionController* session = SessionController::instance();
    if (!session || session->isCurrentUserDummy())
        return;
    if (const auto& facebook = game->facebookInterface(); facebook && facebook->isLogIn())
        return;
    user->setGamesSinceValidateEmailPopUp(0);
    if (const auto& screens = game->screenManager())
        screens->showValidateEmailPopUp();
}

} // namespace brimble
