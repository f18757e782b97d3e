#pragma once

#include "async/Future.h"
#include "async/Signal.h"
#include "async/TriggerFuture.h"
#include "brimsdk/core/BrimModel.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
struct ClassInfo;
}

namespace brim {

class BrimChat;
class BrimConnection;
class BrimDataMessage;
class BrimMessage;

// The chats of the signed-in player: turns the platform's chat and message data into models in
// the store, loads a chat's messages a page at a time, marks chats read, changes their
// notification setting, and sends messages one at a time through a queue. Reached through Brim;
// only one instance exists.
class ChatService {
public:
    using ChatPtr = std::shared_ptr<BrimChat>;
    using MessagePtr = std::shared_ptr<BrimMessage>;
    using ChatFuture = brimble::FuturePtr<ChatPtr>;
    using ProgressDelegate = std::function<void(double)>;

    // How long a send, the reload after it, an upload request and a silent upload may take.
    static constexpr int SEND_TIMEOUT_MS = 30000;

    static ChatService& instance();
    // Throws "ChatService should only be accessed via Brim.chatService" when the instance exists already.
    ChatService();
    ~ChatService();
    ChatService(const ChatService&) = delete;
    ChatService& operator=(const ChatService&) = delete;

    // The store's signals for chats and for messages.
    const ModelSignalPtr addedChat;
    const ModelSignalPtr updatedChat;
    const ModelSignalPtr removedChat;
    const ModelSignalPtr changedChat;
    const ModelSignalPtr addedMessage;
    const ModelSignalPtr updatedMessage;
    const ModelSignalPtr removedMessage;
    const ModelSignalPtr changedMessage;
    // Queued whenever the unread count of some chat changes.
    const std::shared_ptr<brimble::Signal<>> updatedUnreadChats {std::make_shared<brimble::Signal<>>()};

    std::vector<ChatPtr> getCachedChats() const;
    std::vector<std::shared_ptr<BrimConnection>> getCachedChatConnections() const;
    // Leaves out contacts whose chat has no latest message, groups the signed-in user is not in,
    // and archived connections.
    std::vector<std::shared_ptr<BrimConnection>> getCachedDisplayedChatConnections() const;
    int unreadChatCount() const;

    // Sends are queued: each request goes out once the send started before it has completed.
    ChatFuture sendMessage(const MessagePtr& msg, const rt::Value& appData = rt::Value::null(), bool canNotify = true);
    ChatFuture sendDataMessage(const std::shared_ptr<BrimDataMessage>& msg, ProgressDelegate progressDelegate = {});
    ChatFuture forwardMessage(const MessagePtr& msg, const ChatPtr& chat);
    bool deletePendingMessage(const MessagePtr& msg);

    ChatFuture getMessages(const ChatPtr& chat, bool markAsRead = true, bool forceRefresh = true);
    ChatFuture getMessagesOlderThan(const MessagePtr& message);
    ChatFuture markAsRead(const ChatPtr& chat);
    brimble::FuturePtr<rt::Value> updateChatNotificationSettings(const ChatPtr& chat, bool enabled);

    ChatPtr processChatData(
        const rt::Value& chatData, const std::shared_ptr<BrimConnection>& connection, bool dispatchNow = false);
    MessagePtr processMessageData(
        const rt::Value& msgData, const ChatPtr& chat, const MessagePtr& existing = nullptr, bool dispatchNow = false);

    // The chat's request path ("/group/ID/" or "/contact/id/ID/", the id as one encoded path
    // segment); none without a connection id.
    static std::optional<std::string> _urlForChat(const ChatPtr& chat);
    static std::optional<std::string> _urlForMessage(const MessagePtr& msg);
    // The model class of a message object's "type"; null for a type outside the table.
    static const rt::ClassInfo* _getType(const rt::Value& msgData);
    // The sent time after the message's, as the older-page request names it.
    static std::string olderThanText(double sentAt);

    // The steps of a load, library-internal: a "message/get" reply turned into its page of
    // messages (newest first) and the chat's data applied; the page merged into the chat.
    std::vector<MessagePtr> _pageFromReply(const rt::Value& reply, const ChatPtr& chat);
    ChatPtr processMessageQueryResult(const rt::Value& result, const ChatPtr& chat, bool enableGapProtection);

    static void resetForTesting();

private:
    struct Upload;
    using SendTrigger = brimble::TriggerFuture<ChatPtr>;
    using SendStep = std::function<void(const std::shared_ptr<SendTrigger>&)>;

    ChatFuture queueSend(SendStep step, const MessagePtr& msg);
    void sendRequest(
        const MessagePtr& msg, const rt::Value& appData, bool canNotify, const std::shared_ptr<SendTrigger>& trigger);
    void uploadRequest(const std::shared_ptr<BrimDataMessage>& msg, ProgressDelegate progressDelegate,
        const std::shared_ptr<SendTrigger>& trigger);
    void acknowledge(const MessagePtr& msg, const rt::Value& reply, const std::shared_ptr<SendTrigger>& trigger);
    static void failSend(
        const MessagePtr& msg, const std::shared_ptr<SendTrigger>& trigger, const brimble::Failure& error);
    brimble::FuturePtr<rt::Value> upload(const std::shared_ptr<BrimDataMessage>& msg, bool preview,
        const rt::Value& target, bool asVideo, ProgressDelegate progressDelegate);

    // processMessageData with the message's previous state given apart from its record (taken
    // only when hasPrevState).
    MessagePtr _processMessageData(const rt::Value& msgData, const ChatPtr& chat, const MessagePtr& existing,
        bool dispatchNow, const rt::Value& prevMsgState, bool hasPrevState);
    ChatFuture _getMessages(const ChatPtr& chat, bool markAsRead, bool forceRefresh, int timeout);
    ChatFuture _finishMessageQuery(
        const brimble::FuturePtr<rt::Value>& query, const ChatPtr& chat, bool enableGapProtection);
    brimble::FuturePtr<rt::Value> _messagesFromServer(
        const ChatPtr& chat, const std::string& path, const rt::Value& parameters, int timeout = 0);
    brimble::FuturePtr<rt::Value> _messagesFromDB(const ChatPtr& chat, const MessagePtr& from);
    brimble::FuturePtr<rt::Value> call(
        const std::optional<std::string>& path, const rt::Value& parameters, int timeout = 0);

    brimble::FuturePtr<ChatPtr> _currPendingMessage;
    // Callbacks that may outlive the instance hold this weakly.
    std::shared_ptr<ChatService*> _self {std::make_shared<ChatService*>(this)};
};

} // namespace brim
