/*
 * Shows the sign-up invitation and leads into the sign-up screen from its button. The title,
 * description and button are filled as soon as the screen reaches the stage, while the bubble's
 * text waits for the art's "BubbleCreated" event. A tap marks the game as a trial, leaves the
 * challenge flow and then asks the screen manager for the sign-up screen. Leaving the stage stores
 * the star info through the controller.
 */
#include "ui/interstitials/SignUpDummyUserInterstitial.h"

#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/InterstitialController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/UIUtils.h"
#include "ui/popups/FeaturePopUp.h"

namespace brimble {

const rt::ClassInfo& SignUpDummyUserInterstitial::classRecord()
{
    // The static reference is set on the first call only, so the screen is declared once and later
    // calls return the same record.
    static const rt::ClassInfo& info = declareScreen("SignUpDummyUserInterstitial",
        [](const std::shared_ptr<Interstitial>& entry) { return make<SignUpDummyUserInterstitial>(entry); });
    return info;
}
const rt::ClassInfo& SignUpDummyUserInterstitial::classInfo() const
{
    return classRecord();
}

SignUpDummyUserInterstitial::SignUpDummyUserInterstitial(std::shared_ptr<Interstitial> interstitial)
    : InterstitialScreen(std::move(interstitial))
{
}

void SignUpDummyUserInterstitial::onAddedToStage()
{
    InterstitialScreen::onAddedToStage();
    _content = addCentred("InterstitialSignUpDummyUser");
    // The bubble's field is looked up in the handler and not in setup(), which runs before that
    // event is handled.
    _content->addEventListener("BubbleCreated", this, &SignUpDummyUserInterstitial::onBubbleCreated);
    setup();
}

void SignUpDummyUserInterstitial::setup()
{
    FeaturePopUp::setText(requirePart<rt::TextField>(_content, "titleTextfield"), "SIGNUP_DUMMY_INTERSTITIAL_TITLE");
    FeaturePopUp::setText(
        requirePart<rt::TextField>(_content, "createAccountButton.textfield"), "SIGNUP_DUMMY_INTERSTITIAL_BUTTON");
    auto descriptionTextfield = requirePart<rt::TextField>(_content, "descriptionTextfield");
    FontManager::setFormatedText(descriptionTextfield,
        FeaturePopUp::replaceFirst(
            TranslationManager::getText("SIGNUP_DUMMY_INTERSTITIAL_DESCRIPTION"), "{newline}", "\n\n"));
    // Shrinking comes before centring, because a smaller font changes the text height that the
    // centring depends on.
    UIUtils::reduceFontSizeIfHeightTooBig(descriptionTextfield, 5);
    UIUtils::verticalCenterTextfield(descriptionTextfield);
    onClick(requirePart(_content, "createAccountButton"), [this] { onButtonClick(); });
}

void SignUpDummyUserInterstitial::onBubbleCreated()
{
    // The bubble announces itself once its frames have made it.
    auto field = requirePart<rt::TextField>(_content, "bubble.textfield");
    TranslationManager::setText(field, "SIGNUP_DUMMY_INTERSTITIAL_BUBBLE");
    UIUtils::reduceFontSizeIfHeightTooBig(field, 5);
    UIUtils::verticalCenterTextfield(field);
}

void SignUpDummyUserInterstitial::onButtonClick()
{
    playClick();
    GameConstants::isTrial = true;
    // The sign-up screens replace this one: the challenge flow is let go, not announced to.
    leaveFlow();
    // Without a game or a screen manager no screen is shown, yet the action is still tracked
    // below.
    if (IGame* game = IGame::instance())
        if (const auto& screens = game->screenManager())
            screens->showSignupScreen();
    trackAction();
}

void SignUpDummyUserInterstitial::removedFromStage()
{
    // This runs however the screen leaves the stage, so the info is stored even when the button
    // was not tapped.
    if (InterstitialController* controller = InterstitialController::instance())
        controller->storeStarInterstitialInfo(3);
}

} // namespace brimble
