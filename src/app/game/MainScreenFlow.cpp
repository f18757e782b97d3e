/*
 * Chooses between the sign-up screen and the home screen from the platform's sign-in answer, and
 * takes a player out of the game again. Both paths put up the loading screen first, then wait on
 * futures whose callbacks hold the flow weakly and take the loading screen down. They share
 * GameConstants::isTrial: a player with that mark is sent to sign-up whatever the platform
 * answers, and logout clears it so that the next sign-in is judged afresh.
 */
#include "app/game/MainScreenFlow.h"

#include "app/game/Game.h"
#include "app/game/GameControllers.h"
#include "brimsdk/anes/IDeviceIdProvider.h"
#include "brimsdk/services/LoginService.h"
#include "core/log/AnalyticsConstants.h"
#include "core/seams/IBBFacebook.h"
#include "core/seams/ILocalDiscovery.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConstants.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/DeepLinkingController.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/TrackingController.h"
#include "logic/proxy/MatchProxy.h"
#include "logic/proxy/OffersProxy.h"
#include "logic/proxy/ProfileProxy.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/vo/DisplayedFriends.h"
#include "logic/vo/FacebookFriend.h"
#include "ui/generic/Subscriptions.h"

#include <string>

namespace brimble {

MainScreenFlow::MainScreenFlow(Game& game, GameControllers& controllers)
    : _game(game)
    , _controllers(controllers)
{
}

void MainScreenFlow::showMainScreen()
{
    _game.screenManager()->removeLowPopup();
    _game.showLoadingScreen();
    if (PvPController* pvp = PvPController::instance())
        pvp->disableDiscovery();

    using Result = Either<Failure, rt::Value>;
    // The trial mark is read when the answer arrives, not when the question is asked, so a change
    // made during the wait still counts.
    brim::LoginService::instance()
        .isUserLoggedIn()
        ->mapResult([](const Result& result) {
            // A guest made without sign-up is sent to the sign-up screen even when signed in.
            return GameConstants::isTrial ? Result::Left(Failure()) : result;
        })
        ->onResult([self = weakSelf(this)](const Result& result) {
            auto flow = self.lock();
            if (!flow)
                return;
            Game& game = flow->_game;
            game.removeLoadingScreen();
            // Left is either the platform's own answer or the one mapResult put in its place for a
            // trial player.
            if (result.isLeft()) {
                game.screenManager()->showSignupScreen();
                return;
            }
            auto user = game.getUser();
            // The user's flag becomes the global mark here, so a later showMainScreen already ends
            // in the Left branch above until logout resets it.
            if (user && user->hasFlag("NewTrialAccount")) {
                GameConstants::isTrial = true;
                game.screenManager()->showSignupScreen();
                return;
            }
            const auto& session = game.session();
            game.screenManager()->showPlayScreen(
                FacebookFriend::listFromValue(session->getFriendsArray(), "showPlayScreen"),
                DisplayedFriends::fromValue(session->getDisplayedFriends()).value_or(DisplayedFriends {}));
            flow->_controllers.session()->refreshSession(false);
            flow->_controllers.deepLinking()->landed();
        });
}

void MainScreenFlow::logout()
{
    _game.showLoadingScreen();
    _game.logEvent(std::string(AnalyticsConstants::LOG_OUT_EVENT));
    // A link taken on the sign-in screens opens for the next player, once home.
    _controllers.deepLinking()->holdUntilSessionStarts();

    // 2. The platform logout, once the sign-in state is known.
    brim::LoginService& login = brim::LoginService::instance();
    FuturePtr<rt::Value> platformLogout
        = login.isUserLoggedIn()->chain([] { return brim::LoginService::instance().logOut(); });

    // 3. The device ids again, then the accounts this device can sign in with.
    std::weak_ptr<MainScreenFlow> self = weakSelf(this);
    // Stays null without a device id provider; the sign-up screen then waits for the platform
    // logout alone.
    FuturePtr<rt::Value> deviceFuture;
    if (const auto& deviceIds = _game.deviceIdProvider()) {
        // chainResult runs on success and failure alike, so the accounts are asked for even when
        // the ids could not be read. Only the tracking event depends on the flow still being
        // there.
        deviceFuture = deviceIds->init()->chainResult([self] {
            if (auto flow = self.lock()) {
                flow->_controllers.tracking()->logEvent(std::string(AnalyticsConstants::IDFA_TRACKING),
                    rt::Value::object({{"isPresent", flow->_game.deviceIdProvider()->getIDFA().has_value()}}));
            }
            return brim::LoginService::instance().getPotentialAccounts();
        });
    }

    // 4.
    auto user = _game.getUser();
    // The token and the id are read before removeLocally and the purges below clear the player. A
    // user with an empty token gets no server call but is still removed locally.
    if (user && !user->serverToken().empty())
        _game.serverCallManager()->logout(user->getUserId(), _game.getDeviceType());
    // 5.
    if (user)
        user->removeLocally();
    _game.facebookInterface()->logout();
    GameConstants::isTrial = false;
    // 6.
    _game.session()->purge();
    _game.offers()->purge();
    _game.matchProxy()->purge();
    _game.profileProxy()->purge();
    if (MusicShopController* musicShop = MusicShopController::instance())
        musicShop->purge();
    // 7.
    _controllers.forgetPlayer();
    // 8.
    _game.localDiscoveryManager()->stopAssistant();
    // 9.
    FuturePtr<rt::Value> joined = deviceFuture ? platformLogout->join(deviceFuture) : platformLogout;
    joined->onResult([self] {
        auto flow = self.lock();
        if (!flow)
            return;
        // Sign-up goes up before the loading screen comes down, so the emptied game is not shown
        // in between.
        flow->_game.screenManager()->showSignupScreen();
        flow->_game.removeLoadingScreen();
    });
}

} // namespace brimble
