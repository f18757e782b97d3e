/*
 * Shows a promotion with one visible button whose colour follows the parity of the player's id,
 * and tracks which colour was shown and tapped. Arriving on the stage builds the content, then
 * picks the button, and only then logs the display, because that event needs the colour. The
 * chosen colour is kept so that the tap's event carries the same value before the app is launched
 * and the screen closes.
 */
#include "ui/interstitials/NatterlyInterstitial1.h"

#include "core/seams/IGame.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "platform/MobileAppsUtil.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Value.h"
#include "ui/UIUtils.h"
#include "ui/popups/FeaturePopUp.h"

#include <cmath>

namespace brimble {

const rt::ClassInfo& NatterlyInterstitial1::classRecord()
{
    // The static reference makes the declaration run once, on the first call; later calls return
    // the same record.
    static const rt::ClassInfo& info = declareScreen("NatterlyInterstitial1",
        [](const std::shared_ptr<Interstitial>& entry) { return make<NatterlyInterstitial1>(entry); });
    return info;
}
const rt::ClassInfo& NatterlyInterstitial1::classInfo() const
{
    return classRecord();
}

NatterlyInterstitial1::NatterlyInterstitial1(std::shared_ptr<Interstitial> interstitial)
    : InterstitialScreen(std::move(interstitial))
{
}

void NatterlyInterstitial1::onAddedToStage()
{
    InterstitialScreen::onAddedToStage();
    // The button set-up at the end of this method looks its parts up in _content, so this must
    // come first.
    _content = addCentred("InterstitialGetNatterly");
    FeaturePopUp::setText(requirePart<rt::TextField>(_content, "titleTextField"), "NATTERLY_INTERSTITIAL_TITLE");
    auto descriptionTextField = requirePart<rt::TextField>(_content, "descriptionTextField");
    FontManager::setFormatedText(descriptionTextField,
        FeaturePopUp::replaceFirst(
            TranslationManager::getText("NATTERLY_INTERSTITIAL_DESCRIPTION"), "{newline}", "\n\n"));
    UIUtils::autosize(descriptionTextField);
    UIUtils::verticalCenterTextfield(descriptionTextField);
    setUpButton();
}

void NatterlyInterstitial1::setUpButton()
{
    auto green = requirePart(_content, "getNatterlyGreenButton");
    auto yellow = requirePart(_content, "getNatterlyYellowButton");
    FeaturePopUp::setText(requirePart<rt::TextField>(green, "textfield"), "GET_NATTERLY_BUTTON");
    FeaturePopUp::setText(requirePart<rt::TextField>(yellow, "textfield"), "GET_NATTERLY_BUTTON");
    // Both buttons are wired alike before the variant is known; hiding one below leaves a single
    // button to tap.
    onClick(green, [this] { onButtonClick(); });
    onClick(yellow, [this] { onButtonClick(); });
    IGame* game = IGame::instance();
    auto user = game ? game->getUser() : nullptr;
    // Id "42" leaves remainder 0 and gives yellow, id "7" leaves 1 and gives green.
    const double number = rt::Value(user ? user->getUserId() : std::string()).toNumber();
    // NaN, an id that is not a number, is odd here: the green variant.
    const bool even = std::fmod(number, 2) == 0;
    _buttonColor = even ? "yellow" : "green";
    if (green)
        green->setVisible(!even);
    if (yellow)
        yellow->setVisible(even);
    // The interstitial controller leaves this screen's display event to it: it carries the colour.
    logEvent("Display Interstitial " + id(), rt::Value::object({{"buttonColor", _buttonColor}}));
}

void NatterlyInterstitial1::onButtonClick()
{
    playClick();
    // The close comes last, so the event and the launch are done while the screen is still open.
    logEvent("Interstitial Action " + id(), rt::Value::object({{"buttonColor", _buttonColor}}));
    MobileAppsUtil::launchNatterly();
    closeInterstitial(true);
}

} // namespace brimble
