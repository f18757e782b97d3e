/*
 * Fills the art clip with texts and pictures once the screen reaches the stage, then lets the
 * player write one message to the opponent of the active challenge. Typing runs onTextInput, which
 * updates the counter and the send button. A click and the Enter key meet in onSend, which hands
 * the text to ChatController and leaves the waiting, the outcome and the closing to the base
 * class. The handlers find their parts by dotted path inside _content, so _content has to be set
 * before any of them runs.
 */
#include "ui/interstitials/ThankYou2Interstitial.h"

#include "art/widgets/KivTextBox.h"
#include "art/widgets/SendButton.h"
#include "core/seams/IGame.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/PvPController.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Text.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/FeaturePopUp.h"

namespace brimble {

const rt::ClassInfo& ThankYou2Interstitial::classRecord()
{
    // The static makes the declaration happen once, on the first call. Passing the base's record
    // as an argument means the base is declared before this class.
    static const rt::ClassInfo& info = declareScreen(
        "ThankYou2Interstitial",
        [](const std::shared_ptr<Interstitial>& entry) { return make<ThankYou2Interstitial>(entry); },
        &ThankYouInterstitialScreen::classRecord());
    return info;
}
const rt::ClassInfo& ThankYou2Interstitial::classInfo() const
{
    return classRecord();
}

ThankYou2Interstitial::ThankYou2Interstitial(std::shared_ptr<Interstitial> interstitial)
    : ThankYouInterstitialScreen(std::move(interstitial))
{
    // The status is fetched once and kept for the screen's whole life. Without a controller _pvp
    // stays null, and the screen then leaves the opponent's name and picture out.
    if (PvPController* pvp = PvPController::instance())
        _pvp = pvp->getActivePvpStatus();
}

void ThankYou2Interstitial::onAddedToStage()
{
    ThankYouInterstitialScreen::onAddedToStage();
    _content = addCentred("InterstitialSendThankyou2");
    FeaturePopUp::setText(requirePart<rt::TextField>(_content, "textfields.title"), "THANKYOU2_INTERSTITIAL_TITLE");
    std::string description = TranslationManager::getText("THANKYOU2_INTERSTITIAL_DESC");
    if (_pvp && !_pvp->getOpponentName().empty())
        description = FeaturePopUp::replaceFirst(description, "{opponentName}", _pvp->getOpponentName());
    if (auto field = requirePart<rt::TextField>(_content, "textfields.description")) {
        FontManager::setFormatedText(field, description);
        UIUtils::autosize(field);
        UIUtils::verticalCenterTextfield(field);
    }
    FeaturePopUp::setText(
        requirePart<rt::TextField>(_content, "textfields.longerMusic.textfield"), "VIP_FEATURE_LONGER_MUSIC_CLIPS");
    FeaturePopUp::setText(requirePart<rt::TextField>(_content, "textfields.hd.textfield"), "VIP_FEATURE_SOUND_QUALITY");
    auto box = requirePart<KivTextBox>(_content, "textInput");
    auto input = requirePart<rt::TextField>(_content, "textInput.text");
    FontManager::setFormatedText(input,
        FeaturePopUp::replaceFirst(
            TranslationManager::getText("THANKYOU2_INTERSTITIAL_TEMPLATE"), "{smiley}", "\\m/(^o~)\\m/"));
    FeaturePopUp::setText(requirePart<rt::TextField>(_content, "button.textfield"), "SEND_BTN");
    // The input already holds the template text here, but the listener is attached only
    // afterwards, so the button waits for the player's own first change.
    setSendEnabled(false);
    onClick(requirePart(_content, "button"), [this] { onSend(); });
    input->addEventListener(rt::Event::CHANGE, this, &ThankYou2Interstitial::onTextInput);
    input->setMaxChars(MAX_CHARS);
    // The text box is a part of this screen, so a shared pointer in its callback would make the
    // two keep each other alive. Locking the weak one first ensures that `this` still exists when
    // Enter arrives.
    std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
    box->onEnterPressed = [this, weak] {
        if (auto alive = weak.lock())
            onSend();
    };
    box->removeTextOnFocus = true;
    setSendEnabled(false);
    requirePart<rt::TextField>(_content, "limitIndicatorTextfield")->setText("");
    if (auto vip = part(_content, "userPicture.vipIcon", "not every picture clip carries a VIP badge"))
        vip->setVisible(false);
    IGame* game = IGame::instance();
    // Both a missing game and a missing or empty id skip the load.
    if (auto id = game ? game->getUserFacebookId() : std::nullopt; id && !id->empty())
        PictureManager::loadOtherUserPicture(
            *id, {}, pictureAt(70, 70, 0, 0, true), requirePart(_content, "userPicture.picture"), false);
    if (_pvp && _pvp->getOpponentFacebookId() && !_pvp->getOpponentFacebookId()->empty())
        PictureManager::loadOtherUserPicture(*_pvp->getOpponentFacebookId(), {}, pictureAt(70, 70, 0, 0, true),
            requirePart(_content, "oppPicture.picture"), false);
}

void ThankYou2Interstitial::setSendEnabled(bool enabled)
{
    // The widget's switch means "disabled", so the flag is turned round here.
    requirePart<SendButton>(_content, "button")->setDisable(!enabled);
}

void ThankYou2Interstitial::onTextInput()
{
    auto input = requirePart<rt::TextField>(_content, "textInput.text");
    if (!input)
        return;
    // Length is counted in UTF-16 units, not bytes or visible characters. Three letters and one
    // emoji outside the basic plane give n = 5, and the indicator shows 95/100.
    const int n = static_cast<int>(rt::utf16Length(input->text()));
    requirePart<rt::TextField>(_content, "limitIndicatorTextfield")
        ->setText(std::to_string(MAX_CHARS - n) + "/" + std::to_string(MAX_CHARS));
    auto button = requirePart<SendButton>(_content, "button");
    // The button is touched only when its state has to flip: the first character enables it,
    // deleting the last one disables it, and changes in between leave it alone.
    const bool disabled = button && button->disable();
    if (disabled && n > 0)
        setSendEnabled(true);
    else if (!disabled && n == 0)
        setSendEnabled(false);
}

void ThankYou2Interstitial::onSend()
{
    // One message per screen: Enter again while the first is on its way sends nothing.
    if (isSending())
        return;
    auto input = requirePart<rt::TextField>(_content, "textInput.text");
    const std::string message = input ? input->text() : std::string();
    if (ChatController* chat = ChatController::instance())
        chat->sendMessage(_pvp, message, "unlimitedMessage", std::nullopt, "interstitial thankyou2");
    // Raises the flag that isSending() reads, which is what turns a second Enter away. It runs
    // even when there is no chat controller; the base's time-out then ends the screen as a failed
    // send.
    showSendingMessage();
    trackAction();
    playClick();
}

} // namespace brimble
