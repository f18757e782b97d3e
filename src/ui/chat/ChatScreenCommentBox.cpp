/*
 * Runs the message composer at the bottom of a chat: it picks a symbol to suit the match's chat
 * status and moves it between a collapsed bar and a raised, expanded box. A status check swaps the
 * symbol only when the kind of composer changes. The text input and the sender are separate
 * objects that reach back into the box through hooks holding weak pointers. Raising or lowering
 * the box plays a labelled animation on the symbol, and the events the symbol sends then finish
 * the job, wiring the buttons or marking the box collapsed. Moves are reported to the owner
 * through one callback, so that the message list can make room.
 */
#include "ui/chat/ChatScreenCommentBox.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/PowerUpCount.h"
#include "art/widgets/SendButton.h"
#include "art/widgets/ToggleButton.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "core/util/DeviceUtil.h"
#include "logic/ChatStatus.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/InterstitialController.h"
#include "logic/pvp/PvPStatus.h"
#include "platform/KeyboardManager.h"
#include "platform/native/MeasureKeyboard.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"
#include "ui/MovingNativeText.h"
#include "ui/UIUtils.h"
#include "ui/chat/ChatComposerKind.h"
#include "ui/generic/Screen.h"
#include "ui/popups/header/PowerUpUIManager.h"

#include <algorithm>
#include <cmath>

namespace brimble {

RT_DISPLAY_CLASS_INFO(ChatScreenCommentBox, "ui.chat::ChatScreenCommentBox")

std::shared_ptr<ChatScreenCommentBox> ChatScreenCommentBox::create(
    const std::shared_ptr<PvPStatus>& pvpStatus, RepositionCallback onRepositionList, double desiredHeight)
{
    // Construction takes two steps because the hooks need a weak pointer to the box, which can
    // exist only once a shared_ptr owns it. The input must come before the sender, since
    // createSender() dereferences _input.
    auto box = std::shared_ptr<ChatScreenCommentBox>(
        new ChatScreenCommentBox(pvpStatus, std::move(onRepositionList), desiredHeight));
    box->createInput();
    box->createSender();
    return box;
}

void ChatScreenCommentBox::createInput()
{
    // The input lives in the box: it hears the box only while the box is there.
    auto weak = weakSelf(this);
    ChatComposerInput::Hooks hooks;
    hooks.rise = [weak](const std::shared_ptr<MovingNativeText>& nt) {
        if (auto box = weak.lock())
            box->slideUp(nt);
    };
    hooks.fall = [weak](const std::shared_ptr<MovingNativeText>& nt) {
        if (auto box = weak.lock())
            box->slideDown(nt);
    };
    // The y passed in is where the bottom of the collapsed bar should stand, so its height is
    // taken off to get the symbol's top: for y = 500 and a height of 60, the symbol goes to 440.
    hooks.standOn = [weak](double y) {
        if (auto box = weak.lock(); box && box->_chatBox)
            box->_chatBox->setY(y - HEIGHT_WHEN_COLLAPSED);
    };
    hooks.moved = [weak] {
        if (auto box = weak.lock())
            box->repositionList(box->_isExpanded, box->padding());
    };
    hooks.enter = [weak] {
        if (auto box = weak.lock())
            box->_sender->onEnterPressed();
    };
    hooks.textChanged = [weak](bool typed) {
        if (auto box = weak.lock())
            box->_sender->updateLimitIndicator(typed);
    };
    // The symbol is looked up at each call instead of being captured, because a change of composer
    // kind replaces _chatBox while the input lives on.
    hooks.symbol = [weak] {
        auto box = weak.lock();
        return box ? box->_chatBox : nullptr;
    };
    _input = ChatComposerInput::create(_pvpStatus, _desiredHeight, std::move(hooks));
    addChild(_input);
}

void ChatScreenCommentBox::createSender()
{
    auto weak = weakSelf(this);
    ChatComposerSender::Hooks hooks;
    hooks.symbol = [weak] {
        auto box = weak.lock();
        return box ? box->_chatBox : nullptr;
    };
    // The sender asks for the kind when it needs it, and so sees the latest computed state. A box
    // that is gone answers the same as one with no kind yet.
    hooks.kind = [weak] {
        auto box = weak.lock();
        return box ? box->_chatBoxState : std::nullopt;
    };
    hooks.fall = [weak](const std::shared_ptr<MovingNativeText>& nt) {
        if (auto box = weak.lock())
            box->slideDown(nt);
    };
    hooks.reopen = [weak] {
        if (auto box = weak.lock())
            box->setMouseEnabled(true);
    };
    // The sender is handed the input by reference, so both work on the one input that the box
    // owns.
    _sender = ChatComposerSender::create(_pvpStatus, *_input, std::move(hooks));
}

void ChatScreenCommentBox::addSymbol()
{
    // Inserting at the input's own index pushes the input up by one, which keeps it directly above
    // the symbol. The input must already be a child of the box.
    addChildAt(_chatBox, getChildIndex(_input));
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
    _input->dispose();
}

// Asking for the state also refreshes it, so this call can swap the symbol on screen or hide the
// box.
std::optional<std::string> ChatScreenCommentBox::getCurrentState()
{
    updateCommentState();
    return _chatBoxState;
}

void ChatScreenCommentBox::computeChatState()
{
    // Without a match or chat status the facts keep their default values. The previous kind is
    // passed in with them, so the choice can depend on what is showing now.
    const auto status = _pvpStatus ? _pvpStatus->getChatStatus() : nullptr;
    ChatComposerFacts facts;
    if (status) {
        IGame* game = IGame::instance();
        facts.chatState = status->getState();
        // One VIP player is enough: if the current user is not VIP but the opponent is, this is
        // true.
        facts.eitherVip = (game && game->isCurrentUserVip()) || _pvpStatus->getIsOpponentVip();
        facts.gameDeleted = _pvpStatus->hasBeenDeleted();
        facts.chatLocked = status->hasNotUnlockedChat();
        facts.freeMessagesUsed = status->hasReachedMaxMessage();
    }
    _chatBoxState = chatComposerKind(facts, _chatBoxState);
}

void ChatScreenCommentBox::updateCommentState()
{
    // The old kind is kept for comparison because computeChatState() overwrites it. Returning on
    // an equal kind matters: a rebuild disposes of the input, so repeated checks would otherwise
    // disturb someone who is writing.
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
        // A missing kind, or one not matched above, hides the whole box. Listeners are released
        // before the pointer is cleared, and a null _chatBox then makes the slide, expand and
        // collapse methods return early.
        setVisible(false);
        if (_chatBox) {
            removeFrameListeners();
            _chatBox = nullptr;
        }
    }
}

void ChatScreenCommentBox::createChatBox()
{
    // The old symbol is stopped and its listeners released before it is removed, so none of its
    // frame events can run against the new symbol.
    if (_chatBox && _chatBox->parent().get() == this) {
        _chatBox->stop();
        removeFrameListeners();
        removeChild(_chatBox);
        _chatBox = nullptr;
    }
    // The input was attached to the old symbol's text field. It is attached again in
    // onChatBoxReady(), once the new symbol is in place.
    _input->dispose();
    const std::string kind = _chatBoxState.value_or("");
    // updateCommentState() calls this for three kinds only, so the last choice stands for
    // "powerupMessage".
    const char* symbol = kind == "dailyFreeMessage" ? "CommentChatBoxFree"
        : kind == "unlimitedMessage"                ? "CommentChatBoxUnlimited"
                                                    : "CommentChatBoxPowerUp";
    _chatBox = SymbolLibrary::instance().createAs<rt::MovieClip>(symbol);
    addSymbol();
    setupChatBox();
    addFrameListeners();
    // Tells onArrive() that there is a text field to attach the input to.
    _isChatEnabled = true;
}

// Prepares a symbol to carry a notice instead of an editor. No frame listeners are added, so the
// symbol's ready, displayed and collapsed events do not reach this box.
void ChatScreenCommentBox::createEmptyChatBox()
{
    if (_chatBox && _chatBox->parent().get() == this) {
        removeFrameListeners();
        removeChild(_chatBox);
    }
    _input->dispose();
    _chatBox = SymbolLibrary::instance().createAs<rt::MovieClip>("CommentChatBoxPowerUp");
    addSymbol();
    setupChatBox();
}

void ChatScreenCommentBox::createDisableChat()
{
    _disabledChat = SymbolLibrary::instance().createAs<rt::MovieClip>("ChatDisabledBottomBar");
    // The bar hangs under _chatBox, so it leaves the screen with that symbol when the kind
    // changes. It also means createEmptyChatBox() must run first.
    _chatBox->addChild(_disabledChat);
}

void ChatScreenCommentBox::setupChatBox()
{
    // This is the resting position that slideDown(), padding() and putAwayForBackKey() measure
    // against. With a desired height of 800 and a collapsed height of 60 it is 740.
    _chatBoxCollapsedY = _desiredHeight - HEIGHT_WHEN_COLLAPSED;
    _chatBox->setY(_chatBoxCollapsedY);
    _chatBox->setX(18);
    _chatBox->stop();
    TranslationManager::setText(Screen::requirePart<rt::TextField>(_chatBox, "text"),
        _chatBoxState == "dailyFreeMessage" ? "CHAT_BOX_FREE_MESSAGE_EVERYDAY" : "ADD_COMMENT");
    showWritingControls(false);
    extendChatBox();
}

void ChatScreenCommentBox::showWritingControls(bool shown)
{
    // The collapsed field spans the whole bar: the controls for writing come with the expanded box.
    for (const char* name : {"sendButton", "smileys", "limitIndicatorTextfield"})
        Screen::requirePart(_chatBox, name)->setVisible(shown);
    for (const char* name : {"itemNote", "powerUps", "vipButton"})
        if (auto control = Screen::part(_chatBox, name, "only the power-up composer has it"))
            control->setVisible(shown);
}

void ChatScreenCommentBox::extendChatBox()
{
    // The shape is drawn once and then moved under each new symbol, so its size comes from the
    // first one. The width is read before the shape is added and so does not include it.
    if (!_backgroundExtendedShape) {
        _backgroundExtendedShape = rt::Shape::create();
        _backgroundExtendedShape->graphics().beginFill(0xEBF5F9, 1);
        // Starting at minus the symbol's x cancels its offset: setupChatBox() has already set x to
        // 18, so the rectangle starts at -18 and lines up with the box's left edge.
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
    Screen::requirePart(_disabledChat, "chatDisabledTextfield")->setVisible(false);
    Screen::requirePart(_disabledChat, "whyButton")->setVisible(false);
    Screen::requirePart(_disabledChat, "enabledText")->setVisible(true);
    Screen::requirePart(_disabledChat, "bubbleIcon")->setVisible(true);
    // A negative count from the status is shown as 0 matches left.
    const int remaining = std::max(0, status->getNumberMatchBeforeUnlock());
    const int required = status->getRequiredNumberMatchToUnlock();
    // No match to play (or none required) is a full gauge; the gauge never leaves its 100 frames.
    int frame = required <= 0 ? 100 : UIUtils::getTargetFrame(required - remaining, required, 100);
    // With 5 matches required and 2 remaining, the frame is worked out from 3 played out of 5. A
    // result of 0 is raised to frame 1.
    _disabledChat->gotoAndStop(std::clamp(frame, 1, 100));
    // Builds the same sentence for two fields that differ only in colour. Each placeholder is
    // replaced once, so a translation that repeats {nb} would keep its second one as plain text.
    auto html = [&](const char* color) {
        std::string text = TranslationManager::getText("CHAT_ENABLED_IN_TIMER");
        text = rt::replaceFirst(text, "{color}", std::string("<FONT COLOR=\"") + color + "\">");
        text = rt::replaceFirst(text, "{nb}", std::to_string(remaining));
        return rt::replaceFirst(text, "{/color}", "</FONT>");
    };
    Screen::requirePart<rt::TextField>(_disabledChat, "enabledText")->setHtmlText(html("#4C626D"));
    Screen::requirePart<rt::TextField>(_disabledChat, "underText")->setHtmlText(html("#FFFFFF"));
    // The listener holds the match weakly so that the bar does not keep it alive. The counts are
    // read again at the click and may be newer than those on the gauge.
    std::weak_ptr<PvPStatus> weakPvp = _pvpStatus;
    Screen::requirePart(_disabledChat, "moreInfoButton")->addEventListener(rt::MouseEvent::CLICK, [weakPvp] {
        auto pvp = weakPvp.lock();
        IGame* game = IGame::instance();
        if (!pvp || !game || !game->chatController() || !pvp->getChatStatus())
            return;
        const auto status = pvp->getChatStatus();
        game->chatController()->showInfoChatMessageEnabledIn(
            pvp->getOpponentName(), status->getNumberMatchBeforeUnlock(), status->getRequiredNumberMatchToUnlock());
    });
}

void ChatScreenCommentBox::createUserBlocked()
{
    createDisableChat();
    Screen::requirePart(_disabledChat, "moreInfoButton")->setVisible(false);
    auto text = Screen::requirePart<rt::TextField>(_disabledChat, "chatDisabledTextfield");
    auto why = Screen::requirePart<rt::DisplayObjectContainer>(_disabledChat, "whyButton");
    text->setVisible(true);
    TranslationManager::setText(text, "CHAT_DISABLED_INFO");
    why->setVisible(true);
    TranslationManager::setText(Screen::requirePart<rt::TextField>(why, "textfield"), "WHY_BTN");
    // The whole bar answers the click, not just the button. The handler looks up the game when it
    // runs and captures nothing from the box.
    _disabledChat->addEventListener(rt::MouseEvent::CLICK, [] {
        if (IGame* game = IGame::instance(); game && game->chatController())
            game->chatController()->showInfoBannedUser();
    });
    for (const char* name : {"chatAgainIn", "bubbleIcon", "enabledText"})
        Screen::requirePart(_disabledChat, name)->setVisible(false);
    // The button follows the translated text, whose width depends on the language, so the text
    // must be set first. With the text at 40 and 120 wide, the button lands at 160 plus the gap.
    why->setX(text->x() + text->textWidth() + USER_BLOCKED_GAP_BETWEEN_TEXT_AND_BUTTON);
    text->setMouseEnabled(false);
}

// Shows the same sentence as the blocked state but hides every control and adds no click listener,
// so the notice is purely informative.
void ChatScreenCommentBox::createUnavailable()
{
    createDisableChat();
    auto text = Screen::requirePart<rt::TextField>(_disabledChat, "chatDisabledTextfield");
    text->setVisible(true);
    TranslationManager::setText(text, "CHAT_DISABLED_INFO");
    for (const char* name : {"whyButton", "moreInfoButton", "chatAgainIn", "bubbleIcon", "enabledText", "underText"})
        Screen::requirePart(_disabledChat, name)->setVisible(false);
}

void ChatScreenCommentBox::addFrameListeners()
{
    // These handlers capture the box directly, so they are kept in _frameListeners, which is
    // released whenever the symbol is replaced or dropped.
    _frameListeners.listen(_chatBox, CHAT_BOX_READY, [this] { onChatBoxReady(); });
    _frameListeners.listen(_chatBox, CHAT_DISPLAYED, [this] { onChatExpanded(); });
    _frameListeners.listen(_chatBox, CHAT_COLLAPSED, [this] { onChatCollapsed(); });
}

void ChatScreenCommentBox::removeFrameListeners()
{
    _frameListeners.release();
}

void ChatScreenCommentBox::onArrive()
{
    if (ChatComposerInput::onMobile())
        MeasureKeyboard::getInstance().setKeyboardAdjustNothing();
    // The symbol's ready event may not be the first chance to attach the input, so arriving does
    // it too. A box without an editor still reports once, which lets the list take its place.
    if (_isChatEnabled) {
        onChatBoxReady();
        checkExpansion(true);
    } else {
        repositionList(_isExpanded, 0);
    }
}

// Shows the native text, then optionally repositions the list with no padding.
void ChatScreenCommentBox::checkExpansion(bool reposition)
{
    auto weak = weakSelf(this);
    auto step = [weak, reposition] {
        auto box = weak.lock();
        if (!box)
            return;
        box->_input->displayNativeText();
        if (reposition)
            box->repositionList(box->_isExpanded, 0);
    };
    // On Android the order is spread over frames: the adjust mode is set now, the text is shown
    // after one frame, and the keyboard state is set after two. The box may be gone by then, hence
    // the weak pointer in the step.
    if (DeviceUtil::isAndroid()) {
        MeasureKeyboard::getInstance().setKeyboardAdjustNothing();
        UIUtils::delayWithFrames(step, 1);
        UIUtils::delayWithFrames([] { MeasureKeyboard::getInstance().setKeyboardStateUnchanged(); }, 2);
    } else {
        step();
    }
}

// Reached both from onArrive() and from the symbol's ready event. The box is marked collapsed only
// when attach() reports true, so a call that attaches nothing leaves an expanded box as it is.
void ChatScreenCommentBox::onChatBoxReady()
{
    if (_input->attach(Screen::requirePart<rt::TextField>(_chatBox, "text"), scaleX()))
        _isExpanded = false;
}

// The rect holds x, y, width and height in that order. Rendering comes last so that it picks up
// all the values set before it.
void ChatScreenCommentBox::applyTextGeometry(
    const std::shared_ptr<MovingNativeText>& nt, const double (&rect)[4], std::uint32_t color, double alpha)
{
    nt->setX(rect[0]);
    nt->setY(rect[1]);
    nt->setWidth(rect[2]);
    nt->setHeight(rect[3]);
    nt->setTextColor(color);
    nt->setAlpha(alpha);
    nt->render();
}

void ChatScreenCommentBox::expandChatBox(const std::shared_ptr<MovingNativeText>& nt)
{
    // _isExpanded is set below as soon as the animation starts, not when it ends, so a second call
    // during the animation does nothing.
    if (_isExpanded || !_chatBox)
        return;
    if (nt) {
        // Cleared before writing starts, so that gaining focus from here on does not call the old
        // handler again.
        nt->onFocus = nullptr;
        applyTextGeometry(nt, EXPANDED_TXT_DIMENSIONS, EXPANDED_TEXT_COLOR, 1);
        _input->startWriting(nt);
    }
    _chatBox->gotoAndPlay("expand");
    _isExpanded = true;
    // Lets the back key put the box away again after an earlier collapse.
    _puttingAway = false;
}

void ChatScreenCommentBox::onChatExpanded()
{
    if (!_chatBox)
        return;
    // The displayed event comes each time the box expands, but the buttons belong to the same
    // symbol. Remembering the wired symbol adds click listeners once per symbol; without it, a
    // second expansion would make one tap send twice. Texts and visibility are still refreshed
    // every time.
    const bool wired = _wiredSymbol.lock() == _chatBox;
    _wiredSymbol = _chatBox;
    showWritingControls(true);
    auto weak = weakSelf(this);
    auto button = Screen::requirePart<SendButton>(_chatBox, "sendButton");
    if (button->textfield)
        TranslationManager::setText(button->textfield, "SEND_BTN");
    if (!wired)
        button->addEventListener(rt::MouseEvent::CLICK, weak, [weak](rt::Event& event) {
            if (auto box = weak.lock())
                box->_sender->readyToSendMessage(&event);
        });
    button->setUseHandCursor(true);
    Screen::requirePart<rt::TextField>(_chatBox, "limitIndicatorTextfield")->setMouseEnabled(false);
    _sender->updateLimitIndicator();
    if (auto f = Screen::part<rt::TextField>(_chatBox, "descriptionTextfield", "the composer draws it once expanded"))
        f->setMouseEnabled(false);
    setupTextDescription();
    repositionList(_isExpanded, padding());
    auto smileys = Screen::requirePart<rt::Sprite>(_chatBox, "smileys");
    // Overrides showWritingControls(true), which has just made this button visible, so this line
    // must come after it.
    smileys->setVisible(GameConstants::isNatterlyOut);
    if (!wired)
        smileys->addEventListener(rt::MouseEvent::CLICK, weak, [weak](rt::Event& event) {
            if (auto box = weak.lock())
                box->_input->onSmileysClicked(event);
        });
    smileys->setUseHandCursor(true);
    if (_chatBoxState == "powerupMessage") {
        if (auto counter = Screen::part<PowerUpCount>(_chatBox, "powerUps", "only the power-up composer has it")) {
            if (!_powerUpCount) {
                std::weak_ptr<PowerUpCount> weakCounter = counter;
                _powerUpCount = std::make_shared<PowerUpUIManager::SetCount>([weakCounter](unsigned int n) {
                    if (auto c = weakCounter.lock())
                        c->setCount(n);
                });
            }
            // Registered for as long as the box is expanded. collapseChat() hands the same shared
            // object back to unregister it.
            PowerUpUIManager::addSetCountInstance(_powerUpCount);
        }
        if (auto vip = Screen::part(_chatBox, "vipButton", "only the power-up composer has it"); vip && !wired)
            vip->addEventListener(rt::MouseEvent::CLICK, weak, [weak](rt::Event& event) {
                if (auto box = weak.lock())
                    box->onVipClicked(event);
            });
    }
    _input->addFocusOut();
}

void ChatScreenCommentBox::onVipClicked(rt::Event& event)
{
    // Stops the click from travelling further up. The interstitial opens from a short timer, after
    // this event has been handled, and the callback needs nothing from the box.
    event.stopPropagation();
    rt::Loop::current().setTimeout(
        [] {
            if (InterstitialController* interstitials = InterstitialController::instance())
                interstitials->showStandaloneVipInterstitial();
        },
        10);
}

void ChatScreenCommentBox::collapseChat(const std::shared_ptr<MovingNativeText>& nt)
{
    // _isExpanded is not cleared here: it stays true until onChatCollapsed() runs at the end of
    // the animation.
    if (!_isExpanded || !_chatBox)
        return;
    if (nt) {
        // The unlimited composer has its own collapsed text rectangle. Other kinds share the
        // general one, and all are dimmed to half opacity.
        if (_chatBoxState == "unlimitedMessage")
            applyTextGeometry(nt, COLLAPSED_TXT_UNLIMITED_MSG_DIMENSIONS, COLLAPSED_TEXT_COLOR, 0.5);
        else
            applyTextGeometry(nt, COLLAPSED_TXT_DIMENSIONS, COLLAPSED_TEXT_COLOR, 0.5);
    }
    if (_chatBoxState == "powerupMessage" && _powerUpCount)
        PowerUpUIManager::removeSetCountInstance(_powerUpCount);
    // The smiley button is a toggle with its own selected state, so closing the board has to be
    // matched by unselecting it.
    if (_input->isSmileyBoard()) {
        _input->closeSmileyBoard();
        unselectSmileys();
    }
    showWritingControls(false);
    _chatBox->gotoAndPlay("collapse");
    _input->removeFocusOut();
}

// Returns true when the press was used to put the box away, and false when the caller should
// handle it.
bool ChatScreenCommentBox::putAwayForBackKey()
{
    // Collapsing plays for a few frames: a press meanwhile is the next step back's.
    if (!_isExpanded || !_chatBox || _puttingAway)
        return false;
    _puttingAway = true;
    _input->removeKeyboard();
    // slideDown() returns early when the symbol is already within half a unit of its resting
    // place, so it would never collapse an expanded box there. With a rest of 740, a symbol at 400
    // slides down, while one at 740.3 is collapsed directly.
    if (std::abs(_chatBox->y() - _chatBoxCollapsedY) > 0.5)
        slideDown(ChatComposerInput::nativeText());
    else
        collapseChat(ChatComposerInput::nativeText());
    return true;
}

// Runs at the end of the collapse animation, and only from here on does the list hear that the box
// is no longer expanded.
void ChatScreenCommentBox::onChatCollapsed()
{
    _isExpanded = false;
    repositionList(false, 0);
    Screen::requirePart<rt::TextField>(_chatBox, "text")->setVisible(false);
}

// Dividing the keyboard's top by the scale turns it into the box's own units: a keyboard at 900
// with a scale of 1.5 gives 600, less the collapsed height. If the box is already expanded, only
// its position changes, because expandChatBox() returns early.
void ChatScreenCommentBox::slideUp(const std::shared_ptr<MovingNativeText>& nt)
{
    if (!_chatBox)
        return;
    // Hidden while it moves; the input itself keeps the focus.
    if (nt)
        nt->setVisible(false);
    if (_input->isSmileyBoard()) {
        _input->closeSmileyBoard();
        unselectSmileys();
    }
    // The composer stands right on the keyboard.
    _chatBox->setY(KeyboardManager::instance().getKeyboardRect().y / scaleX() - HEIGHT_WHEN_COLLAPSED);
    expandChatBox(nt);
    if (nt) {
        nt->render();
        nt->setVisible(true);
    }
}

void ChatScreenCommentBox::slideDown(const std::shared_ptr<MovingNativeText>& nt)
{
    if (!_chatBox)
        return;
    // Done before the distance check, so the list drops its padding even when the symbol is
    // already at rest.
    repositionList(_isExpanded, 0);
    if (std::abs(_chatBox->y() - _chatBoxCollapsedY) <= 0.5)
        return;
    if (nt)
        nt->setVisible(false);
    _chatBox->setY(_chatBoxCollapsedY);
    collapseChat(nt);
    if (nt) {
        nt->render();
        nt->setVisible(true);
    }
}

// The result is negative when the box is raised: with a rest of 740, a symbol at 400 gives -358,
// and one at rest gives -18. Without a symbol it is 0.
int ChatScreenCommentBox::padding() const
{
    if (!_chatBox)
        return 0;
    return rt::toInt32(_chatBox->y() - _chatBoxCollapsedY - 18);
}

// The owner may leave the callback empty, in which case moves go unreported.
void ChatScreenCommentBox::repositionList(bool expanded, int padding)
{
    if (_onRepositionList)
        _onRepositionList(expanded, padding);
}

void ChatScreenCommentBox::unselectSmileys()
{
    Screen::requirePart<ToggleButton>(_chatBox, "smileys")->unselect();
}

void ChatScreenCommentBox::setupTextDescription()
{
    auto field = Screen::part<rt::TextField>(_chatBox, "descriptionTextfield", "the composer draws it once expanded");
    if (!field)
        return;
    const std::string kind = _chatBoxState.value_or("");
    if (kind == "dailyFreeMessage") {
        TranslationManager::setText(field, "CHAT_BOX_FREE_MESSAGE_DESCRIPTION");
    } else if (kind == "unlimitedMessage") {
        TranslationManager::setText(field, "CHAT_BOX_UNLIMITED_MESSAGE_DESCRIPTION");
    } else {
        // The power-up text tells how long until the next message, so {time} is filled from a
        // count of seconds. Without a chat status the fixed count of 100000000 is formatted
        // instead. The text is set once per expansion and does not count down by itself here.
        const auto status = _pvpStatus->getChatStatus();
        const int seconds = status ? status->getTimestampBeforeNextMessage() : 100000000;
        FontManager::setFormatedText(field,
            rt::replaceFirst(TranslationManager::getText("CHAT_BOX_POWER_UP_MESSAGE_DESCRIPTION"), "{time}",
                UIUtils::formatTime(seconds)));
    }
}

} // namespace brimble
