/*
 * Decides whether the composer's text may go out and leads it through the popups that come before
 * sending. readyToSendMessage puts the input away, then splits by kind: a "powerupMessage" needs a
 * power-up and, unless the user's settings skip it, a confirmation, while other kinds may first
 * meet the smiley popup. Both ways end in _sendButtonCallback, which does the sending. A refused
 * power-up brings the composer back through onUsePowerUpRefused.
 */
#include "ui/chat/ChatComposerSender.h"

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
#include "ui/chat/ChatComposerInput.h"
#include "ui/generic/Screen.h"
#include "ui/popups/NatterlyOrUsePowerUpPopUp.h"
#include "ui/popups/SendSmileysPopUp.h"

namespace brimble {

std::shared_ptr<ChatComposerSender> ChatComposerSender::create(
    std::shared_ptr<PvPStatus> pvpStatus, ChatComposerInput& input, Hooks hooks)
{
    return std::shared_ptr<ChatComposerSender>(new ChatComposerSender(std::move(pvpStatus), input, std::move(hooks)));
}

ChatComposerSender::ChatComposerSender(std::shared_ptr<PvPStatus> pvpStatus, ChatComposerInput& input, Hooks hooks)
    : _pvpStatus(std::move(pvpStatus))
    , _input(input)
    , _hooks(std::move(hooks))
{
}

void ChatComposerSender::updateLimitIndicator(bool textChanged)
{
    const auto symbol = _hooks.symbol();
    if (!symbol)
        return;
    const auto message = _input.getMessage();
    // An unedited field holds the placeholder and counts as 0. Length is in UTF-16 units: "hello"
    // leaves "95/100", and a single emoji outside the basic plane leaves "98/100".
    const int length = message && _input.hasEditedText() ? static_cast<int>(rt::utf16Length(*message)) : 0;
    constexpr int max = ChatComposerInput::MAX_CHARS;
    Screen::requirePart<rt::TextField>(symbol, "limitIndicatorTextfield")
        ->setText(std::to_string(max - length) + "/" + std::to_string(max));
    Screen::requirePart<SendButton>(symbol, "sendButton")->setDisable(length == 0);
    if (_hooks.kind() == "powerupMessage") {
        for (const char* name : {"itemNote", "powerUps"})
            if (auto f = Screen::part(symbol, name, "only the power-up composer has it"))
                f->setVisible(length > 0);
    }
    // Only typing can have changed the keyboard's prediction bar; text set by the game skips the
    // check.
    if (textChanged)
        _input.checkT9Activation(ChatComposerInput::nativeText(), length > 0);
}

void ChatComposerSender::readyToSendMessage(rt::Event* event)
{
    // The stage's outside-tap listener never sees the send request.
    if (event)
        event->stopImmediatePropagation();
    const auto message = _input.getMessage();
    // Returns before anything is put away, so with no message the composer stays as it is.
    if (!_input.hasEditedText() || !message || message->empty())
        return;
    // The input goes away before any popup is shown, whatever the kind. onUsePowerUpRefused has to
    // undo these three steps.
    _input.hideNativeText();
    _input.removeInputPanel();
    _input.removeFocusOut();
    IGame* game = IGame::instance();
    if (_hooks.kind() == "powerupMessage") {
        const auto user = game ? game->getUser() : nullptr;
        // A missing user is treated like one without power-ups: the purchase popup is offered and
        // this call sends nothing.
        if (!user || user->powerups() <= 0) {
            if (!game || !game->screenManager())
                return;
            auto weak = weak_from_this();
            auto bought = game->screenManager()->showBuyPowerUpsPopUp();
            if (bought) {
                bought->onResult([weak](const auto&) {
                    auto self = weak.lock();
                    IGame* g = IGame::instance();
                    const auto u = g ? g->getUser() : nullptr;
                    // The count is read afresh, since the popup can close without a purchase. A
                    // purchase leads to the confirmation and not straight to sending.
                    if (self && u && u->powerups() > 0)
                        self->showPowerUpConfirmationPopup();
                });
            }
            return;
        }
        // The flag skips the confirmation only; usePowerUpAndSendMessage still checks the count
        // and spends one.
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
    auto weak = weak_from_this();
    // When no popup is due the future is already completed with null, so the message goes out by
    // this same path. The callback is tested again because it may have been cleared while the
    // popup was open.
    showSendSmileysPopUp()->onSuccess([weak] {
        if (auto self = weak.lock(); self && self->_sendButtonCallback)
            self->_sendButtonCallback();
    });
}

IScreenManager::FuturePtr ChatComposerSender::showSendSmileysPopUp()
{
    IGame* game = IGame::instance();
    const auto& chat = game ? game->chatController() : nullptr;
    const int every = GameConstants::messagesBetweenNatterlyPowerUpPopUp;
    // The test for every > 0 has to come before the remainder, as dividing by zero is undefined.
    // If it were 5, the popup would come at counts 0, 5 and 10, so also before the first message.
    // A set chat implies a set game.
    if (GameConstants::isNatterlyOut && every > 0 && chat && chat->messagesSentCount % every == 0
        && game->screenManager())
        return game->screenManager()->showPopUpWithFuture(
            SendSmileysPopUp::popUpClass(), {rt::Value(_pvpStatus->getOpponentBrimId().value_or(""))});
    return Future<rt::Value>::completed(rt::Value::null());
}

void ChatComposerSender::onEnterPressed()
{
    // The "go" key follows the send button: while that is disabled, nothing is sent.
    if (auto symbol = _hooks.symbol(); symbol && Screen::requirePart<SendButton>(symbol, "sendButton")->disable())
        return;
    rt::MouseEvent click(rt::MouseEvent::CLICK, true, false);
    readyToSendMessage(&click);
    // Takes the keyboard down also when readyToSendMessage returned early.
    _input.removeInputPanel();
}

void ChatComposerSender::showPowerUpConfirmationPopup()
{
    _input.removeFocusOut();
    IGame* game = IGame::instance();
    const auto user = game ? game->getUser() : nullptr;
    // There are three ways on: the Natterly popup after a blocking check, the plain confirmation
    // if the user still wants it, or spending the power-up at once.
    if (GameConstants::isNatterlyOut && game && game->chatController() && game->screenManager()) {
        auto weak = weak_from_this();
        auto refused = [weak](bool openApp) {
            auto self = weak.lock();
            if (!self)
                return;
            // The refusal first reopens the composer; when the app is to open, fall then closes it
            // again before the launch.
            self->onUsePowerUpRefused();
            if (openApp)
                self->_hooks.fall(ChatComposerInput::nativeText());
            if (openApp)
                // The opponent's id is one path segment, whatever it holds.
                MobileAppsUtil::launchNatterly(
                    "/chat/contact/" + rt::encodeURIComponent(self->_pvpStatus->getOpponentBrimId().value_or("")));
        };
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
                        // Only a boolean true in the failure opens the app. Any other value is a
                        // plain refusal, as is a failed blocking check.
                        const rt::Value& flag = failure.value();
                        refused(flag.isBoolean() && flag.asBoolean());
                    });
            })
            ->onError([refused] { refused(false); });
        return;
    }
    // A user is only found through a game, so game needs no null check of its own here.
    if (user && user->getShowChatConfirmationPowerUp() && game->chatController()) {
        auto weak = weak_from_this();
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

void ChatComposerSender::usePowerUpAndSendMessage()
{
    IGame* game = IGame::instance();
    const auto user = game ? game->getUser() : nullptr;
    // The count is checked again because it may have changed while a popup was open.
    if (!user || user->powerups() <= 0)
        return; // none left: nothing is spent and nothing sent
    user->usePowerUp();
    if (_sendButtonCallback)
        _sendButtonCallback();
}

void ChatComposerSender::onUsePowerUpRefused()
{
    // Reverses what readyToSendMessage did: the composer opens, the stage's clicks are heard again
    // and the native field is shown with its text kept.
    _hooks.reopen();
    _input.addFocusOut();
    _input.displayNativeText();
}

} // namespace brimble
