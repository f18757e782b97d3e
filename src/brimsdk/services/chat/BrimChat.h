#pragma once

#include "async/Future.h"
#include "async/Signal.h"
#include "async/TriggerFuture.h"
#include "brimsdk/core/BrimModel.h"
#include "brimsdk/core/WeakModel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brim {

class BrimConnection;
class BrimMessage;

// The conversation of one contact or group: the messages loaded so far, ascending by sent time
// (equal times in the order they arrived), this user's messages still being sent, the latest
// message, the unread count and the participants' read times.
class BrimChat : public BrimModel {
    RT_CLASS(BrimChat)
public:
    using MessagePtr = std::shared_ptr<BrimMessage>;
    using ChatSignal = brimble::Signal<std::shared_ptr<BrimChat>>;

    explicit BrimChat(std::string identity = "");

    // Copies: later changes of the chat leave them as they are.
    std::vector<MessagePtr> messages() const { return _messages; }
    std::vector<MessagePtr> pending() const { return _pending; }
    // The list itself, for a reader done before the chat next changes.
    const std::vector<MessagePtr>& listedMessages() const { return _messages; }
    std::size_t messageCount() const { return _messages.size(); }
    const MessagePtr& latestMessage() const { return _latest; }
    MessagePtr oldestMessage() const { return _messages.empty() ? nullptr : _messages.front(); }
    // False once the conversation's first message has been loaded (and for an empty list).
    bool hasMore() const;
    std::int32_t nbUnread() const { return _nbUnread; }
    const rt::Value& readTimes() const { return _readTimes; }
    std::shared_ptr<BrimConnection> connection() const { return _connection.lock(); }
    bool chatNotifications() const { return _chatNotifications; }
    double lastNbUnreadTime() const { return _lastNbUnreadTime; }

    // Complete (with null) once the messages before the latest one have been loaded; a new
    // future while they have not.
    brimble::FuturePtr<rt::Value> messagesInitialized();
    const std::shared_ptr<brimble::TriggerFuture<rt::Value>>& messagesInitializedTrigger() const
    {
        return _messagesInitialized;
    }
    bool hasLoadedMessages() const { return _messagesInitialized->isComplete(); }

    // Takes a received, loaded or acknowledged message; false for a message already listed (the
    // same object, or another with its id), a sent time that is not a number, or while nobody is
    // signed in.
    bool addMessage(const MessagePtr& message, bool isSent = false);
    // Each message as addMessage takes it, in turn, with the list merged once at the end: a page
    // of older messages does not move every newer message once per message it adds.
    void addMessages(const std::vector<MessagePtr>& messages, bool isSent = false);
    const MessagePtr& pushPending(const MessagePtr& msg);
    MessagePtr _popPending(const MessagePtr& msg);
    void _insertMessage(const MessagePtr& msg);

    // What the chat service does to the list when a page does not join it, or leaves a hole.
    void clearMessages() { _messages.clear(); }
    void dropMessagesBefore(std::size_t index);

    BrimModelPtr remove() override;
    std::set<std::string> doNotParse() const override;

    const std::shared_ptr<ChatSignal> newMessage {std::make_shared<ChatSignal>()};
    const std::shared_ptr<ChatSignal> newPendingMessage {std::make_shared<ChatSignal>()};
    const std::shared_ptr<ChatSignal> updatedLatest {std::make_shared<ChatSignal>()};
    const std::shared_ptr<ChatSignal> updatedMessages {std::make_shared<ChatSignal>()};
    const std::shared_ptr<ChatSignal> updatedPending {std::make_shared<ChatSignal>()};
    const std::shared_ptr<ChatSignal> updatedReadTimes {std::make_shared<ChatSignal>()};

    double _lastNbUnreadTime {-1};
    std::int32_t _nbUnread {0};
    WeakModel<BrimConnection> _connection;
    bool _chatNotifications {true};
    rt::Value _readTimes {rt::Value::null()};
    std::shared_ptr<BrimMessage> _latest;

private:
    std::shared_ptr<BrimChat> self();
    bool isListed(const MessagePtr& message) const;
    void queue(const std::shared_ptr<ChatSignal>& signal);

    std::shared_ptr<brimble::TriggerFuture<rt::Value>> _messagesInitialized {
        brimble::TriggerFuture<rt::Value>::completed(rt::Value::null())};
    std::vector<MessagePtr> _messages;
    // While addMessages runs: the messages it has taken so far, in the reverse of the list's
    // order, as a page comes newest first and each then goes to the end.
    std::vector<MessagePtr> _staged;
    bool _staging {false};
    std::vector<MessagePtr> _pending;
};

} // namespace brim
