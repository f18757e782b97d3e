/*
 * Asks the server whether this build is still supported and acts on the answer: settings and
 * interstitials for a good build, logout and an update popup for an old one. The caller follows
 * the outcome through a future, while the popup leads on to goToAppStore. A separate pair of
 * methods keeps an offline popup standing by showing it again from its own dismissal. Callbacks
 * hold the check weakly and do nothing once it is gone.
 */
#include "app/game/VersionCheck.h"

#include "app/game/Game.h"
#include "async/TriggerFuture.h"
#include "core/log/Logger.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "core/util/DeviceUtil.h"
#include "logic/ServerCallManager.h"
#include "logic/interstitials/InterstitialManager.h"
#include "ui/generic/Subscriptions.h"

namespace brimble {

VersionCheck::VersionCheck(Game& game)
    : _game(game)
{
}

FuturePtr<rt::Value> VersionCheck::check()
{
    auto future = TriggerFuture<rt::Value>::create();
    Logger::info("checkVersion");
    _game.serverCallManager()->checkVersion([self = weakSelf(this), future](const rt::Value& answer) {
        auto check = self.lock();
        if (!check)
            return;
        Game& game = check->_game;
        // Only the boolean true passes. An answer without the field takes the unsupported path
        // below, logout included.
        if (answer.get("isRightVersion").strictEquals(rt::Value(true))) {
            Logger::info("checkVersion - SUCCESS", "isRightVersion = true");
            GameConstants::update(answer);
            if (answer.hasOwn("interstitials") && answer.get("interstitials").toBoolean()) {
                if (InterstitialManager* manager = InterstitialManager::instance()) {
                    manager->updateInterstitialsFromBackend(
                        answer.get("interstitials"), game.isCurrentUserVip() || GameConstants::isPremium);
                }
            }
            // Completed last, so whoever waits on the future already reads the updated constants
            // and interstitials.
            future->complete(true);
            return;
        }
        Logger::info("checkVersion - SUCCESS", "isRightVersion = false");
        // The logout comes before the popup, and the future fails without waiting for the player
        // to press the button.
        game.logout();
        game.screenManager()->showOneButtonPopup(
            TranslationManager::getText("UNSUPPORTED_VERSION_POPUP_TITLE"),
            TranslationManager::getText("UNSUPPORTED_VERSION_POPUP_BODY"),
            [self] {
                if (auto check = self.lock())
                    check->goToAppStore();
            },
            TranslationManager::getText("UPDATE_BTN"));
        future->fail(true);
    });
    return future;
}

void VersionCheck::goToAppStore()
{
    // The same flag picks within each store: a premium build on an Amazon device opens
    // PREMIUM_AMAZON_APP_URL, a free one on iOS FREE_ITUNES_APP_URL. Other platforms share one
    // default address.
    const bool premium = GameConstants::isPremium;
    if (DeviceUtil::isAndroid()) {
        if (_game.isAmazon())
            Game::openUrl(premium ? GameConstants::PREMIUM_AMAZON_APP_URL : GameConstants::FREE_AMAZON_APP_URL);
        else
            Game::openUrl(
                premium ? GameConstants::PREMIUM_GOOGLE_PLAY_APP_URL : GameConstants::FREE_GOOGLE_PLAY_APP_URL);
    } else if (DeviceUtil::isiOS()) {
        Game::openUrl(premium ? GameConstants::PREMIUM_ITUNES_APP_URL : GameConstants::FREE_ITUNES_APP_URL);
    } else {
        Game::openUrl(Game::DEFAULT_APP_URL());
    }
}

void VersionCheck::showNoInternetConnectionPopup()
{
    _game.showErrorPopup(TranslationManager::getText("NO_NETWORK_POPUP_TITLE"),
        TranslationManager::getText("NO_NETWORK_POPUP_BODY"), [self = weakSelf(this)] {
            if (auto check = self.lock())
                check->onNoInternetConnectionPopupDismissed();
        });
}

void VersionCheck::onNoInternetConnectionPopupDismissed()
{
    // Back online, the answer is dropped: no settings are applied and nobody is logged out. Still
    // offline, the popup is shown again, one round for each dismissal.
    if (_game.serverCallManager()->hasInternetConnection())
        _game.serverCallManager()->checkVersion([](const rt::Value&) {});
    else
        showNoInternetConnectionPopup();
}

} // namespace brimble
