#pragma once

#include "async/Future.h"
#include "async/Listener.h"
#include "core/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"
#include "logic/managers/MessagesManager.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brim {
class BrimChat;
class BrimModel;
class ModelSignal;
class BrimDuo;
class BrimMessage;
} // namespace brim

namespace brimble {

class ContactListElement;
class PresetMessage;
class PvPStatus;
class Song;
template<typename T> class TriggerFuture;

// The one-to-one chat with a challenge opponent: opening it (the meeting context from the game
// server, the real-time channel, the platform messages), the list the chat screen draws, sending
// (game server first, then the platform chat), nudges, shared songs, the unblock step and the
// head-to-head statistics.
class ChatController : public AbstractController, public SingleInstance<ChatController> {
public:
    using ChatPtr = std::shared_ptr<brim::BrimChat>;
    using MessagePtr = std::shared_ptr<brim::BrimMessage>;
    using MessageList = std::vector<MessagePtr>;
    using Callback = std::function<void()>;

    ChatController();
    ~ChatController() override;

    virtual void showChat(
        const std::string& opponentId, const std::optional<std::string>& additionalContext = std::nullopt);
    virtual void onChatInfoReceived(const rt::Value& data);
    virtual void markMsgAsRead(const std::string& opponentBrimId);
    // Switches the channel off and stops listening to the chat; harmless when no chat is open.
    virtual void leaveChat(const std::string& opponentBrimId);
    virtual void showStats(const std::string& opponentId);
    virtual void onChatMessagesReceived(const std::string& opponentBrimId, bool scrollToBottom);
    // Builds a new list: the chat model's own list is never changed.
    virtual void ingestMessagesAndUpdateScreen(const MessageList& messages, bool hasMore, bool scrollToBottom = false);
    virtual void refreshMessages(const std::optional<std::string>& checkOpponentId = std::nullopt);
    virtual void fetchOldMessage();
    virtual bool hasConversationStarterMessagesReady() const;
    virtual std::vector<std::shared_ptr<PresetMessage>> getConversationStarterMessages() const;
    virtual void updateConversationStarterMessages();

    virtual void sendMessage(const std::shared_ptr<PvPStatus>& pvp, const std::string& messageText,
        const std::string& chatState, const std::optional<std::string>& quizContext = std::nullopt,
        const std::string& screen = "");
    // Redraws from `chat` when it is the open opponent's chat; a late completion for another chat
    // leaves the open one as it is.
    virtual void onMessageUpdated(const ChatPtr& chat);
    // A send that failed: the power-up back when the game server did not take the message, the
    // pending row away and a warning on the chat screen.
    virtual void onSendFailed(bool takenByServer, const std::string& chatState);
    virtual void showUsePowerUpConfirmationPopup(Callback yesCallback, Callback noCallback);
    virtual void showInfoChatMessageEnabledIn(const std::string& opponentName, int remaining, int target);
    virtual void showInfoBannedUser();
    virtual void getStats(const std::shared_ptr<PvPStatus>& pvpStatus);
    virtual void onStatsReceived(const rt::Value& body);
    virtual void nudgeUser(const std::string& opponentId);
    virtual void sendNudge(const std::string& opponentId, const std::shared_ptr<PresetMessage>& message = nullptr);
    virtual FuturePtr<ChatPtr> sendSong(const std::shared_ptr<ContactListElement>& contact,
        const std::shared_ptr<Song>& song, const std::string& messageText);
    virtual FuturePtr<rt::Value> handleBlockingOnNatterly(const std::shared_ptr<PvPStatus>& pvp);
    virtual std::shared_ptr<TriggerFuture<rt::Value>> showBlockingUserOnNatterlyPopUp(
        const std::shared_ptr<brim::BrimDuo>& duo);

    // The "chatStatus" the analytics event records for a composer state.
    std::string chatStatusForState(const std::string& chatState) const;
    // The "opponentType" of the analytics event.
    static std::string opponentTypeOf(const PvPStatus& pvp);

    // Successful sends; the composer spaces its send-smileys popup by it.
    int messagesSentCount {0};
    // Run-time clock (ms) of the last nudge that also went out through the social network.
    int lastNudgeTimestamp {0};
    // Friends nudged through the social network in this session, by id.
    rt::Value nudgedFriends {rt::Value::newObject()};
    std::shared_ptr<MessagesManager> messagesManager {std::make_shared<MessagesManager>()};
    // The "meetInfo" of the last "chat/get" reply, or null.
    rt::Value _chatMeetContext {rt::Value::null()};
    // The platform id of the opponent whose chat or stats were opened last.
    std::string _currentMessageOpponentBrimId;

private:
    ChatPtr openChat() const;
    void listenTo(const ChatPtr& chat);
    // The two who never wrote to each other have no platform chat when theirs opens: the first
    // message, on either phone, makes it. Until then new chats are watched for the open one.
    void awaitChat();
    void stopAwaitingChat();
    void onChatAdded();
    // Opens the chat with the pairing's opponent on the screen already shown: the meeting
    // context, then the messages, their listener and the real-time channel.
    void openChatWith(const std::string& opponentId, const PvPStatus& pvp);

    // The chat whose newMessage signal this controller listens to, so that leaving stops it even
    // when the opponent is no longer cached.
    std::weak_ptr<brim::BrimChat> _listenedChat;
    bool _chatOpen {false};
    // The game id of the opponent whose page was opened on its statistics, its chat not yet open.
    std::optional<std::string> _statsOpponentId;
    Listener<ChatPtr>::Ref _messageListener;
    Listener<std::shared_ptr<brim::BrimModel>>::Ref _chatAddedListener;
    std::weak_ptr<brim::ModelSignal> _awaitedChats;
    std::shared_ptr<int> _lifetime {std::make_shared<int>(0)};
};

} // namespace brimble
