#include "ui/chat/ChatScreenCommentBox.h"

#include "app/seams/IGame.h"
#include "app/settings/GameConstants.h"
#include "async/Future.h"
#include "platform/MobileAppsUtil.h"
#include "runtime/values/Text.h"
#include "ui/popups/NatterlyOrUsePowerUpPopUp.h"
#include "ui/popups/SendSmileysPopUp.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/SendButton.h"
#include "logic/ChatStatus.h"
#include "logic/controller/ChatController.h"
#include "logic/User.h"
#include "logic/pvp/PvPStatus.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/popups/IScreenManager.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "ui/FontManager.h"
#include "ui/MovingNativeText.h"
#include "ui/TranslationManager.h"
#include "ui/UIUtils.h"
#include "ui/screens/ScreenArt.h"

#include <algorithm>

namespace brimble {

RT_DISPLAY_CLASS_INFO(ChatScreenCommentBox, "ui.chat::ChatScreenCommentBox")

namespace {


template <typename T = rt::DisplayObject>
std::shared_ptr<T> part(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
{
    return ScreenArt::child<T>(from, name);
}

} // namespace

std::shared_ptr<ChatScreenCommentBox> ChatScreenCommentBox::create(
    const std::shared_ptr<PvPStatus>& pvpStatus, RepositionCallback onRepositionList, double desiredHeight)
{
    return std::shared_ptr<ChatScreenCommentBox>(
        new ChatScreenCommentBox(pvpStatus, std::move(onRepositionList), desiredHeight));
}

ChatScreenCommentBox::ChatScreenCommentBox(
    const std::shared_ptr<PvPStatus>& pvpStatus, RepositionCallback onRepositionList, double desiredHeight)
    : _pvpStatus(pvpStatus)
    , _desiredHeight(desiredHeight)
    , _onRepositionList(std::move(onRepositionList))
{
}

ChatScreenCommentBox::~ChatScreenCommentBox()
{
    MovingNativeText::dispose(CHAT_TEXTINPUT);
}

std::optional<std::string> ChatScreenCommentBox::getCurrentState()
{
    updateCommentState();
    return _chatBoxState;
}

void ChatScreenCommentBox::computeChatState()
{
    const auto status = _pvpStatus ? _pvpStatus->getChatStatus() : nullptr;
    if (!status) {
        _chatBoxState = "unavailableOpponent";
        return;
    }
    IGame* game = IGame::instance();
    const bool vip = (game && game->isCurrentUserVip()) || _pvpStatus->getIsOpponentVip();
    const bool deleted = _pvpStatus->hasBeenDeleted();
    const std::string& state = status->getState();
    if (state == "OK") {
        _chatBoxState = deleted ? "GameOver" : vip ? "unlimitedMessage" : "dailyFreeMessage";
    } else if (state == "ServiceUnavailable") {
        if (deleted)
            _chatBoxState = "GameOver";
        else if (status->hasNotUnlockedChat())
            _chatBoxState = "needMoreMatches";
        else if (vip)
            _chatBoxState = "unlimitedMessage";
        else if (status->hasReachedMaxMessage())
            _chatBoxState = "powerupMessage";
        else if (!_chatBoxState)
            // No limit named and no kind yet: a box that cannot be written in, not an empty one.
            _chatBoxState = std::string(CHAT_UNAVAILABLE);
    } else if (state == "UserBlocked") {
        _chatBoxState = "userBlocked";
    } else {
        _chatBoxState = "unavailableOpponent";
    }
}

void ChatScreenCommentBox::updateCommentState()
{
    const std::optional<std::string> old = _chatBoxState;
    computeChatState();
    if (old == _chatBoxState)
        return;
    const std::string kind = _chatBoxState.value_or("");
    if (kind == "unlimitedMessage" || kind == "dailyFreeMessage" || kind == "powerupMessage") {
        createChatBox();
    } else if (kind == "needMoreMatches") {
        createEmptyChatBox();
        createMoreMatches();
    } else if (kind == "userBlocked") {
        createEmptyChatBox();
        createUserBlocked();
    } else if (kind == CHAT_UNAVAILABLE) {
        createEmptyChatBox();
        createUnavailable();
    } else {
        setVisible(false);
        if (_chatBox) {
            removeFrameListeners();
            _chatBox = nullptr;
        }
    }
}

void ChatScreenCommentBox::createChatBox()
{
    if (_chatBox && _chatBox->parent().get() == this) {
        _chatBox->stop();
        removeFrameListeners();
        removeChild(_chatBox);
        _chatBox = nullptr;
    }
    MovingNativeText::dispose(CHAT_TEXTINPUT);
    const std::string kind = _chatBoxState.value_or("");
    const char* symbol = kind == "dailyFreeMessage" ? "CommentChatBoxFree"
        : kind == "unlimitedMessage"                ? "CommentChatBoxUnlimited"
                                                    : "CommentChatBoxPowerUp";
    _chatBox = SymbolLibrary::instance().createAs<rt::MovieClip>(symbol);
    addChild(_chatBox);
    setupChatBox();
    addFrameListeners();
    _isChatEnabled = true;
}

void ChatScreenCommentBox::createEmptyChatBox()
{
    if (_chatBox && _chatBox->parent().get() == this) {
        removeFrameListeners();
        removeChild(_chatBox);
    }
    MovingNativeText::dispose(CHAT_TEXTINPUT);
    _chatBox = SymbolLibrary::instance().createAs<rt::MovieClip>("CommentChatBoxPowerUp");
    addChild(_chatBox);
    setupChatBox();
}

void ChatScreenCommentBox::createDisableChat()
{
    _disabledChat = SymbolLibrary::instance().createAs<rt::MovieClip>("ChatDisabledBottomBar");
    _chatBox->addChild(_disabledChat);
}

void ChatScreenCommentBox::setupChatBox()
{
    _chatBoxCollapsedY = _desiredHeight - HEIGHT_WHEN_COLLAPSED;
    _chatBox->setY(_chatBoxCollapsedY);
    _chatBox->setX(18);
    _chatBox->stop();
    if (auto text = part<rt::TextField>(_chatBox, "text"))
        TranslationManager::setText(
            text, _chatBoxState == "dailyFreeMessage" ? "CHAT_BOX_FREE_MESSAGE_EVERYDAY" : "ADD_COMMENT");
    extendChatBox();
}

void ChatScreenCommentBox::extendChatBox()
{
    if (!_backgroundExtendedShape) {
        _backgroundExtendedShape = rt::Shape::create();
        _backgroundExtendedShape->graphics().beginFill(0xEBF5F9, 1);
        _backgroundExtendedShape->graphics().drawRect(
            -_chatBox->x(), 57.4 * scaleY(), _chatBox->width(), 220 * scaleY());
        _backgroundExtendedShape->graphics().endFill();
    }
    _chatBox->addChild(_backgroundExtendedShape);
}

void ChatScreenCommentBox::createMoreMatches()
{
    createDisableChat();
    const auto status = _pvpStatus->getChatStatus();
    if (auto f = part(_disabledChat, "chatDisabledTextfield"))
        f->setVisible(false);
    if (auto f = part(_disabledChat, "whyButton"))
        f->setVisible(false);
    if (auto f = part(_disabledChat, "enabledText"))
        f->setVisible(true);
    if (auto f = part(_disabledChat, "bubbleIcon"))
        f->setVisible(true);
    const int remaining = std::max(0, status->getNumberMatchBeforeUnlock());
    const int required = status->getRequiredNumberMatchToUnlock();
    // No match to play (or none required) is a full gauge; the gauge never leaves its 100 frames.
    int frame = required <= 0 ? 100 : UIUtils::getTargetFrame(required - remaining, required, 100);
    _disabledChat->gotoAndStop(std::clamp(frame, 1, 100));
    auto html = [&](const char* color) {
        std::string text = TranslationManager::getText("CHAT_ENABLED_IN_TIMER");
        text = rt::replaceFirst(text, "{color}", std::string("<FONT COLOR=\"") + color + "\">");
        text = rt::replaceFirst(text, "{nb}", std::to_string(remaining));
        return rt::replaceFirst(text, "{/color}", "</FONT>");
    };
    if (auto f = part<rt::TextField>(_disabledChat, "enabledText"))
        f->setHtmlText(html("#4C626D"));
    if (auto f = part<rt::TextField>(_disabledChat, "underText"))
        f->setHtmlText(html("#FFFFFF"));
    if (auto button = part(_disabledChat, "moreInfoButton")) {
        std::weak_ptr<PvPStatus> weakPvp = _pvpStatus;
        button->addEventListener(rt::MouseEvent::CLICK, [weakPvp] {
            auto pvp = weakPvp.lock();
            IGame* game = IGame::instance();
            if (!pvp || !game || !game->chatController() || !pvp->getChatStatus())
                return;
            const auto status = pvp->getChatStatus();
            game->chatController()->showInfoChatMessageEnabledIn(pvp->getOpponentName(),
                status->getNumberMatchBeforeUnlock(), status->getRequiredNumberMatchToUnlock());
        });
    }
}

void ChatScreenCommentBox::createUserBlocked()
{
    createDisableChat();
    if (auto f = part(_disabledChat, "moreInfoButton"))
        f->setVisible(false);
    auto text = part<rt::TextField>(_disabledChat, "chatDisabledTextfield");
    auto why = part<rt::DisplayObjectContainer>(_disabledChat, "whyButton");
    if (text) {
        text->setVisible(true);
        TranslationManager::setText(text, "CHAT_DISABLED_INFO");
    }
    if (why) {
        why->setVisible(true);
        if (auto caption = part<rt::TextField>(why, "textfield"))
            TranslationManager::setText(caption, "WHY_BTN");
    }
    _disabledChat->addEventListener(rt::MouseEvent::CLICK, [] {
        if (IGame* game = IGame::instance(); game && game->chatController())
            game->chatController()->showInfoBannedUser();
    });
    for (const char* name : {"chatAgainIn", "bubbleIcon", "enabledText"})
        if (auto f = part(_disabledChat, name))
            f->setVisible(false);
    if (text && why) {
        why->setX(text->x() + text->textWidth() + USER_BLOCKED_GAP_BETWEEN_TEXT_AND_BUTTON);
        text->setMouseEnabled(false);
    }
}

void ChatScreenCommentBox::createUnavailable()
{
    createDisableChat();
    if (auto text = part<rt::TextField>(_disabledChat, "chatDisabledTextfield")) {
        text->setVisible(true);
        TranslationManager::setText(text, "CHAT_DISABLED_INFO");
    }
    for (const char* name : {"whyButton", "moreInfoButton", "chatAgainIn", "bubbleIcon", "enabledText", "underText"})
        if (auto f = part(_disabledChat, name))
            f->setVisible(false);
}

void ChatScreenCommentBox::addFrameListeners()
{
    std::weak_ptr<ChatScreenCommentBox> weak = std::static_pointer_cast<ChatScreenCommentBox>(sharedDisplayObject());
    _frameListeners.emplace_back(std::string(CHAT_BOX_READY), _chatBox->addEventListener(CHAT_BOX_READY, [weak] {
        if (auto self = weak.lock())
            self->onChatBoxReady();
    }));
    _frameListeners.emplace_back(std::string(CHAT_DISPLAYED), _chatBox->addEventListener(CHAT_DISPLAYED, [weak] {
        if (auto self = weak.lock())
            self->onChatDisplayed();
    }));
    _frameListeners.emplace_back(std::string(CHAT_COLLAPSED), _chatBox->addEventListener(CHAT_COLLAPSED, [weak] {
        if (auto self = weak.lock()) {
            self->_isExpanded = false;
            if (self->_onRepositionList)
                self->_onRepositionList(false, 0);
        }
    }));
}

void ChatScreenCommentBox::removeFrameListeners()
{
    if (_chatBox)
        for (const auto& [type, id] : _frameListeners)
            _chatBox->removeEventListener(type, id);
    _frameListeners.clear();
}

void ChatScreenCommentBox::onChatBoxReady()
{
    auto text = part<rt::TextField>(_chatBox, "text");
    if (!text)
        return;
    std::weak_ptr<ChatScreenCommentBox> weak = std::static_pointer_cast<ChatScreenCommentBox>(sharedDisplayObject());
    // The prompt gives way to the player's text on the first focus.
    auto onFocus = [weak](const std::shared_ptr<NativeText>& native) {
        auto self = weak.lock();
        if (self && !self->_hasEditedText) {
            native->setText("");
            self->_hasEditedText = true;
            self->updateLimitIndicator();
        }
    };
    auto field = MovingNativeText::replaceInstance(text, std::string(CHAT_TEXTINPUT), onFocus);
    if (!field)
        return;
    field->setMaxChars(MAX_CHARS);
    field->addEventListener(rt::Event::CHANGE, [weak] {
        if (auto self = weak.lock()) {
            self->_hasEditedText = true;
            self->updateLimitIndicator();
        }
    });
    field->setText("");
    _hasEditedText = true;
    updateLimitIndicator();
    onChatDisplayed();
}

void ChatScreenCommentBox::onChatDisplayed()
{
    auto button = part<SendButton>(_chatBox, "sendButton");
    if (button) {
        if (button->textfield)
            TranslationManager::setText(button->textfield, "SEND_BTN");
        if (!button->hasEventListener(rt::MouseEvent::CLICK)) {
            std::weak_ptr<ChatScreenCommentBox> weak
                = std::static_pointer_cast<ChatScreenCommentBox>(sharedDisplayObject());
            button->addEventListener(rt::MouseEvent::CLICK, [weak] {
                if (auto self = weak.lock())
                    self->onSend();
            });
        }
    }
    setupTextDescription();
    updateLimitIndicator();
}

void ChatScreenCommentBox::setupTextDescription()
{
    auto field = part<rt::TextField>(_chatBox, "descriptionTextfield");
    if (!field)
        return;
    const std::string kind = _chatBoxState.value_or("");
    if (kind == "dailyFreeMessage") {
        TranslationManager::setText(field, "CHAT_BOX_FREE_MESSAGE_DESCRIPTION");
    } else if (kind == "unlimitedMessage") {
        TranslationManager::setText(field, "CHAT_BOX_UNLIMITED_MESSAGE_DESCRIPTION");
    } else {
        const auto status = _pvpStatus->getChatStatus();
        const int seconds = status ? status->getTimestampBeforeNextMessage() : 100000000;
        FontManager::setFormatedText(field, rt::replaceFirst(TranslationManager::getText("CHAT_BOX_POWER_UP_MESSAGE_DESCRIPTION"),
                                                "{time}", UIUtils::formatTime(seconds)));
    }
}

void ChatScreenCommentBox::updateLimitIndicator()
{
    if (!_chatBox)
        return;
    const auto message = getMessage();
    const int length = message && _hasEditedText ? static_cast<int>(message->size()) : 0;
    if (auto f = part<rt::TextField>(_chatBox, "limitIndicatorTextfield"))
        f->setText(std::to_string(MAX_CHARS - length) + "/" + std::to_string(MAX_CHARS));
    if (auto button = part<SendButton>(_chatBox, "sendButton"))
        button->setDisable(length == 0);
    if (_chatBoxState == "powerupMessage") {
        for (const char* name : {"itemNote", "powerUps"})
            if (auto f = part(_chatBox, name))
                f->setVisible(length > 0);
    }
}

void ChatScreenCommentBox::onSend()
{
    const auto message = getMessage();
    if (!_hasEditedText || !message || message->empty())
        return;
    IGame* game = IGame::instance();
    if (_chatBoxState == "powerupMessage") {
        const auto user = game ? game->getUser() : nullptr;
        if (!user || user->powerups() <= 0) {
            if (!game || !game->screenManager())
                return;
            std::weak_ptr<ChatScreenCommentBox> weak
                = std::static_pointer_cast<ChatScreenCommentBox>(sharedDisplayObject());
            auto bought = game->screenManager()->showBuyPowerUpsPopUp();
            if (bought) {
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
    std::weak_ptr<ChatScreenCommentBox> weak = std::static_pointer_cast<ChatScreenCommentBox>(sharedDisplayObject());
    showSendSmileysPopUp()->onSuccess([weak] {
        if (auto self = weak.lock(); self && self->_sendButtonCallback)
            self->_sendButtonCallback();
    });
}

IScreenManager::FuturePtr ChatScreenCommentBox::showSendSmileysPopUp()
{
    IGame* game = IGame::instance();
    const auto& chat = game ? game->chatController() : nullptr;
    const int every = GameConstants::messagesBetweenNatterlyPowerUpPopUp;
    if (GameConstants::isNatterlyOut && every > 0 && chat && chat->messagesSentCount % every == 0 && game->screenManager())
        return game->screenManager()->showPopUpWithFuture(
            SendSmileysPopUp::popUpClass(), {rt::Value(_pvpStatus->getOpponentBrimId().value_or(""))});
    return Future<rt::Value>::completed(rt::Value::null());
}

void ChatScreenCommentBox::showPowerUpConfirmationPopup()
{
    IGame* game = IGame::instance();
    const auto user = game ? game->getUser() : nullptr;
    if (GameConstants::isNatterlyOut && game && game->chatController() && game->screenManager()) {
        std::weak_ptr<ChatScreenCommentBox> weak = std::static_pointer_cast<ChatScreenCommentBox>(sharedDisplayObject());
        auto refused = [weak](bool openApp) {
            auto self = weak.lock();
            if (!self)
                return;
            self->onUsePowerUpRefused();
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
                        const rt::Value& flag = failure.value();
                        refused(flag.isBoolean() && flag.asBoolean());
                    });
            })
            ->onError([refused] { refused(false); });
        return;
    }
    if (user && user->getShowChatConfirmationPowerUp() && game->chatController()) {
        std::weak_ptr<ChatScreenCommentBox> weak = std::static_pointer_cast<ChatScreenCommentBox>(sharedDisplayObject());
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
    if (!user || user->powerups() <= 0)
        return; // none left: nothing is spent and nothing sent
    user->usePowerUp();
    if (_sendButtonCallback)
        _sendButtonCallback();
}

void ChatScreenCommentBox::onUsePowerUpRefused()
{
    setMouseEnabled(true);
    unFreezeText();
}

void ChatScreenCommentBox::restoreMessage(const std::string& text)
{
    auto field = MovingNativeText::getById(CHAT_TEXTINPUT);
    if (!field)
        return;
    if (_hasEditedText && !field->text().empty())
        return;
    field->setText(text);
    _hasEditedText = true;
    updateLimitIndicator();
}

std::optional<std::string> ChatScreenCommentBox::getMessage() const
{
    auto field = MovingNativeText::getById(CHAT_TEXTINPUT);
    if (!field)
        return std::nullopt;
    return field->text();
}

void ChatScreenCommentBox::resetMessage()
{
    auto field = MovingNativeText::getById(CHAT_TEXTINPUT);
    if (!field)
        return;
    field->setText(TranslationManager::getText("ADD_COMMENT"));
    _hasEditedText = false;
    field->unfreeze();
}

void ChatScreenCommentBox::freezeText()
{
    if (auto field = MovingNativeText::getById(CHAT_TEXTINPUT))
        field->freeze();
}

void ChatScreenCommentBox::unFreezeText()
{
    if (auto field = MovingNativeText::getById(CHAT_TEXTINPUT))
        field->unfreeze();
}

void ChatScreenCommentBox::checkExpansion(bool reposition)
{
    if (reposition && _onRepositionList)
        _onRepositionList(_isExpanded, 0);
}

} // namespace brimble
