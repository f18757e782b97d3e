/*
 * Presents two offers side by side: free coins for validating an email address, and a free
 * playlist for signing in with Facebook. The email path closes the screen at once and then starts
 * the pairing. The Facebook path keeps the screen open through two asynchronous steps, first the
 * pairing and then the request for the free playlist, and onFreePlaylistAnswer ends it. Each step
 * holds the screen weakly, so an answer that comes after its destruction is ignored.
 */
#include "ui/interstitials/FreeCoinsFreePlaylistInterstitial.h"

#include "async/Future.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/ShopController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/popups/FeaturePopUp.h"

namespace brimble {

const rt::ClassInfo& FreeCoinsFreePlaylistInterstitial::classRecord()
{
    static const rt::ClassInfo& info = declareScreen("FreeCoinsFreePlaylistInterstitial",
        [](const std::shared_ptr<Interstitial>& entry) { return make<FreeCoinsFreePlaylistInterstitial>(entry); });
    return info;
}
const rt::ClassInfo& FreeCoinsFreePlaylistInterstitial::classInfo() const
{
    return classRecord();
}

FreeCoinsFreePlaylistInterstitial::FreeCoinsFreePlaylistInterstitial(std::shared_ptr<Interstitial> interstitial)
    : InterstitialScreen(std::move(interstitial))
{
}

void FreeCoinsFreePlaylistInterstitial::onAddedToStage()
{
    InterstitialScreen::onAddedToStage();
    _content = addCentred("InterstitialFreeCoinsFreePlaylist");
    setupContent();
}

void FreeCoinsFreePlaylistInterstitial::setupContent()
{
    // Each pair joins the path of a text field to its translation key. A dot in the path steps
    // into a child, so "validateEmailButton.textfield" is the field inside that button. Every path
    // must exist in the symbol with a text field at its end.
    const std::pair<const char*, const char*> texts[] = {{"freeCoinsTextField", "FREE_COINS"},
        {"validateEmailTextField", "VALIDATE_EMAIL"}, {"validateEmailButton.textfield", "VALIDATE_NOW"},
        {"orLabel", "OR"}, {"freePlaylistTextField", "FREE_PLAYLIST"},
        {"chooseAnyPlaylistTextField", "PLAYLIST_FREE_IF_FACEBOOK"}, {"signInFacebookButton.text", "SIGN_IN_FACEBOOK"}};
    for (const auto& [path, key] : texts)
        FeaturePopUp::setText(requirePart<rt::TextField>(_content, path), key);
    onClick(requirePart(_content, "validateEmailButton"), [this] { onActionValidate(); });
    onClick(requirePart(_content, "signInFacebookButton"), [this] { onActionFacebook(); });
}

// The screen closes before the pairing starts and does not wait for its result.
void FreeCoinsFreePlaylistInterstitial::onActionValidate()
{
    playClick();
    closeInterstitial(true);
    IGame* game = IGame::instance();
    // With no game or no user, the pairing starts with an empty email address.
    auto user = game ? game->getUser() : nullptr;
    if (MobileAuthController* auth = MobileAuthController::instance())
        auth->pairEmail(user ? user->getEmail() : std::string());
    // The flag is set as soon as the pairing has been asked for, whatever its outcome.
    if (SessionController* session = SessionController::instance())
        session->backendProbablyUpdated = true;
}

void FreeCoinsFreePlaylistInterstitial::onActionFacebook()
{
    playClick();
    MobileAuthController* auth = MobileAuthController::instance();
    if (!auth)
        return;
    // Pairing can outlast the screen, so the callback goes on to facebookCallback only if the
    // screen still exists. Until then the screen stays open.
    std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
    // The controller may return no pairing, and then there is nothing to wait for.
    if (auto pairing = auth->pairWithFacebook())
        pairing->onSuccess([this, weak] {
            if (auto alive = weak.lock())
                facebookCallback();
        });
}

void FreeCoinsFreePlaylistInterstitial::facebookCallback()
{
    // The screen waits for the free playlist's answer: given, the shop opens in this screen's place
    // and the flow is let go; refused (a playlist already taken, an unreadable reply), the player is
    // told and the screen ends, handing back to the flow once.
    std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
    if (ShopController* shop = ShopController::instance())
        shop->addFreePlaylistAvailable([this, weak](bool given) {
            if (auto alive = weak.lock())
                onFreePlaylistAnswer(given);
        });
    // The game may be absent; the user and the screen manager are reached only through it, so both
    // steps are skipped then.
    IGame* game = IGame::instance();
    if (auto user = game ? game->getUser() : nullptr)
        user->setHasReceivedOneTimeFacebookOffer(true);
    if (game && game->screenManager())
        game->screenManager()->showLoadingScreen();
}

void FreeCoinsFreePlaylistInterstitial::onFreePlaylistAnswer(bool given)
{
    if (given) {
        // The return keeps the two endings apart: without it, a given playlist would also show the
        // error popup and close the screen a second way.
        leaveFlow();
        return;
    }
    // The popup needs the game, but the screen closes with or without it, so a refusal never
    // leaves the player stuck here.
    if (IGame* game = IGame::instance())
        game->showErrorPopup(TranslationManager::getText("SERVER_ERROR_POPUP_TITLE"),
            TranslationManager::getText("SERVER_ERROR_POPUP_BODY"), nullptr, false);
    closeInterstitial(false);
}

} // namespace brimble
