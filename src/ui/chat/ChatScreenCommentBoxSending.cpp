/*
 * Keeps the character count and send button in step with the typed text, and takes a send request
 * from tap or Enter key to the registered callback. In the "powerupMessage" state a request first
 * needs a power-up in the user's balance and, unless a flag or setting skips it, a confirmation.
 * In other states it may pass through a smiley popup. The popups answer later, so their handlers
 * hold the box weakly and look up again what they need. A refusal gives the composer its text
 * field and outside-tap listener back.
 */
#include "ui/chat/ChatScreenCommentBox.h"

#include "art/widgets/SendButton.h"
#include "async/Future.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/ChatController.h"
#include "logic/pvp/PvPStatus.h"
#include "platform/MobileAppsUtil.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Text.h"
#include "ui/MovingNativeText.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/generic/Screen.h"
#include "ui/popups/NatterlyOrUsePowerUpPopUp.h"
#include "ui/popups/SendSmileysPopUp.h"

// What the composer sends: the typed text and its count, and the send request, paid for with a
// power-up once the free messages are used.
namespace brimble {

// Does nothing until a symbol exists. The count and send button are required parts of it, while
// the power-up parts are looked up as optional.
void ChatScreenCommentBox::updateLimitIndicator(bool textChanged)
{
    if (!_chatBox)
        return;
    const auto message = getMessage();
    // Unedited text counts as zero, so it leaves the full allowance and a disabled button. Length
    // is in UTF-16 units, so "hi" plus one emoji outside the basic plane counts as 4, not 3.
    const int length = message && _input->hasEditedText() ? static_cast<int>(rt::utf16Length(*message)) : 0;
    Screen::requirePart<rt::TextField>(_chatBox, "limitIndicatorTextfield")
        ->setText(std::to_string(MAX_CHARS - length) + "/" + std::to_string(MAX_CHARS));
    // onEnterPressed reads this disabled state back, so the Enter key obeys the same rule as the
    // button.
    Screen::requirePart<SendButton>(_chatBox, "sendButton")->setDisable(length == 0);
    if (_chatBoxState == "powerupMessage") {
        for (const char* name : {"itemNote", "powerUps"})
            if (auto f = Screen::part(_chatBox, name, "only the power-up composer has it"))
                f->setVisible(length > 0);
    }
    // Only a real change of text reaches the T9 check, which may move the composer; a plain
    // refresh of the count leaves it where it is.
    if (textChanged)
        _input->checkT9Activation(ChatComposerInput::nativeText(), length > 0);
}

void ChatScreenCommentBox::readyToSendMessage(rt::Event* event)
{
    // The stage's outside-tap listener never sees the send request.
    if (event)
        event->stopImmediatePropagation();
    const auto message = getMessage();
    // Returns before the composer is touched, so an empty request leaves the field and keyboard as
    // they were.
    if (!_input->hasEditedText() || !message || message->empty())
        return;
    // The field, panel and outside-tap listener go before any popup opens, so a tap on a popup is
    // not taken for a tap outside the composer. onUsePowerUpRefused restores the field and
    // listener.
    _input->hideNativeText();
    _input->removeInputPanel();
    _input->removeFocusOut();
    IGame* game = IGame::instance();
    if (_chatBoxState == "powerupMessage") {
        const auto user = game ? game->getUser() : nullptr;
        if (!user || user->powerups() <= 0) {
            if (!game || !game->screenManager())
                return;
            auto weak = weakSelf(this);
            auto bought = game->screenManager()->showBuyPowerUpsPopUp();
            if (bought) {
                // The balance is read anew once the purchase popup has answered. Confirmation
                // follows only if there is now at least one power-up to spend.
                bought->onResult([weak](const auto&) {
                    auto self = weak.lock();
                    IGame* g = IGame::instance();
                    const auto u = g ? g->getUser() : nullptr;
                    if (self && u && u->powerups() > 0)
                        self->showPowerUpConfirmationPopup();
                });
            }
            return;
        }
        // With this flag set the confirmation is skipped and the power-up is spent at once.
        if (user->hasFlag("DontShowAgainNatterlyOrUsePowerUpPopUp")) {
            if (SoundManager* sounds = SoundManager::instance())
                sounds->play(SoundBundler::SoundButtonClick);
            usePowerUpAndSendMessage();
            return;
        }
        showPowerUpConfirmationPopup();
        return;
    }
    if (!_sendButtonCallback)
        return;
    if (SoundManager* sounds = SoundManager::instance())
        sounds->play(SoundBundler::SoundButtonClick);
    const auto user = game ? game->getUser() : nullptr;
    if (user && user->hasFlag(SendSmileysPopUp::DONT_SHOW_AGAIN_SEND_SMILEY_POPUP)) {
        _sendButtonCallback();
        return;
    }
    auto weak = weakSelf(this);
    // The callback is checked again because the popup may be answered long after the request, when
    // the box may be gone.
    showSendSmileysPopUp()->onSuccess([weak] {
        if (auto self = weak.lock(); self && self->_sendButtonCallback)
            self->_sendButtonCallback();
    });
}

// Gives a future in every case, so the caller has one path whether or not a popup is shown.
IScreenManager::FuturePtr ChatScreenCommentBox::showSendSmileysPopUp()
{
    IGame* game = IGame::instance();
    const auto& chat = game ? game->chatController() : nullptr;
    const int every = GameConstants::messagesBetweenNatterlyPowerUpPopUp;
    // The test for a positive interval comes before the remainder, which would otherwise divide by
    // zero. With an interval of 10, counts of 0, 10 and 20 bring up the popup, and 11 does not.
    if (GameConstants::isNatterlyOut && every > 0 && chat && chat->messagesSentCount % every == 0
        && game->screenManager())
        return game->screenManager()->showPopUpWithFuture(
            SendSmileysPopUp::popUpClass(), {rt::Value(_pvpStatus->getOpponentBrimId().value_or(""))});
    // Already completed, so the caller goes on to send without a popup.
    return Future<rt::Value>::completed(rt::Value::null());
}

void ChatScreenCommentBox::onEnterPressed()
{
    if (_chatBox && Screen::requirePart<SendButton>(_chatBox, "sendButton")->disable())
        return;
    // Enter goes through the same steps as a tap. The event lives on the stack, so it is valid
    // only during this call.
    rt::MouseEvent click(rt::MouseEvent::CLICK, true, false);
    readyToSendMessage(&click);
    _input->removeInputPanel();
}

void ChatScreenCommentBox::showPowerUpConfirmationPopup()
{
    _input->removeFocusOut();
    IGame* game = IGame::instance();
    const auto user = game ? game->getUser() : nullptr;
    if (GameConstants::isNatterlyOut && game && game->chatController() && game->screenManager()) {
        auto weak = weakSelf(this);
        // Shared by both failure routes below. The composer is restored first; only then, if the
        // player chose the app, does it slide down and the app open.
        auto refused = [weak](bool openApp) {
            auto self = weak.lock();
            if (!self)
                return;
            self->onUsePowerUpRefused();
            if (openApp)
                self->slideDown(ChatComposerInput::nativeText());
            if (openApp)
                // The opponent's id is one path segment, whatever it holds.
                MobileAppsUtil::launchNatterly(
                    "/chat/contact/" + rt::encodeURIComponent(self->_pvpStatus->getOpponentBrimId().value_or("")));
        };
        // Two steps in turn: the blocking check must succeed before the choice popup opens. If the
        // check fails, it counts as a refusal that does not open the app.
        game->chatController()
            ->handleBlockingOnNatterly(_pvpStatus)
            ->onSuccess([weak, refused] {
                auto self = weak.lock();
                IGame* g = IGame::instance();
                if (!self || !g || !g->screenManager())
                    return;
                g->screenManager()
                    ->showPopUpWithFuture(
                        NatterlyOrUsePowerUpPopUp::popUpClass(), {rt::Value(self->_pvpStatus->getOpponentName())})
                    ->onSuccess([weak] {
                        if (auto box = weak.lock())
                            box->usePowerUpAndSendMessage();
                    })
                    ->onError([refused](const Failure& failure) {
                        // A failure that carries anything but a boolean true counts as a plain
                        // refusal.
                        const rt::Value& flag = failure.value();
                        refused(flag.isBoolean() && flag.asBoolean());
                    });
            })
            ->onError([refused] { refused(false); });
        return;
    }
    // A non-null user implies a non-null game, since the user was read from it; that is why game
    // is not tested again here.
    if (user && user->getShowChatConfirmationPowerUp() && game->chatController()) {
        auto weak = weakSelf(this);
        game->chatController()->showUsePowerUpConfirmationPopup(
            [weak] {
                if (auto self = weak.lock())
                    self->usePowerUpAndSendMessage();
            },
            [weak] {
                if (auto self = weak.lock())
                    self->onUsePowerUpRefused();
            });
        return;
    }
    usePowerUpAndSendMessage();
}

void ChatScreenCommentBox::usePowerUpAndSendMessage()
{
    IGame* game = IGame::instance();
    const auto user = game ? game->getUser() : nullptr;
    // Checked here as well because popups may have been open since the first check, and the
    // balance may have changed.
    if (!user || user->powerups() <= 0)
        return; // none left: nothing is spent and nothing sent
    user->usePowerUp();
    if (_sendButtonCallback)
        _sendButtonCallback();
}

// Takes back what readyToSendMessage put away, so the player can edit the text or try again.
void ChatScreenCommentBox::onUsePowerUpRefused()
{
    setMouseEnabled(true);
    _input->addFocusOut();
    _input->displayNativeText();
}

} // namespace brimble
