/*
 * Opens the Tapjoy offers if a connection instance exists, else logs a warning and tries to show a
 * popup; the result tells the caller which path ran.
 */
#include "ui/tab/OfferWall.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/TranslationManager.h"
#include "platform/native/TapjoyAIR.h"

namespace brimble {

bool OfferWall::open()
{
    IGame* game = IGame::instance();
    if (TapjoyAIR* tapjoy = TapjoyAIR::getTapjoyConnectInstance()) {
        tapjoy->setUserID(game ? game->getUserId() : std::string());
        tapjoy->showOffers();
        return true;
    }
    Logger::warn("OfferWall", "the offer wall is not available on this device");
    // With no game or screen manager, the log line is the only sign of failure.
    if (game && game->screenManager()) {
        game->screenManager()->showOneButtonPopup(TranslationManager::getText("OFFERWALL_UNAVAILABLE_TITLE"),
            TranslationManager::getText("OFFERWALL_UNAVAILABLE_TEXT"), nullptr, TranslationManager::getText("OK_BTN"));
    }
    return false;
}

} // namespace brimble
