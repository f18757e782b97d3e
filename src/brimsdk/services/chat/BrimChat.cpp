#include "brimsdk/services/chat/BrimChat.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/services/chat/BrimMessage.h"
#include "brimsdk/services/chat/ChatService.h"
#include "brimsdk/services/connection/BrimConnection.h"
#include "brimsdk/utils/AS3Utils.h"
#include "brimsdk/utils/BrimLogger.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>

namespace brim {

namespace {

// Chat sync is a setting of the configured library; before that there is no local cache.
bool chatSyncOn()
{
    try {
        return Brim::chatSync();
    } catch (const std::exception&) {
        return false;
    }
}

std::shared_ptr<BrimMe> signedIn()
{
    try {
        return Brim::me();
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

RT_REFLECT(BrimChat, "com.corvane.brimsdk.models::BrimChat", BrimModel)
{
    RT_FIELD(_lastNbUnreadTime).internal();
    RT_FIELD(_nbUnread).internal();
    RT_FIELD(_connection).internal();
    RT_FIELD(_chatNotifications).internal();
    RT_FIELD(_readTimes).internal();
    RT_FIELD(_latest).internal();
    c.accessor("latestMessage", &BrimChat::latestMessage);
    c.accessor("oldestMessage", &BrimChat::oldestMessage);
    c.accessor("hasMore", &BrimChat::hasMore);
    c.accessor("nbUnread", &BrimChat::nbUnread);
    c.accessor("readTimes", &BrimChat::readTimes);
    c.accessor("connection", &BrimChat::connection);
    c.accessor("chatNotifications", &BrimChat::chatNotifications);
    c.accessor("hasLoadedMessages", &BrimChat::hasLoadedMessages);
}

BrimChat::BrimChat(std::string identity)
    : BrimModel(std::move(identity))
{
}

std::shared_ptr<BrimChat> BrimChat::self()
{
    return std::static_pointer_cast<BrimChat>(shared_from_this());
}

void BrimChat::queue(const std::shared_ptr<ChatSignal>& signal)
{
    Brim::signalQueue().queueSignalWithValue(signal, rt::Value(self()));
}

bool BrimChat::hasMore() const
{
    if (_messages.empty())
        return false;
    return _messages.front()->prevMsgState != BrimMessage::PREV_STATE_NULL;
}

brimble::FuturePtr<rt::Value> BrimChat::messagesInitialized()
{
    if (_latest && _messagesInitialized->isComplete() && _latest->prevMsgState == BrimMessage::PREV_STATE_ON_SERVER)
        _messagesInitialized = brimble::TriggerFuture<rt::Value>::create();
    return _messagesInitialized;
}

bool BrimChat::addMessage(const MessagePtr& message, bool isSent)
{
    if (!message)
        return false;
    if (isListed(message))
        return false;
    auto me = signedIn();
    if (!me)
        return false;
    if (std::isnan(message->sentAt())) {
        BrimLogger::warn("BrimChat(" + id() + ")", "a message whose sent time is not a number is left out");
        return false;
    }
    const auto& sender = message->sender();
    const auto mine = me->profile();
    const bool wasPending = _popPending(message) != nullptr;
    MessagePtr m = message;
    if (!wasPending && sender && sender == mine && !isSent) {
        for (const auto& candidate : _pending) {
            if (!AS3Utils::valueCompare(candidate->data(), message->data()))
                continue;
            MessagePtr twin = candidate;
            twin->changeProperty("_id", rt::Value(message->id()));
            twin->changeProperty("_sentAt", rt::Value(message->sentAt()));
            twin->changeProperty(
                "_sentAtStr", message->sentAtString() ? rt::Value(*message->sentAtString()) : rt::Value::null());
            twin->changeProperty("_status", message->status() ? rt::Value(*message->status()) : rt::Value::null());
            Store::instance().updateModel(twin, false, true);
            _popPending(twin);
            m = twin;
            break;
        }
    }
    const bool newest = !_latest || m->sentAt() > _latest->sentAt();
    if (newest) {
        queue(newMessage);
        if (sender && sender == mine) {
            _lastNbUnreadTime = m->sentAt();
        } else if (m->sentAt() > _lastNbUnreadTime) {
            _nbUnread += 1;
            Brim::signalQueue().queueSignalWithValue(ChatService::instance().updatedUnreadChats, rt::Value::null());
        }
        _latest = m;
        queue(updatedLatest);
    }
    _insertMessage(m);
    setState(STATE_CHANGED);
    queue(updatedMessages);
    return true;
}

void BrimChat::addMessages(const std::vector<MessagePtr>& messages, bool isSent)
{
    if (_staging) {
        for (const auto& message : messages)
            addMessage(message, isSent);
        return;
    }
    // Nothing that runs while the messages are added reads the list: signals are only queued.
    struct Merge {
        BrimChat& chat;
        ~Merge()
        {
            chat._staging = false;
            if (chat._staged.empty())
                return;
            std::reverse(chat._staged.begin(), chat._staged.end());
            std::vector<MessagePtr> merged;
            merged.reserve(chat._messages.size() + chat._staged.size());
            // Ties take the listed message first: each added one went after every message of
            // its time, the listed ones included.
            std::merge(std::make_move_iterator(chat._messages.begin()), std::make_move_iterator(chat._messages.end()),
                std::make_move_iterator(chat._staged.begin()), std::make_move_iterator(chat._staged.end()),
                std::back_inserter(merged),
                [](const MessagePtr& a, const MessagePtr& b) { return a->sentAt() < b->sentAt(); });
            chat._messages = std::move(merged);
            chat._staged.clear();
        }
    } merge {*this};
    _staging = true;
    for (const auto& message : messages)
        addMessage(message, isSent);
}

namespace {

// The order of a list by sent time: ascending, or descending for the staged list.
template<bool Descending> bool before(double a, double b)
{
    return Descending ? b < a : a < b;
}

template<bool Descending>
bool listedIn(const std::vector<BrimChat::MessagePtr>& list, const BrimChat::MessagePtr& message)
{
    // A listed model keeps its sent time, and one id stands for one sent time: only the messages
    // of the same time need a look.
    auto [from, to] = std::equal_range(list.begin(), list.end(), message->sentAt(), [](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, double>)
            return before<Descending>(a, b->sentAt());
        else
            return before<Descending>(a->sentAt(), b);
    });
    for (auto it = from; it != to; ++it) {
        if (*it == message || (!message->id().empty() && (*it)->id() == message->id()))
            return true;
    }
    return false;
}

void insertAfterSameTime(std::vector<BrimChat::MessagePtr>& list, const BrimChat::MessagePtr& msg)
{
    // After every message of the same time: two senders may write in the same millisecond, and
    // both messages stay, in the order they arrived.
    auto at = std::upper_bound(list.begin(), list.end(), msg->sentAt(),
        [](double t, const BrimChat::MessagePtr& listed) { return t < listed->sentAt(); });
    list.insert(at, msg);
}

void insertBeforeSameTime(std::vector<BrimChat::MessagePtr>& list, const BrimChat::MessagePtr& msg)
{
    // The staged list reversed: before every message of the same time, so that reversing it
    // gives the order insertAfterSameTime would.
    auto at = std::upper_bound(list.begin(), list.end(), msg->sentAt(),
        [](double t, const BrimChat::MessagePtr& listed) { return listed->sentAt() <= t; });
    list.insert(at, msg);
}

} // namespace

bool BrimChat::isListed(const MessagePtr& message) const
{
    return listedIn<false>(_messages, message) || (_staging && listedIn<true>(_staged, message));
}

void BrimChat::_insertMessage(const MessagePtr& msg)
{
    if (_staging)
        insertBeforeSameTime(_staged, msg);
    else
        insertAfterSameTime(_messages, msg);
}

const BrimChat::MessagePtr& BrimChat::pushPending(const MessagePtr& msg)
{
    if (msg->status() != BrimMessage::MESSAGE_STATUS_PENDING) {
        msg->_status = std::string(BrimMessage::MESSAGE_STATUS_PENDING);
        msg->dispatchUpdated();
    }
    const bool known = std::find(_pending.begin(), _pending.end(), msg) != _pending.end()
        || std::find(_messages.begin(), _messages.end(), msg) != _messages.end();
    if (!known) {
        _pending.push_back(msg);
        auto me = self();
        newPendingMessage->dispatch(me);
        updatedPending->dispatch(me);
    }
    return msg;
}

BrimChat::MessagePtr BrimChat::_popPending(const MessagePtr& msg)
{
    auto it = std::find(_pending.begin(), _pending.end(), msg);
    if (it == _pending.end())
        return nullptr;
    _pending.erase(it);
    queue(updatedPending);
    return msg;
}

void BrimChat::dropMessagesBefore(std::size_t index)
{
    index = std::min(index, _messages.size());
    _messages.erase(_messages.begin(), _messages.begin() + static_cast<std::ptrdiff_t>(index));
}

BrimModelPtr BrimChat::remove()
{
    for (const auto& message : std::vector<MessagePtr>(_messages))
        message->remove();
    if (chatSyncOn())
        LocalDatabase::removeEntriesOfTableWithValue("table_Message", "_chat", rt::Value("table_BrimChat|" + id()));
    return BrimModel::remove();
}

std::set<std::string> BrimChat::doNotParse() const
{
    auto keys = BrimModel::doNotParse();
    keys.insert("_messagesInitialized");
    if (!chatSyncOn())
        keys.insert("_latest");
    return keys;
}

} // namespace brim
