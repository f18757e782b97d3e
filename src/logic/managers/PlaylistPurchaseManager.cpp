/*
 * Runs one playlist purchase as a chain of callbacks: makePlaylistPurchase leads to the cash
 * check, then the confirmation, the server purchase and the reply. The steps share the fields
 * filled at the start, so isInPurchaseProcess has to stay true while the chain still needs them.
 * The callbacks hold a plain pointer to the manager, which must outlive the chain.
 */
#include "logic/managers/PlaylistPurchaseManager.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "logic/User.h"
#include "logic/controller/ShopController.h"
#include "logic/vo/Genre.h"

#include <cmath>

namespace brimble {

void PlaylistPurchaseManager::makePlaylistPurchase(const std::shared_ptr<Genre>& genre, const std::string& refScreen,
    const std::string& purchaseScenario, std::function<void()> purchaseCallback)
{
    // A dropped call leaves the running purchase's genre, scenario and callback as they are, and
    // its own callback is not kept.
    if (isInPurchaseProcess)
        return;
    ShopController* shop = ShopController::instance();
    if (!shop || !genre)
        return;
    // Set before checkEnoughCash, so that a callback which runs at once can already clear it.
    isInPurchaseProcess = true;
    Logger::info(
        "Playlist Purchase", "purchasing " + genre->getName().value_or("") + " with scenario " + purchaseScenario);
    currentGenre = genre;
    currentScenario = purchaseScenario;
    currentRefScreen = refScreen;
    playlistPurchaseCallback = std::move(purchaseCallback);
    shop->checkEnoughCash(
        currentGenre, [this] { onEnoughCash(); }, [this] { onNotEnoughCash(); });
}

void PlaylistPurchaseManager::onNotEnoughCash()
{
    isInPurchaseProcess = false;
}

void PlaylistPurchaseManager::onEnoughCash()
{
    if (ShopController* shop = ShopController::instance())
        shop->askConfirmationForPlaylistPurchase(
            currentGenre->getName().value_or(""), [this] { onPurchaseConfirmedByUser(); },
            [this] { onPurchaseCanceledByUser(); });
}

void PlaylistPurchaseManager::onPurchaseCanceledByUser()
{
    isInPurchaseProcess = false;
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->removePopup();
}

void PlaylistPurchaseManager::onPurchaseConfirmedByUser()
{
    ShopController* shop = ShopController::instance();
    if (!shop) {
        isInPurchaseProcess = false;
        return;
    }
    shop->purchasePlaylistOnServer(
        currentGenre, currentRefScreen, [this](const rt::Value& body) { onPurchaseCompleted(body); },
        [this] { onPurchaseFailed(); });
}

void PlaylistPurchaseManager::onPurchaseFailed()
{
    isInPurchaseProcess = false;
}

void PlaylistPurchaseManager::onPurchaseCompleted(const rt::Value& body)
{
    ShopController* shop = ShopController::instance();
    // Without a shop the reply is null, so the block below is skipped and only the flag is
    // cleared.
    rt::Value reply = shop ? shop->parsePurchasedPlaylistInfo(body) : rt::Value::null();
    IGame* game = IGame::instance();
    auto user = game ? game->getUser() : nullptr;
    if (reply.isObject()) {
        // The free-playlist count the server sends holds whatever the outcome.
        if (user && reply.hasOwn("freePlaylists")) {
            rt::Value free = reply.get("freePlaylists");
            if (free.isNumber() && std::isfinite(free.asNumber()))
                user->setNumberOfFreePlaylistsAvailable(free.toInt32());
            else
                Logger::error("Purchase Playlist Error", "\"freePlaylists\" is not a number; the count is kept");
        }
        // Only a purchase the server made goes on: no challenge is offered with a playlist that
        // was not bought, and no player means nothing to update.
        if (reply.hasOwn("cash") && user) {
            // A reply with "freePlaylists" 2 but no "cash" sets the free count to 2 and never gets
            // here; one with both also resets this counter.
            user->setCountGamesPlayedWithSamePlaylists(0);
            if (currentScenario == PURCHASE_AND_START_CHALLENGE_SCENARIO && shop)
                shop->askToStartChallengeWithPurchasedPlaylist(currentGenre->getId().value_or(""));
            if (playlistPurchaseCallback)
                playlistPurchaseCallback();
        }
    }
    // Cleared last: a makePlaylistPurchase call made from inside playlistPurchaseCallback still
    // finds the flag set and is dropped.
    isInPurchaseProcess = false;
}

} // namespace brimble
