/*
 * Drives the chat and statistics pages for one opponent at a time, between the game server, the
 * platform's chat service and the screen. Opening a chat asks the game server for the meeting
 * context, then loads the platform messages and draws them with extra rows put in. These steps
 * share the current opponent id, the open flag and the listened chat, so an old chat is closed
 * before they change. Sending has a fixed order too: the game server must accept a message before
 * the platform carries it.
 */
#include "logic/controller/ChatController.h"

#include "async/TriggerFuture.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/services/UserService.h"
#include "brimsdk/services/chat/BrimChat.h"
#include "brimsdk/services/chat/BrimMessage.h"
#include "brimsdk/services/chat/BrimMusicMessage.h"
#include "brimsdk/services/chat/BrimTextMessage.h"
#include "brimsdk/services/chat/ChatService.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "brimsdk/services/connection/duo/DuoService.h"
#include "brimsdk/services/connection/group/BrimGroup.h"
#include "brimsdk/services/connection/group/GroupService.h"
#include "brimsdk/services/realtime/RealTimeService.h"
#include "core/log/Logger.h"
#include "core/seams/IBBFacebook.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ShareController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/pvp/PvPWeeklyStats.h"
#include "logic/vo/ContactListElement.h"
#include "logic/vo/MeetingInfoMessage.h"
#include "logic/vo/OpponentOnlineMessage.h"
#include "logic/vo/PresetMessage.h"
#include "logic/vo/UserConfig.h"
#include "logic/vo/WeeklyStats.h"
#include "media/Song.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Loop.h"

#include <cmath>

namespace brimble {

namespace {

// A non-null result also proves that the game is not null, so callers can use _game inside their
// check without another one.
IScreenManager* screens(IGame* game)
{
    return game ? game->screenManager().get() : nullptr;
}

// Looks only in the local user cache. A missing or empty id gives null without asking the service,
// so callers can pass an opponent whose platform id is not known yet.
std::shared_ptr<brim::BrimUser> cachedUser(const std::optional<std::string>& brimId)
{
    if (!brimId || brimId->empty())
        return nullptr;
    return brim::Brim::userService().getCachedUserById(*brimId);
}

// The platform chat with that opponent. A first message to an opponent the player never talked
// to has no contact yet on the platform: the contact is made first (the platform makes it on the
// lookup), so the message the game server took reaches the opponent too.
FuturePtr<std::shared_ptr<brim::BrimChat>> opponentChat(const std::optional<std::string>& brimId)
{
    using ChatFuture = Future<std::shared_ptr<brim::BrimChat>>;
    auto user = cachedUser(brimId);
    if (auto chat = user ? user->chat() : nullptr)
        return ChatFuture::completed(chat);
    // A "pending_" id fails here with NO_CHAT instead of going to the platform as a contact to
    // create.
    if (!brimId || brimId->empty() || brimId->starts_with("pending_")) {
        Logger::error("ChatController.sendMessage", "the opponent's chat is not known");
        return ChatFuture::failed(rt::Value("NO_CHAT"));
    }
    auto made = brim::Brim::duoService().createDuoFromId("brimId_" + *brimId, true);
    // Three outcomes: a contact with a chat completes the future, a failed lookup passes its own
    // reason on, and a contact without a chat fails as NO_CHAT.
    return made->chainResult([](const auto& result) {
        auto duo = result.isRight() ? result.right() : nullptr;
        if (auto chat = duo ? duo->chat() : nullptr)
            return ChatFuture::completed(chat);
        Logger::error("ChatController.sendMessage", "the opponent's chat is not known");
        return ChatFuture::failed(result.isLeft() ? result.left() : Failure(rt::Value("NO_CHAT")));
    });
}

std::string userIdOf(IGame* game)
{
    if (!game)
        return {};
    // The session's user comes first; the game's own id is the fallback while there is no session
    // or it has no user. Without a game the id is empty text.
    if (auto session = game->session()) {
        if (auto user = session->getUser())
            return user->getUserId();
    }
    return game->getUserId();
}

// A member of the meeting context as the text it reads as, "undefined" when absent.
std::optional<std::string> memberText(const rt::Value& context, std::string_view key)
{
    return context.get(key).toString();
}

// Turns a reply body into a value and catches the parser's exceptions. A body that is not text,
// empty text and broken JSON all give the empty value, so callers need a single isNullish test.
rt::Value decodeOrNothing(const rt::Value& body, std::string_view title)
{
    std::string text = body.isString() ? body.asString() : std::string();
    if (text.empty())
        return rt::Value();
    try {
        return rt::JSON::parse(text);
    } catch (const std::exception&) {
        Logger::error(title, "Wrong data sent");
        return rt::Value();
    }
}

} // namespace

ChatController::ChatController()
{
    // Callbacks can fire after this controller is destroyed. They hold this weak pointer and look
    // at it before touching the controller; it expires together with _lifetime.
    std::weak_ptr<int> alive = _lifetime;
    _messageListener = Listener<ChatPtr>::create([this, alive](const ChatPtr& chat) {
        if (alive.lock())
            onMessageUpdated(chat);
    });
    _chatAddedListener = Listener<std::shared_ptr<brim::BrimModel>>::create([this, alive] {
        if (alive.lock())
            onChatAdded();
    });
}

ChatController::~ChatController()
{
    // The chat is held weakly and may be gone already. If it is still there, the listener must not
    // stay in its list.
    if (auto chat = _listenedChat.lock())
        chat->newMessage->remove(_messageListener);
    stopAwaitingChat();
}

void ChatController::awaitChat()
{
    // The event is remembered weakly, so stopAwaitingChat removes the listener from the very
    // object it was added to and does nothing when that object is gone.
    const auto& added = brim::Brim::chatService().addedChat;
    added->add(_chatAddedListener);
    _awaitedChats = added;
}

void ChatController::stopAwaitingChat()
{
    if (auto added = _awaitedChats.lock())
        added->remove(_chatAddedListener);
    _awaitedChats.reset();
}

// Can run for an added chat of any opponent. Until the open opponent has a chat it returns and
// keeps waiting; once there is one, waiting stops, the messages are fetched and live updates
// begin. An addition that comes while no chat is open is ignored.
void ChatController::onChatAdded()
{
    auto chat = _chatOpen ? openChat() : nullptr;
    if (!chat)
        return;
    stopAwaitingChat();
    // Loaded as an opening loads it: the page tells that nothing lies before the first message.
    std::weak_ptr<int> alive = _lifetime;
    brim::Brim::chatService().getMessages(chat, true, true)->onSuccess([this, alive] {
        if (alive.lock())
            onChatMessagesReceived(_currentMessageOpponentBrimId, true);
    });
    listenTo(chat);
}

// Looked up anew at each call rather than stored, because the chat may not exist when the page
// opens and can appear later. Null means no cached user or no chat yet.
ChatController::ChatPtr ChatController::openChat() const
{
    auto user = cachedUser(_currentMessageOpponentBrimId);
    return user ? user->chat() : nullptr;
}

void ChatController::listenTo(const ChatPtr& chat)
{
    if (auto previous = _listenedChat.lock(); previous && previous != chat)
        previous->newMessage->remove(_messageListener);
    chat->newMessage->add(_messageListener);
    _listenedChat = chat;
}

// Needs a challenge with the opponent; without one it logs and returns, and a chat already open
// stays untouched. The page is shown before any message is fetched, and openChatWith then starts
// the requests that fill it.
void ChatController::showChat(const std::string& opponentId, const std::optional<std::string>& additionalContext)
{
    PvPController* pvpController = PvPController::instance();
    auto pvp = pvpController ? pvpController->getPvpStatus(opponentId) : nullptr;
    if (!pvp) {
        Logger::error("ChatController.showChat", "no challenge with the opponent " + opponentId);
        return;
    }
    // A chat still open (left by another road than the back button) is closed first, so that its
    // channel and listener do not outlive it.
    if (_chatOpen)
        leaveChat(_currentMessageOpponentBrimId);
    if (auto* manager = screens(_game))
        manager->showChatScreen(
            pvp, _game->session() ? _game->session()->getUser() : nullptr, additionalContext.value_or(""));
    openChatWith(opponentId, *pvp);
}

// Sets the state for the new opponent before it starts the requests, because the reply handlers
// read the opponent id and the open flag from the members, not from captured values.
void ChatController::openChatWith(const std::string& opponentId, const PvPStatus& pvp)
{
    _statsOpponentId.reset();
    _currentMessageOpponentBrimId = pvp.getOpponentBrimId().value_or("");
    messagesManager->emptyMessage();
    _chatMeetContext = rt::Value::null();
    _chatOpen = true;

    std::weak_ptr<int> alive = _lifetime;
    if (_game && _game->serverCallManager()) {
        rt::Value data = rt::Value::object({{"userId", userIdOf(_game)}, {"opponentId", opponentId}});
        _game->serverCallManager()->getLatestChatMessages(data, [this, alive](const rt::Value& reply) {
            if (alive.lock())
                onChatInfoReceived(reply);
        });
    }
    // leaveChat turns real time off, so an opening may have to turn it on again. It is enabled
    // only after the client init has succeeded.
    if (!brim::Brim::realTime().enabled()) {
        brim::Brim::clientInit(rt::Value::array({"channel"}))->onSuccess([] {
            brim::Brim::realTime().setEnabled(true);
        });
    }
}

void ChatController::onChatInfoReceived(const rt::Value& data)
{
    if (!data.isNullish()) {
        rt::Value meetInfo = data.isObject() ? data.get("meetInfo") : rt::Value();
        // Only a record is a meeting context: any other value would draw a row of "undefined".
        _chatMeetContext = meetInfo.isObject() ? meetInfo : rt::Value::null();
    }
    auto chat = openChat();
    // With a chat, live updates start at once and the page is drawn when the fetch succeeds.
    // Without one, the page is drawn with no messages while the controller waits for the platform
    // to add the chat.
    if (chat) {
        std::weak_ptr<int> alive = _lifetime;
        brim::Brim::chatService().getMessages(chat, true, true)->onSuccess([this, alive] {
            if (alive.lock())
                onChatMessagesReceived(_currentMessageOpponentBrimId, true);
        });
        listenTo(chat);
    } else {
        onChatMessagesReceived(_currentMessageOpponentBrimId, true);
        awaitChat();
    }
}

// Draws what the platform model holds now and fetches nothing. Without a chat the page still gets
// its online row and, if there is a context, the meeting row.
void ChatController::onChatMessagesReceived(const std::string& opponentBrimId, bool scrollToBottom)
{
    auto user = cachedUser(opponentBrimId);
    if (user && user->chat()) {
        auto chat = user->chat();
        ingestMessagesAndUpdateScreen(
            chat->messages(), chat->hasMore() && chat->latestMessage() != nullptr, scrollToBottom);
    } else {
        ingestMessagesAndUpdateScreen({}, false, scrollToBottom);
    }
}

// Finds where the meeting row goes, then the anchor message that the online row follows, then
// copies the messages around both. Take messages A, B, C sent at 10, 20, 30 and a meeting at 20:
// meetingAt is 2, so the list reads A, B, meeting, C. With B as the anchor, onlineAt is 2 and the
// result is A, B, online, meeting, C. The messages must come oldest first.
void ChatController::ingestMessagesAndUpdateScreen(const MessageList& messages, bool hasMore, bool scrollToBottom)
{
    std::optional<std::string> latestId = messagesManager->getLatestMessageIdBeforeOnlineStatus();
    MessagePtr online = OpponentOnlineMessage::createForDisplaying();
    MessagePtr meeting;
    // Where the meeting row goes: after every message not later than the meeting.
    std::size_t meetingAt = messages.size();
    if (_chatMeetContext.isObject()) {
        meeting = MeetingInfoMessage::createForDisplaying(memberText(_chatMeetContext, "type"),
            memberText(_chatMeetContext, "date"), memberText(_chatMeetContext, "by"));
        const double at = meeting->sentAt();
        meetingAt = 0;
        // Written as "not later" so that a message sent at the same time stays before the meeting,
        // and so that a NaN time, which compares as false, puts the meeting after all messages.
        while (meetingAt < messages.size() && !(messages[meetingAt]->sentAt() > at))
            ++meetingAt;
    }
    const std::size_t total = messages.size() + (meeting ? 1 : 0);
    // The element at a position of the list with the meeting row in it.
    auto at = [&](std::size_t i) -> const MessagePtr& {
        // Past the meeting row a position is one ahead of the message index: with meetingAt 2,
        // position 3 is messages[2]. The position must be below total.
        if (!meeting || i < meetingAt)
            return messages[i];
        return i == meetingAt ? meeting : messages[i - 1];
    };
    // Without a stored anchor, the last row becomes it if it has an id. Later draws reuse it, so
    // messages that arrive afterwards land below the online row instead of pushing it down.
    if (!latestId && total > 0) {
        const std::string& lastId = at(total - 1)->id();
        if (!lastId.empty()) {
            latestId = lastId;
            messagesManager->setLatestMessageIdBeforeOnline(latestId);
        }
    }
    // The online row goes right after the anchor message, or at the end. The messages are searched
    // as they stand and the meeting row on its own: the first of the two matches in the list wins.
    std::size_t onlineAt = total;
    if (latestId) {
        const std::string& wanted = *latestId;
        std::size_t found = total;
        for (std::size_t j = 0; j < messages.size(); ++j) {
            const std::string& id = messages[j]->id();
            // Ids of one length mostly differ in their last characters: a cheap look there first.
            if (id.size() == wanted.size() && (wanted.empty() || id.back() == wanted.back()) && id == wanted) {
                // Turns a message index into a list position: messages at or after the meeting's
                // place move by one.
                found = meeting && j >= meetingAt ? j + 1 : j;
                break;
            }
        }
        // found still equals total when no message matched, so this also covers the meeting row
        // being the only match.
        if (meeting && meetingAt < found && meeting->id() == wanted)
            found = meetingAt;
        if (found < total)
            onlineAt = found + 1;
    }
    // One pass into a list of the final size: the chat model's own list is never touched.
    MessageList out;
    out.reserve(total + 1);
    // Positions [from, to) of the list with the meeting row in it, copied in runs.
    auto append = [&](std::size_t from, std::size_t to) {
        auto it = [&](std::size_t i) { return messages.begin() + static_cast<std::ptrdiff_t>(i); };
        if (!meeting) {
            out.insert(out.end(), it(from), it(to));
            return;
        }
        // Three parts, each possibly empty: messages before the meeting, the meeting, messages
        // after it. For append(2, 4) with meetingAt 2 the first is empty, the meeting is added,
        // after is 3 and messages[2] follows.
        if (from < meetingAt)
            out.insert(out.end(), it(from), it(std::min(to, meetingAt)));
        if (from <= meetingAt && meetingAt < to)
            out.push_back(meeting);
        const std::size_t after = std::max(from, meetingAt + 1);
        if (after < to)
            out.insert(out.end(), it(after - 1), it(to - 1));
    };
    append(0, onlineAt);
    out.push_back(online);
    append(onlineAt, total);
    if (auto* manager = screens(_game))
        manager->updateChatScreen(out, hasMore, scrollToBottom);
}

void ChatController::onMessageUpdated(const ChatPtr& chat)
{
    Logger::info("Updating messages screen");
    // News of another opponent's chat must not redraw this page. sendMessage also ends here, with
    // a chat that may be null or no longer the current one.
    if (!chat || chat != openChat())
        return;
    ingestMessagesAndUpdateScreen(chat->messages(), chat->hasMore() && chat->latestMessage() != nullptr, true);
}

void ChatController::markMsgAsRead(const std::string& opponentBrimId)
{
    auto user = cachedUser(opponentBrimId);
    auto chat = user ? user->chat() : nullptr;
    if (chat && chat->nbUnread() > 0)
        brim::Brim::chatService().markAsRead(chat);
}

void ChatController::leaveChat(const std::string& opponentBrimId)
{
    brim::Brim::realTime().setEnabled(false);
    _chatOpen = false;
    stopAwaitingChat();
    _statsOpponentId.reset();
    auto user = cachedUser(opponentBrimId);
    if (auto chat = user ? user->chat() : nullptr)
        chat->newMessage->remove(_messageListener);
    // The listened chat can differ from the one found by the id, for example when the user is no
    // longer cached, so the listener is taken off both.
    if (auto listened = _listenedChat.lock())
        listened->newMessage->remove(_messageListener);
    _listenedChat.reset();
}

// Opens the page on its statistics and leaves _chatOpen false. leaveChat clears _statsOpponentId,
// so the new id has to be stored after that call.
void ChatController::showStats(const std::string& opponentId)
{
    PvPController* pvpController = PvPController::instance();
    auto pvp = pvpController ? pvpController->getPvpStatus(opponentId) : nullptr;
    if (!pvp) {
        Logger::error("ChatController.showStats", "no challenge with the opponent " + opponentId);
        return;
    }
    // As from the messages tab: a chat still open with someone else is closed first.
    if (_chatOpen)
        leaveChat(_currentMessageOpponentBrimId);
    if (auto* manager = screens(_game))
        manager->showChatScreen(pvp, _game->session() ? _game->session()->getUser() : nullptr, "", "StatState");
    _currentMessageOpponentBrimId = pvp->getOpponentBrimId().value_or("");
    // Its chat opens when the player turns to the messages tab.
    _statsOpponentId = opponentId;
    // The meeting context of an earlier chat belongs to another opponent: the chat tab of this
    // screen draws without one.
    _chatMeetContext = rt::Value::null();
    getStats(pvp);
}

// With an id, the call redraws only if that id is the current opponent's, and it is logged as a
// push refresh. Without one it needs only a current opponent. The id is compared with the platform
// id, not with the game's opponent id.
void ChatController::refreshMessages(const std::optional<std::string>& checkOpponentId)
{
    if (checkOpponentId && *checkOpponentId != _currentMessageOpponentBrimId)
        return;
    if (_currentMessageOpponentBrimId.empty())
        return;
    // A page opened on its statistics has not opened its chat: the messages tab opens it as the
    // chat's own road does, rather than drawing a chat whose messages were never fetched.
    if (!checkOpponentId && !_chatOpen && _statsOpponentId) {
        PvPController* pvpController = PvPController::instance();
        if (auto pvp = pvpController ? pvpController->getPvpStatus(*_statsOpponentId) : nullptr) {
            openChatWith(*_statsOpponentId, *pvp);
            return;
        }
    }
    messagesManager->emptyMessage();
    onChatMessagesReceived(_currentMessageOpponentBrimId, true);
    if (checkOpponentId && _game)
        _game->logEvent("refreshChatFromPush", rt::Value::null());
}

void ChatController::fetchOldMessage()
{
    auto chat = openChat();
    if (chat) {
        auto messages = chat->messages();
        // The front message is the oldest one held and so the point to page back from. An empty
        // chat has no such point and nothing is fetched, though the event below is still logged.
        if (!messages.empty()) {
            std::weak_ptr<int> alive = _lifetime;
            brim::Brim::chatService().getMessagesOlderThan(messages.front())->onSuccess([this, alive] {
                if (alive.lock())
                    onChatMessagesReceived(_currentMessageOpponentBrimId, false);
            });
        }
    }
    if (_game)
        _game->logEvent("See More Messages", rt::Value::null());
}

std::vector<std::shared_ptr<PresetMessage>> ChatController::getConversationStarterMessages() const
{
    auto session = _game ? _game->session() : nullptr;
    auto config = session ? session->getUserConfig() : nullptr;
    return config ? config->getStarterMessages() : std::vector<std::shared_ptr<PresetMessage>>();
}

bool ChatController::hasConversationStarterMessagesReady() const
{
    // At least three are needed: two starters still count as not ready.
    return getConversationStarterMessages().size() > 2;
}

void ChatController::updateConversationStarterMessages()
{
    auto session = _game ? _game->session() : nullptr;
    if (auto config = session ? session->getUserConfig() : nullptr)
        config->updateStarterCounter();
}

// Maps the chat state to the word reported in the "chatMessage" event. An unlimited chat is "vip"
// when the current user is VIP and "opponentVip" otherwise; a state not named here becomes
// "disabled".
std::string ChatController::chatStatusForState(const std::string& chatState) const
{
    if (chatState == "dailyFreeMessage")
        return "dailyFree";
    if (chatState == "powerupMessage")
        return "powerup";
    if (chatState == "unlimitedMessage")
        return _game && _game->isCurrentUserVip() ? "vip" : "opponentVip";
    return "disabled";
}

std::string ChatController::opponentTypeOf(const PvPStatus& pvp)
{
    // Tested first, so a friend met in a random encounter is reported as "random".
    if (pvp.getIsRandomEncounter())
        return "random";
    if (pvp.isOpponentAFriend())
        return "friend";
    return "addedManualy";
}

// Sends in two steps: the game server first, then the platform chat, which may have to be made. A
// failure in either ends in onSendFailed, with the taken flag telling how far it got. Only when
// both succeed is the message counted and logged.
void ChatController::sendMessage(const std::shared_ptr<PvPStatus>& pvp, const std::string& messageText,
    const std::string& chatState, const std::optional<std::string>& quizContext, const std::string& screen)
{
    auto* manager = screens(_game);
    if (!pvp) {
        Logger::error("ChatController.sendMessage", "no challenge to send to");
        if (manager)
            manager->showSendMessageError();
        return;
    }
    auto serverStep = TriggerFuture<rt::Value>::create();
    rt::Value data = rt::Value::object(
        {{"userId", userIdOf(_game)}, {"opponentId", pvp->getOpponentId().value_or("")}, {"message", messageText}});
    if (quizContext)
        data.set("contextQuizDate", *quizContext);
    if (_game && _game->serverCallManager())
        _game->serverCallManager()->sendMessage(data, ServerCallManager::futureToCallback(serverStep));
    else
        serverStep->fail(rt::Value("NOT_CONNECTED_ERROR"));

    std::optional<std::string> opponentBrimId = pvp->getOpponentBrimId();
    // Whether the game server took the message: only then is a spent power-up really used.
    auto taken = std::make_shared<bool>(false);
    auto sent = serverStep->chain(
        [opponentBrimId, messageText, quizContext, taken](const rt::Value& reply) -> FuturePtr<ChatPtr> {
            rt::Value status = reply.isObject() ? reply.get("sendStatus") : rt::Value();
            // Any status but the exact text "Ok" counts as refused, as does a reply that is not an
            // object.
            if (!status.isString() || status.asString() != "Ok")
                return Future<ChatPtr>::failed();
            *taken = true;
            // The flag is already set here, so a platform failure from now on does not give the
            // power-up back.
            return opponentChat(opponentBrimId)
                ->chain([messageText, quizContext](const ChatPtr& chat) -> FuturePtr<ChatPtr> {
                    auto msg = brim::BrimTextMessage::createForSending(chat, messageText);
                    rt::Value appData = rt::Value::null();
                    if (quizContext) {
                        if (QuizController* quiz = QuizController::instance())
                            appData = quiz->getQuizContextForChat();
                    }
                    return brim::Brim::chatService().sendMessage(msg, appData, !quizContext.has_value());
                });
        });
    std::weak_ptr<int> alive = _lifetime;
    // Worked out now rather than in the callback, so the event describes the moment of sending
    // even if the VIP state or the challenge changes meanwhile.
    std::string status = chatStatusForState(chatState);
    std::string type = opponentTypeOf(*pvp);
    sent->onSuccess([this, alive, screen, status, type](const ChatPtr& chat) {
        if (!alive.lock())
            return;
        ++messagesSentCount;
        if (_game)
            _game->logEvent(
                "chatMessage", rt::Value::object({{"screen", screen}, {"chatStatus", status}, {"opponentType", type}}));
        // A chat made by this first message is the open one from now on: the answers show as they come.
        if (chat && _chatOpen && chat == openChat())
            listenTo(chat);
        onMessageUpdated(chat);
    });
    sent->onError([this, alive, taken, chatState] {
        if (!alive.lock())
            return;
        onSendFailed(*taken, chatState);
    });
}

void ChatController::onSendFailed(bool takenByServer, const std::string& chatState)
{
    // The composer spends the power-up before the send; a message the game server never took
    // gives it back.
    if (!takenByServer && chatState == "powerupMessage") {
        // With 2 left after the spend, the count goes back to 3.
        if (auto user = _game ? _game->getUser() : nullptr)
            user->setPowerups(user->powerups() + 1);
    }
    auto* manager = screens(_game);
    if (!manager)
        return;
    if (manager->isChatScreen()) {
        // The pending row goes and its text returns to the composer.
        manager->undoLastMessage();
        manager->toast(TranslationManager::getText("CHAT_SENDING_MESSAGE_ERROR"), "warn");
    } else {
        manager->showSendMessageError();
    }
}

void ChatController::showUsePowerUpConfirmationPopup(Callback yesCallback, Callback noCallback)
{
    // Without a screen manager neither callback is called.
    if (auto* manager = screens(_game))
        manager->showUserPowerUpConfirmationPopup(std::move(yesCallback), std::move(noCallback));
}

void ChatController::showInfoChatMessageEnabledIn(const std::string& opponentName, int remaining, int target)
{
    if (auto* manager = screens(_game))
        manager->showInfoChatMessageEnabledInPopup(opponentName, remaining, target);
}

void ChatController::showInfoBannedUser()
{
    if (auto* manager = screens(_game))
        manager->showInfoBannedUserPopup();
}

void ChatController::getStats(const std::shared_ptr<PvPStatus>& pvpStatus)
{
    if (!pvpStatus || !_game || !_game->serverCallManager())
        return;
    std::weak_ptr<int> alive = _lifetime;
    rt::Value data
        = rt::Value::object({{"userId", userIdOf(_game)}, {"opponentId", pvpStatus->getOpponentId().value_or("")}});
    _game->serverCallManager()->getStats(data, [this, alive](const rt::Value& body) {
        if (alive.lock())
            onStatsReceived(body);
    });
}

// Sorts the reply into three cases. An empty or undecodable body is only logged; a reply with an
// "error" or without a "history" shows the error popup; the rest updates the screen, with an empty
// list when the history is not an array.
void ChatController::onStatsReceived(const rt::Value& body)
{
    rt::Value reply = decodeOrNothing(body, "Stats");
    if (reply.isNullish()) {
        Logger::error("Stats", "no body");
        return;
    }
    rt::Value history = reply.isObject() ? reply.get("history") : rt::Value();
    // hasOwn tests presence, not content: a null "history" passes and ends as an empty list.
    if (!reply.isObject() || reply.hasOwn("error") || !reply.hasOwn("history")) {
        if (_game)
            _game->showErrorPopup(TranslationManager::getText("STATS_ERROR_POPUP_TITLE"), std::nullopt, nullptr, false);
        return;
    }
    rt::Value list = rt::Value::newArray();
    if (history.isArray()) {
        for (const auto& entry : history.asArray()->items) {
            // One bad entry does not cost the others: of three entries with a plain number among
            // them, the two records are kept.
            if (!entry.isObject()) {
                Logger::error("Stats", "a week that is not a record is left out");
                continue;
            }
            // Read once here so that a malformed week fails in this handler, not in the screen.
            PvPWeeklyStats week(entry);
            (void)week;
            list.asArray()->push(entry);
        }
    } else {
        Logger::error("Stats", "history is not a list");
    }
    if (auto* manager = screens(_game))
        manager->updateStatsScreen(WeeklyStats::listFromValue(list, "Stats"));
}

void ChatController::nudgeUser(const std::string& opponentId)
{
    sendNudge(opponentId, nullptr);
}

// Nudges by up to two roads: a Facebook request when the challenge allows it and the player is
// logged in there, and the game server's nudge when there is a call manager. The local status and
// the list are updated without waiting for a reply.
void ChatController::sendNudge(const std::string& opponentId, const std::shared_ptr<PresetMessage>&)
{
    PvPController* pvpController = PvPController::instance();
    auto pvp = pvpController ? pvpController->getPvpStatus(opponentId) : nullptr;
    if (!pvp) {
        Logger::error("ChatController.sendNudge", "no challenge with the opponent " + opponentId);
        return;
    }
    auto facebook = _game ? _game->facebookInterface() : nullptr;
    if (pvp->nudgeWithFacebook() && facebook && facebook->isLogIn()) {
        if (ShareController* share = ShareController::instance())
            share->sendNudgeRequest(pvp->getOpponentFacebookId().value_or(""));
        lastNudgeTimestamp = rt::getTimer();
    }
    // Whole seconds from milliseconds: 12345 gives 12.
    const double now = std::floor(rt::now() / 1000.0);
    pvp->updateLastNotification(now);
    if (_game && _game->serverCallManager()) {
        rt::Value data = rt::Value::object({{"opponentId", opponentId}, {"userId", userIdOf(_game)}});
        _game->serverCallManager()->nudgeUser(
            data, [](const rt::Value& body) { Logger::info("Nudge user backend response: " + body.toString()); });
    }
    if (_game)
        _game->logEvent("Nudge", rt::Value::null());
    if (auto* manager = screens(_game))
        manager->refreshPvpListAfterNudge({opponentId});
}

// Sends straight to the platform chat, with no game server step before it. The caller has to watch
// the returned future: unlike sendMessage, nothing here counts the message, logs an event or
// redraws the page.
FuturePtr<ChatController::ChatPtr> ChatController::sendSong(const std::shared_ptr<ContactListElement>& contact,
    const std::shared_ptr<Song>& song, const std::string& messageText)
{
    if (!contact || !song)
        return Future<ChatPtr>::failed(rt::Value("NO_CHAT"));
    rt::Value songObj = rt::Value::object({{"brimble_id", song->getBackEndLikeId()},
        {"songUrl", song->getFullUrl(false, false) ? rt::Value(*song->getFullUrl(false, false)) : rt::Value::null()},
        {"title", song->getTitle() ? rt::Value(*song->getTitle()) : rt::Value::null()},
        {"artist", song->getArtist() ? rt::Value(*song->getArtist()) : rt::Value::null()},
        {"picture", song->getPictureUrl() ? rt::Value(*song->getPictureUrl()) : rt::Value::null()},
        {"itunes_url", song->getItunesUrl()},
        {"facebook_url", song->getOpenGraphUrl() ? rt::Value(*song->getOpenGraphUrl()) : rt::Value::null()}});
    ChatPtr chat;
    if (contact->type() == ContactListElement::TYPE_GROUP_CHAT) {
        if (auto group = brim::Brim::groupService().getCachedGroupById(contact->id()))
            chat = group->chat();
    } else if (auto user = brim::Brim::userService().getCachedUserById(contact->id())) {
        chat = user->chat();
    }
    if (!chat) {
        Logger::error("ChatController.sendSong", "no chat for " + contact->id());
        return Future<ChatPtr>::failed(rt::Value("NO_CHAT"));
    }
    auto msg = brim::BrimMusicMessage::createForSending(chat, songObj, messageText);
    return brim::Brim::chatService().sendMessage(msg, rt::Value::null(), true);
}

// Completes at once with null when there is nothing to unblock, so a caller can chain on it in
// both cases. If the player blocks the opponent, the future follows the popup's outcome instead.
FuturePtr<rt::Value> ChatController::handleBlockingOnNatterly(const std::shared_ptr<PvPStatus>& pvp)
{
    auto user = pvp ? cachedUser(pvp->getOpponentBrimId()) : nullptr;
    auto duo = user ? user->defaultDuo() : nullptr;
    if (duo && duo->isBlocking()) {
        auto future = TriggerFuture<rt::Value>::create();
        future->bind(showBlockingUserOnNatterlyPopUp(duo));
        return future;
    }
    return Future<rt::Value>::completed(rt::Value::null());
}

// The future is returned before the player answers. The unblock button ties it to the platform's
// unblock call and the cancel button fails it. Without a screen manager it fails straight away,
// since no answer could come.
std::shared_ptr<TriggerFuture<rt::Value>> ChatController::showBlockingUserOnNatterlyPopUp(
    const std::shared_ptr<brim::BrimDuo>& duo)
{
    auto future = TriggerFuture<rt::Value>::create();
    auto user = duo ? duo->user() : nullptr;
    std::string name = user && user->profile() ? user->profile()->displayName() : std::string();
    auto* manager = screens(_game);
    if (!manager) {
        future->fail();
        return future;
    }
    manager->showTwoButtonPopup(
        TranslationManager::getText("UNBLOCK_POPUP_TITLE"),
        TranslationManager::getText("UNBLOCK_POPUP_TEXT", rt::Value::object({{"name", name}})),
        [future, duo] { future->bind(brim::Brim::duoService().unblockDuo(duo)); }, [future] { future->fail(); },
        TranslationManager::getText("UNBLOCK_POPUP_BTN"), TranslationManager::getText("CANCEL_BTN"), false, nullptr);
    return future;
}

} // namespace brimble
