/*
 * Turns a list of chat messages into a column of rows and keeps it current. updateChatScreen
 * stores the messages and calls displayMessageList, which has fillMessageList decide the rows and
 * repositionChatElements stack them and dispatch CHAT_SCREEN_READY. Rows are cached by message
 * between layouts, so an unchanged message keeps its display object. createFakeMessage and
 * undoLastMessage edit the stored list and go through the same layout. Between layouts,
 * refreshTimes updates the time lines and updateVisibleCells hides rows far from the viewport.
 */
#include "ui/screens/chat/ChatScreen.h"

#include "art/SymbolLibrary.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/services/chat/BrimMusicMessage.h"
#include "brimsdk/services/chat/BrimTextMessage.h"
#include "core/display/Futura.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/ChatStatus.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/QuizController.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/MeetingInfoMessage.h"
#include "logic/vo/OpponentOnlineMessage.h"
#include "logic/vo/PendingConfirmationMessage.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/TextFormat.h"
#include "ui/UIUtils.h"
#include "ui/chat/ChatMeetingStatus.h"
#include "ui/chat/ChatOnlineStatus.h"
#include "ui/chat/ChatSharedSong.h"
#include "ui/chat/ChatSharedSongNatterly.h"
#include "ui/chat/ChatSlot.h"
#include "ui/chat/ChatSlotNatterly.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace brimble {

RT_DISPLAY_CLASS_INFO(ChatScreen, "ui.screens.chat::ChatScreen")

namespace {

// Drops one trailing dot, so "Sam." becomes "Sam" and "J.." becomes "J.". A name that is just "."
// stays, because removing the dot would leave nothing to show.
std::string displayName(std::string name)
{
    if (name.size() >= 2 && name.back() == '.')
        name.pop_back();
    return name;
}

// Folds an empty id into "no id", so later code has a single case to test and an empty string
// never counts as a known player.
std::optional<std::string> nonEmpty(const std::optional<std::string>& value)
{
    return value && !value->empty() ? value : std::nullopt;
}

} // namespace

std::shared_ptr<ChatScreen> ChatScreen::create(const std::shared_ptr<PvPStatus>& pvpStatus)
{
    // Shared ownership is needed from the start: onArrive takes a weak pointer to this object for
    // its frame listener.
    return std::shared_ptr<ChatScreen>(new ChatScreen(pvpStatus));
}

ChatScreen::ChatScreen(const std::shared_ptr<PvPStatus>& pvpStatus)
    : _pvpStatus(pvpStatus)
{
}

void ChatScreen::onArrive()
{
    // Arriving again must not add a second frame listener or a second sprite.
    if (_isAlreadyDrawn)
        return;
    // updateChatScreen may have run before arrival and put its own sprite here; replacing it would
    // lose the list already built.
    if (!_scrollableContent) {
        _scrollableContent = rt::Sprite::create();
        addChild(_scrollableContent);
    }
    _isAlreadyDrawn = true;
    // "just now" turns into "1 min" and on while the player reads: the rows' time lines follow
    // the clock in place, without building the list again.
    std::weak_ptr<ChatScreen> weak = weakSelf(this);
    // The listener holds the screen weakly. A shared_ptr in the lambda would make the screen own
    // itself through its own listener and never be released.
    addEventListener(rt::Event::ENTER_FRAME, weak, [weak] {
        if (auto self = weak.lock())
            self->refreshTimes();
    });
}

void ChatScreen::refreshTimes()
{
    // Called each frame, but the rows are touched only once the clock reaches the deadline: a pass
    // at 5000 sets the next for 6000. Off the stage the deadline stays as it is, so an overdue
    // refresh happens on the first frame back.
    if (!stage() || rt::now() < _nextTimeRefresh)
        return;
    _nextTimeRefresh = rt::now() + 1000;
    if (!_chatMessageContainer)
        return;
    // The container also holds the wheel, the empty-list text and padding shapes; the cast skips
    // them.
    for (int i = 0; i < _chatMessageContainer->numChildren(); ++i) {
        if (auto row = std::dynamic_pointer_cast<ChatElement>(_chatMessageContainer->getChildAt(i)))
            row->refreshTime();
    }
}

void ChatScreen::updateChatScreen(const MessageList& messages, bool hasMore)
{
    // repositionChatElements reserves room at the top while this pointer is set, so the old wheel
    // is forgotten before the layout. fillMessageList makes a new one if there is more to load.
    _loadingWheel = nullptr;
    // The stored list is replaced whole. A pending entry added by createFakeMessage disappears
    // here unless the new list carries it too.
    _messages = messages;
    _hasMoreMessage = hasMore;
    displayMessageList();
    // The controller is told only if the game and its chat controller exist, while the status's
    // own unread count is reset whenever there is a status. An unknown opponent id is passed on as
    // an empty string.
    if (IGame* game = IGame::instance()) {
        if (const auto& chat = game->chatController(); chat && _pvpStatus)
            chat->markMsgAsRead(_pvpStatus->getOpponentBrimId().value_or(""));
    }
    if (_pvpStatus)
        _pvpStatus->resetUnreadMessageCount();
}

void ChatScreen::displayMessageList()
{
    // The list stays on the stage from one layout to the next with the rows it keeps: taking
    // hundreds of rows off the stage and putting them back would cost more than the rows that
    // changed.
    const bool inPlace = _scrollableContent && _scrollableContent->parent().get() == this && _chatMessageContainer
        && _chatMessageContainer->parent() == _scrollableContent;
    if (inPlace) {
        fillMessageList(*_chatMessageContainer);
        addChild(_scrollableContent);
    } else {
        // The old sprite is emptied and replaced, but _keptSlots survives, so rows of unchanged
        // messages can still move into the new container.
        if (_scrollableContent && _scrollableContent->parent().get() == this) {
            _scrollableContent->removeChildren();
            removeChild(_scrollableContent);
        }
        _scrollableContent = rt::Sprite::create();
        _chatMessageContainer = rt::Sprite::create();
        fillMessageList(*_chatMessageContainer);
        _scrollableContent->addChild(_chatMessageContainer);
        addChild(_scrollableContent);
    }
    repositionChatElements();
}

// Returns the cached row if the message, its look and its time text still match, and otherwise
// builds one with makeChatSlot. Either way the row is recorded in _nextSlots, which becomes the
// cache for the next layout. The result is null when there is no message or its kind has no row.
std::shared_ptr<ChatSlot> ChatScreen::keptOrNewSlot(bool isUser, const MessagePtr& message, const std::string& name,
    const std::string& opponentName, bool isVip, const std::optional<std::string>& fbId,
    const std::optional<std::string>& userBrimId, const std::optional<std::string>& opponentBrimId)
{
    if (!message)
        return nullptr;
    // Everything that shapes a row apart from the message itself. The flag and the locale are
    // included so that switching language, for instance, rebuilds the rows instead of reusing old
    // text.
    SlotLook look {isUser, name, opponentName, isVip, fbId, userBrimId, opponentBrimId, GameConstants::isNatterlyOut,
        TranslationManager::getCurrentLocale()};
    std::shared_ptr<ChatSlot> row;
    if (auto found = _keptSlots.find(message.get());
        found != _keptSlots.end() && found->second.message == message && found->second.look == look) {
        // A row built a while ago says how long ago its message was sent as it was then.
        const auto& shown = found->second.row->shownTime();
        if (!shown || *shown == ChatElement::getDisplayedTimeFromTimestamp(message->sentAt(), message->app()))
            row = found->second.row;
        // The entry goes even if its row was rejected. A message listed twice thus finds nothing
        // the second time and gets a row of its own, since one display object cannot stand in two
        // places.
        _keptSlots.erase(found);
    }
    if (!row)
        row = makeChatSlot(isUser, message, name, opponentName, isVip, fbId, userBrimId, opponentBrimId);
    // One message listed twice has a row each time; only the first is kept for the next layout.
    if (row)
        _nextSlots.try_emplace(message.get(), KeptSlot {message, std::move(look), row});
    return row;
}

// Works in three steps: collect the wanted children in order, swap the row caches, then change the
// list until its children match. Nothing is positioned vertically here, except the wheel and the
// empty-list text, so repositionChatElements must follow.
void ChatScreen::fillMessageList(rt::Sprite& list)
{
    _chatStatus = _pvpStatus ? _pvpStatus->getChatStatus() : nullptr;
    _emptyMessage = nullptr;
    _nextSlots.clear();
    std::vector<std::shared_ptr<rt::DisplayObject>> wanted;
    const std::string opponentName = _pvpStatus ? displayName(_pvpStatus->getOpponentName()) : std::string();
    const auto opponentFbId = _pvpStatus ? _pvpStatus->getOpponentFacebookId() : std::nullopt;
    const auto opponentBrimId = _pvpStatus ? nonEmpty(_pvpStatus->getOpponentBrimId()) : std::nullopt;
    auto me = brim::Brim::me();
    std::optional<std::string> myFbId;
    std::optional<std::string> myBrimId;
    if (me) {
        if (me->profile())
            myFbId = me->profile()->facebookID();
        myBrimId = nonEmpty(me->id());
    }
    const std::string meText = TranslationManager::getText("ME");
    IGame* game = IGame::instance();
    const bool isVip = game && game->isCurrentUserVip();
    const bool isOpponentVip = _pvpStatus && _pvpStatus->getIsOpponentVip();

    // A chat status can only come from _pvpStatus, which is why the code below uses that pointer
    // unchecked. Without a status nothing is wanted, and the list ends up empty.
    if (_chatStatus) {
        if (_messages && !_messages->empty()) {
            _chatSlots.clear();
            // Declared outside the loop on purpose: an entry without a sender id takes the side of
            // the last entry that had one. If no earlier entry had one, it is drawn on the
            // opponent's side.
            std::optional<std::string> sender;
            bool loggedNoPlayer = false;
            for (const auto& entry : *_messages) {
                std::shared_ptr<ChatElement> row;
                // The special kinds are tested before the general branch, which takes whatever
                // non-null entry is left. Meeting and online rows bypass the cache and are built
                // anew on each layout.
                if (auto meeting = std::dynamic_pointer_cast<MeetingInfoMessage>(entry)) {
                    row = ChatMeetingStatus::create(meeting, opponentName);
                } else if (std::dynamic_pointer_cast<OpponentOnlineMessage>(entry)) {
                    // If the opponent is offline the entry yields no row and leaves no gap.
                    if (_pvpStatus->getIsOpponentOnline())
                        row = ChatOnlineStatus::create(opponentName);
                } else if (std::dynamic_pointer_cast<PendingConfirmationMessage>(entry)) {
                    if (!me) {
                        // Without a signed-in platform player there is no own side to draw it on.
                        if (!loggedNoPlayer)
                            Logger::warn("ChatScreen", "No signed-in player: pending message not drawn");
                        loggedNoPlayer = true;
                    } else {
                        // A pending message goes on the player's side without looking at its
                        // sender, and it leaves the remembered sender untouched.
                        row = keptOrNewSlot(true, entry, meText, opponentName, isVip, myFbId, myBrimId, opponentBrimId);
                    }
                } else if (entry) {
                    if (const auto& profile = entry->sender(); profile && !profile->id().empty())
                        sender = profile->id();
                    // Only the signed-in player's own id puts a bubble on the player's side: a
                    // third sender, or any sender while the opponent's id is unknown, is not the
                    // player.
                    const bool fromMe = sender && myBrimId && *sender == *myBrimId;
                    if (fromMe)
                        row = keptOrNewSlot(true, entry, meText, opponentName, isVip, myFbId, myBrimId, opponentBrimId);
                    else
                        row = keptOrNewSlot(false, entry, opponentName, opponentName, isOpponentVip, opponentFbId,
                            myBrimId, opponentBrimId);
                } else {
                    Logger::warn("ChatScreen", "Weird message null");
                }
                // Both lists grow together, so _chatSlots has the same order as the rows in the
                // container; updateVisibleCells matches them by index.
                if (row) {
                    wanted.push_back(row);
                    _chatSlots.push_back(row);
                }
            }
            if (_hasMoreMessage) {
                _loadingWheel = SymbolLibrary::instance().createAs<rt::MovieClip>("RotatingLoadingWheelCentered");
                _loadingWheel->setWidth(50);
                _loadingWheel->setHeight(50);
                // The multipliers leave the colour alone and the offsets darken it: white becomes
                // 76, 98, 109, which is 0x4C626D, the text colour in createEmptyMessage.
                rt::ColorTransform tint(1, 1, 1, 1, -179, -157, -146, 0);
                _loadingWheel->transform().setColorTransform(tint);
                _loadingWheel->setY(45);
                // Last in child order although it sits above the rows. It is not a ChatElement, so
                // it takes no place in the stacking.
                wanted.push_back(_loadingWheel);
            }
        }
        // A list never received and an empty one are treated alike, but the text appears only in
        // state "OK"; in other states the area stays blank.
        if ((!_messages || _messages->empty()) && _chatStatus->getState() == "OK") {
            _emptyMessage = createEmptyMessage();
            wanted.push_back(_emptyMessage);
        }
    }
    // What remains in the old cache was not asked for in this layout. After the swap it sits in
    // _nextSlots, and clearing that releases it.
    _keptSlots.swap(_nextSlots);
    _nextSlots.clear();
    // What the list no longer shows leaves it (the rows of messages gone or changed, the last
    // layout's wheel and padding); what stays keeps its place, and the rest comes in at its own.
    std::unordered_set<const rt::DisplayObject*> stays;
    for (const auto& child : wanted)
        stays.insert(child.get());
    // Runs backwards because a removal shifts the children after it, and those have already been
    // checked.
    for (int i = list.numChildren() - 1; i >= 0; --i)
        if (!stays.count(list.getChildAt(i).get()))
            list.removeChildAt(i);
    // After step i, children 0 to i match wanted. With A, C in the list and A, B, C wanted, B is
    // inserted at 1, C slides to 2 and needs no move. This relies on no object being in wanted
    // twice.
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const int index = static_cast<int>(i);
        if (wanted[i]->parent().get() != &list)
            list.addChildAt(wanted[i], index);
        else if (list.getChildAt(index) != wanted[i])
            list.setChildIndex(wanted[i], index);
    }
    // The container's origin is the middle of the screen width, so children place themselves
    // around x = 0.
    list.setX(UIUtils::DEFAULT_WIDTH * 0.5);
}

// Picks the row class from the flag, the app id and the message kind. With the flag on,
// "Grandwell" messages get the Natterly classes and others the common ones, even if neither song
// nor text. With it off, such other kinds return null and are not shown.
std::shared_ptr<ChatSlot> ChatScreen::makeChatSlot(bool isUser, const MessagePtr& message, const std::string& name,
    const std::string& opponentName, bool isVip, const std::optional<std::string>& fbId,
    const std::optional<std::string>& userBrimId, const std::optional<std::string>& opponentBrimId)
{
    if (!message)
        return nullptr;
    const bool isSong = std::dynamic_pointer_cast<brim::BrimMusicMessage>(message) != nullptr;
    const bool isText = std::dynamic_pointer_cast<brim::BrimTextMessage>(message) != nullptr;
    if (GameConstants::isNatterlyOut) {
        if (message->app() && message->app()->id() == "Grandwell") {
            if (isSong)
                return ChatSharedSongNatterly::create(
                    isUser, message, name, opponentName, isVip, fbId, userBrimId, opponentBrimId);
            return ChatSlotNatterly::create(
                isUser, message, name, opponentName, isVip, fbId, userBrimId, opponentBrimId);
        }
    } else if (!isSong && !isText) {
        return nullptr;
    }
    if (isSong)
        return ChatSharedSong::create(isUser, message, name, opponentName, isVip, fbId, userBrimId, opponentBrimId);
    return ChatSlot::create(isUser, message, name, opponentName, isVip, fbId, userBrimId, opponentBrimId);
}

void ChatScreen::repositionChatElements()
{
    if (!_chatMessageContainer)
        return;
    // With a wheel 50 high the first row starts at 100, otherwise at 25. A row 40 high at 100 puts
    // the next one at 155, after a gap of 15.
    double y = _loadingWheel ? _loadingWheel->height() + 25 + 25 : 25;
    _slotExtents.clear();
    for (int i = 0; i < _chatMessageContainer->numChildren(); ++i) {
        auto element = std::dynamic_pointer_cast<ChatElement>(_chatMessageContainer->getChildAt(i));
        if (!element)
            continue;
        // Undoes what updateVisibleCells hid, so after a layout all rows show until it is called
        // again.
        element->setVisible(true);
        element->setY(y);
        const double h = element->height();
        _slotExtents.emplace_back(y, h);
        y += h + 15;
        // This maximum grows and never shrinks within this function; updateVisibleCells uses it as
        // its margin.
        if (h > _maxChatSlotHeight)
            _maxChatSlotHeight = static_cast<int>(h);
    }
    // Measured before the new padding goes in. fillMessageList has already removed the previous
    // shapes, so the extra 40 does not add up from layout to layout.
    const double height = _chatMessageContainer->height();
    _chatMessageContainer->addChild(UIUtils::createPaddingShape(0));
    _chatMessageContainer->addChild(UIUtils::createPaddingShape(height + 40));
    // Comes last, so that listeners find rows and padding in their final places.
    dispatchEvent(CHAT_SCREEN_READY);
}

// Takes the viewport in the same coordinates as the rows' y and widens it by the tallest row. With
// a maximum of 120 and a range of 1000 to 1600, a row at 900 stays visible (1020 reaches 1000),
// while one at 860 is hidden (980 does not). Only visibility changes, so positions hold.
void ChatScreen::updateVisibleCells(int startY, int endY)
{
    // The rows of the list are its elements in order, so the extents line up with them.
    const std::size_t n = std::min(_chatSlots.size(), _slotExtents.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto [y, h] = _slotExtents[i];
        _chatSlots[i]->setVisible(startY <= y + _maxChatSlotHeight && endY >= y + h - _maxChatSlotHeight);
    }
}

std::shared_ptr<rt::TextField> ChatScreen::createEmptyMessage()
{
    auto field = rt::TextField::create();
    field->setWidth(500);
    field->setHeight(100);
    // Half of the width of 500, to centre the field on the container's origin.
    field->setX(-250);
    field->setY(50);
    field->setMultiline(true);
    field->setEmbedFonts(true);
    field->setSelectable(false);
    rt::TextFormat format;
    format.font = std::string(Futura::fontName);
    format.size = 22;
    format.color = 0x4C626D;
    format.kerning = true;
    format.align = "center";
    field->setDefaultTextFormat(format);
    std::string text = TranslationManager::getText("CHAT_SCREEN_NO_MSG");
    // 8 is the length of "{player}". Only the first occurrence is replaced, and a translation
    // without it is shown unchanged.
    if (auto at = text.find("{player}"); at != std::string::npos)
        text.replace(at, 8, _pvpStatus->getOpponentName());
    FontManager::setFormatedText(field, text);
    return field;
}

void ChatScreen::createFakeMessage(const std::string& message, const std::string& additionalContext)
{
    rt::Value appData = rt::Value::null();
    // The context string only decides whether quiz data is attached; its text is not passed on.
    // Without it, or without a quiz controller, the data stays null.
    if (!additionalContext.empty()) {
        if (IGame* game = IGame::instance(); game && game->quizController())
            appData = game->quizController()->getQuizContextForChat();
    }
    auto pending = PendingConfirmationMessage::createForSending(message, appData);
    // No list has been stored before the first updateChatScreen, and a message can be sent by
    // then.
    if (!_messages)
        _messages = MessageList();
    _messages->push_back(pending);
    // Only the layout runs, so showing the player's own message does not mark the opponent's as
    // read.
    displayMessageList();
}

// Only the last entry can be taken back. If it is not pending, or there is none, the list stays as
// it is and the result is nullopt.
std::optional<std::string> ChatScreen::undoLastMessage()
{
    if (!_messages || _messages->empty())
        return std::nullopt;
    auto pending = std::dynamic_pointer_cast<PendingConfirmationMessage>(_messages->back());
    if (!pending)
        return std::nullopt;
    // The local pending pointer keeps the message alive after it leaves the list, so its text can
    // still be read for the return value.
    _messages->pop_back();
    displayMessageList();
    return pending->text();
}

} // namespace brimble
