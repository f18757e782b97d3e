/*
 * Turns server data on chats and messages into models shared through the Store, loads pages of
 * messages and sends messages one at a time. A page comes from the local database or the server
 * and is merged into its chat by processMessageQueryResult, with prevMsgState on the messages
 * telling where a gap lies. Sends are chained through _currPendingMessage: a step starts once the
 * one before has completed, so a step has to complete its trigger on success and failure alike.
 * Media is uploaded first and then joins plain messages in acknowledge. Late callbacks reach the
 * service through the weak _self and check it before use.
 */
#include "brimsdk/services/chat/ChatService.h"

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/IGoogleCloudStorageUpload.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/datastore/ModelDatabaseService.h"
#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/server/BrimSDKRequest.h"
#include "brimsdk/server/LogMask.h"
#include "brimsdk/server/ServerError.h"
#include "brimsdk/services/AppService.h"
#include "brimsdk/services/ServiceSingleton.h"
#include "brimsdk/services/UserService.h"
#include "brimsdk/services/chat/BrimAudioMessage.h"
#include "brimsdk/services/chat/BrimChat.h"
#include "brimsdk/services/chat/BrimEventMessage.h"
#include "brimsdk/services/chat/BrimImageMessage.h"
#include "brimsdk/services/chat/BrimMusicMessage.h"
#include "brimsdk/services/chat/BrimStickerMessage.h"
#include "brimsdk/services/chat/BrimTextMessage.h"
#include "brimsdk/services/chat/BrimVideoMessage.h"
#include "brimsdk/services/chat/BrimYoutubeMessage.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "brimsdk/services/connection/group/BrimGroup.h"
#include "brimsdk/utils/BrimLogger.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Loop.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace brim {

namespace {

using brimble::Failure;
using rt::Value;

// A list of message models as a page travels between the load steps.
Value pageOf(const std::vector<ChatService::MessagePtr>& messages)
{
    auto list = rt::Array::create();
    for (const auto& m : messages)
        list->push(Value(m));
    return Value(list);
}

// A copy that shares nothing with the original (through the byte array's object encoding).
Value deepCopy(const Value& v)
{
    // Plain values have no shared structure, so only reference types need the round trip through
    // bytes.
    if (!v.isReferenceType())
        return v;
    rt::ByteArray bytes;
    bytes.writeObject(v);
    // Writing leaves the position at the end, and reading has to start from the first byte.
    bytes.setPosition(0);
    return bytes.readObject();
}

// A new message of a class _getType names, made as its class's factory makes it, without the
// factory's list of arguments.
template<typename... Kinds> ChatService::MessagePtr makeMessage(const rt::ClassInfo& type, const std::string& id)
{
    ChatService::MessagePtr made;
    // The fold tries the kinds in order and stops at the first whose class info is the same object
    // as type: the comma expression assigns made and then yields true, which ends the chain of ||.
    static_cast<void>(
        ((&type == &Kinds::staticClassInfo() ? (made = std::make_shared<Kinds>(id), true) : false) || ...));
    // A class outside the list is made by its own factory instead. The result is null if what it
    // makes is not a message.
    return made ? made : std::dynamic_pointer_cast<BrimMessage>(type.create({Value(id)}));
}

bool isPageWithMessages(const Value& v)
{
    return v.isArray() && v.asArray()->length() > 0;
}

double sentAtOf(const Value& element)
{
    if (!element.isReferenceType())
        return std::nan("");
    Value s = element.get("sentAt");
    return s.isNumber() ? s.asNumber() : (s.isString() ? rt::stringToNumber(s.asString()) : std::nan(""));
}

// Gives a failure found on this side the form of a server error, so that callers handle both in
// one way.
Failure errorCode(std::string_view code)
{
    return ServerError::failure(Value(std::string(code)));
}

// A message with another status, such as failed, gets past this check and may be sent again.
bool isPendingOrSent(const ChatService::MessagePtr& msg)
{
    const auto& status = msg->status();
    return status == BrimMessage::MESSAGE_STATUS_PENDING || status == BrimMessage::MESSAGE_STATUS_SUCCESS;
}

bool chatSyncOn()
{
    // A setting that cannot be read counts as off. _messagesFromDB then fails at once and loading
    // goes to the server.
    try {
        return Brim::chatSync();
    } catch (const std::exception&) {
        return false;
    }
}

// The failure may hold a server error with a type or just the bare code, so both forms are
// compared.
bool isPurge(const Failure& f)
{
    auto e = ServerError::of(f);
    Value type = e ? e->type() : f.value();
    return type.isString() && type.asString() == "REQUEST_PURGED";
}

} // namespace

ChatService& ChatService::instance()
{
    // A local static is initialised on the first call only, so the reset is registered once
    // however often the instance is fetched.
    static const rt::testing::ResetOnce resetRegistration {"brim::ChatService", &ChatService::resetForTesting};
    return ServiceSingleton<ChatService>::instance();
}

// The signals are the Store's own for the two classes, so a listener here hears of changes that
// any caller files there. The pending future starts out completed, so that the first send has
// nothing to wait for.
ChatService::ChatService()
    : addedChat(Store::instance().added(BrimChat::staticClassInfo()))
    , updatedChat(Store::instance().updated(BrimChat::staticClassInfo()))
    , removedChat(Store::instance().removed(BrimChat::staticClassInfo()))
    , changedChat(Store::instance().changed(BrimChat::staticClassInfo()))
    , addedMessage(Store::instance().added(BrimMessage::staticClassInfo()))
    , updatedMessage(Store::instance().updated(BrimMessage::staticClassInfo()))
    , removedMessage(Store::instance().removed(BrimMessage::staticClassInfo()))
    , changedMessage(Store::instance().changed(BrimMessage::staticClassInfo()))
    , _currPendingMessage(brimble::Future<ChatPtr>::completed(nullptr))
{
    ServiceSingleton<ChatService>::claim("ChatService should only be accessed via Brim.chatService");
}

ChatService::~ChatService() = default;

void ChatService::resetForTesting()
{
    ServiceSingleton<ChatService>::reset();
}

// ---- cached views ----

std::vector<ChatService::ChatPtr> ChatService::getCachedChats() const
{
    std::vector<ChatPtr> out;
    for (const auto& model : Store::instance().getModelsOfType(BrimChat::staticClassInfo())) {
        if (auto chat = std::dynamic_pointer_cast<BrimChat>(model))
            out.push_back(chat);
    }
    return out;
}

std::vector<std::shared_ptr<BrimConnection>> ChatService::getCachedChatConnections() const
{
    std::vector<std::shared_ptr<BrimConnection>> out;
    for (const auto& chat : getCachedChats()) {
        // A chat that has lost its connection is logged and left out, so no entry of the result is
        // null.
        if (auto connection = chat->connection())
            out.push_back(connection);
        else
            BrimLogger::error("BrimChat(" + chat->id() + ").connection is null!");
    }
    return out;
}

// Decides by kind what a chat list shows. Archived connections are hidden, a duo needs a latest
// message, a group needs the current user among its users, and a connection of another kind is
// shown as it is.
std::vector<std::shared_ptr<BrimConnection>> ChatService::getCachedDisplayedChatConnections() const
{
    std::shared_ptr<BrimUser> me = Brim::me();
    std::vector<std::shared_ptr<BrimConnection>> out;
    for (const auto& connection : getCachedChatConnections()) {
        if (connection->isArchived())
            continue;
        if (std::dynamic_pointer_cast<BrimDuo>(connection)) {
            if (!connection->chat() || !connection->chat()->latestMessage())
                continue;
        } else if (auto group = std::dynamic_pointer_cast<BrimGroup>(connection)) {
            auto users = group->users();
            // Users are compared as pointers, so the group must hold the same model object as
            // Brim::me(). With no current user, groups are left out.
            if (!me || std::find(users.begin(), users.end(), me) == users.end())
                continue;
        }
        out.push_back(connection);
    }
    return out;
}

int ChatService::unreadChatCount() const
{
    // Counts chats and not messages: unread counts of 3, 0 and 5 give 2.
    int n = 0;
    for (const auto& chat : getCachedChats())
        n += chat->nbUnread() > 0 ? 1 : 0;
    return n;
}

// ---- paths and types ----

std::optional<std::string> ChatService::_urlForChat(const ChatPtr& chat)
{
    auto connection = chat ? chat->connection() : nullptr;
    // Without a connection or an id there is no path. Callers get nullopt, which call() turns into
    // a failed future.
    if (!connection || connection->id().empty())
        return std::nullopt;
    // Encoding keeps the id within one path segment, even if it contains a slash.
    const std::string segment = rt::encodeURIComponent(connection->id());
    if (std::dynamic_pointer_cast<BrimGroup>(connection))
        return "/group/" + segment + "/";
    // A connection that is not a group is addressed as a contact. Id 42 gives /contact/id/42/, and
    // the closing slash lets callers append the action directly.
    return "/contact/id/" + segment + "/";
}

std::optional<std::string> ChatService::_urlForMessage(const MessagePtr& msg)
{
    auto chatUrl = _urlForChat(msg ? msg->chat() : nullptr);
    if (!chatUrl)
        return std::nullopt;
    return *chatUrl + "message/";
}

const rt::ClassInfo* ChatService::_getType(const Value& msgData)
{
    // Data that is no object, or has no type, ends up as an empty text and is then compared like
    // any other.
    Value type = msgData.isReferenceType() ? msgData.get("type") : Value();
    const std::string text = type.isNullish() ? std::string() : type.toString();
    if (text == BrimMessage::MESSAGE_TYPE_TEXT)
        return &BrimTextMessage::staticClassInfo();
    if (text == BrimMessage::MESSAGE_TYPE_STICKER || text == "sticker")
        return &BrimStickerMessage::staticClassInfo();
    if (text == BrimMessage::MESSAGE_TYPE_IMAGE)
        return &BrimImageMessage::staticClassInfo();
    if (text == BrimMessage::MESSAGE_TYPE_AUDIO)
        return &BrimAudioMessage::staticClassInfo();
    if (text == BrimMessage::MESSAGE_TYPE_CHAT_EVENT)
        return &BrimEventMessage::staticClassInfo();
    if (text == BrimMessage::MESSAGE_TYPE_SHARED_SONG)
        return &BrimMusicMessage::staticClassInfo();
    if (text == BrimMessage::MESSAGE_TYPE_VIDEO) {
        // The content may arrive as JSON text or already parsed. Text is parsed here only to
        // choose the class; the message's data is set later, in _processMessageData.
        Value data = msgData.get("data");
        if (data.isString()) {
            try {
                data = rt::JSON::parse(data.asString());
            } catch (const std::exception&) {
                // Unreadable content: a plain video, whose getters read nothing.
                return &BrimVideoMessage::staticClassInfo();
            }
        }
        if (data.isReferenceType()) {
            Value provider = data.get("provider");
            // One of the three marks is enough to make it a YouTube message.
            if (data.get("yt").toBoolean() || data.get("isYoutube").toBoolean()
                || (provider.isString() && provider.asString() == "youtube"))
                return &BrimYoutubeMessage::staticClassInfo();
        }
        return &BrimVideoMessage::staticClassInfo();
    }
    BrimLogger::error("Message is not of a recognized type.", text);
    return nullptr;
}

std::string ChatService::olderThanText(double sentAt)
{
    // Moves the bound just past the given time, so that the message itself still lies below it:
    // 1700.5 becomes 1700.501.
    return rt::numberToString(sentAt + 0.001);
}

// ---- processing server data ----

ChatService::MessagePtr ChatService::processMessageData(
    const Value& msgData, const ChatPtr& chat, const MessagePtr& existing, bool dispatchNow)
{
    if (!msgData.isReferenceType())
        return nullptr;
    // Whether the key is there is passed on beside its value, so that a missing state leaves the
    // model's own untouched while a null one is still handed over.
    const bool hasPrevState = msgData.hasOwn("prevMsgState");
    return _processMessageData(
        msgData, chat, existing, dispatchNow, hasPrevState ? msgData.get("prevMsgState") : Value(), hasPrevState);
}

ChatService::MessagePtr ChatService::_processMessageData(const Value& msgData, const ChatPtr& chat,
    const MessagePtr& existing, bool dispatchNow, const Value& prevMsgState, bool hasPrevState)
{
    // Send time and sender make up the id and the type picks the class, so data without one of the
    // three keys gives null.
    if (!msgData.isReferenceType() || !msgData.hasOwn("sentAt") || !msgData.hasOwn("fromUserId")
        || !msgData.hasOwn("type"))
        return nullptr;
    const Value fromUserId = msgData.get("fromUserId");
    auto profile = Brim::userService().processProfileOfUser(fromUserId);
    const std::string sentAtText = msgData.get("sentAt").toString();
    // Uses the send time's text as it came, so the same moment written in another way would give
    // another id. For example 12.5 from user 7 gives 12.5:7.
    const std::string id = sentAtText + ":" + fromUserId.toString();
    const rt::ClassInfo* type = _getType(msgData);
    Store& store = Store::instance();
    // A model already in the Store under this id is used before the existing argument, so one
    // message does not end up as two models.
    MessagePtr msg = type ? std::dynamic_pointer_cast<BrimMessage>(store.getModel(*type, id)) : nullptr;
    if (!msg) {
        if (existing) {
            // An acknowledged message arrives here as existing. It takes on the server's id and
            // stays the same object, so whoever holds it sees the change.
            existing->changeProperty("_id", Value(id));
            msg = existing;
        } else if (type) {
            msg = makeMessage<BrimTextMessage, BrimStickerMessage, BrimImageMessage, BrimAudioMessage, BrimEventMessage,
                BrimMusicMessage, BrimVideoMessage, BrimYoutubeMessage>(*type, id);
        }
        if (!msg)
            return nullptr;
        // Files the model under its id before the fields below are filled in; the call near the
        // end files it again with them.
        store.updateModel(msg, false, true);
        // Sender and send time are part of the id, so they are set only when the model is first
        // filed. Later data under the same id cannot differ in them.
        msg->changeField("_sender", msg->_sender, profile ? Value(profile) : Value::null());
        msg->changeThrough("sentAtString", msg->sentAtString(), Value(sentAtText),
            [&msg](std::optional<std::string>&& text) { msg->setSentAtString(text); });
    }
    if (chat)
        msg->changeField("_chat", msg->_chat, Value(chat));
    if (hasPrevState)
        msg->changeField("prevMsgState", msg->prevMsgState, prevMsgState);
    // The value itself is not read: that the key is there marks the message as sent.
    if (msgData.hasOwn("status"))
        msg->changeField("_status", msg->_status, Value(std::string(BrimMessage::MESSAGE_STATUS_SUCCESS)));
    if (msgData.hasOwn("data")) {
        Value data = msgData.get("data");
        // Text is kept exactly as it came. Parsing it would turn a message such as 12 or true into
        // a number or a boolean.
        if (msg->type() == BrimMessage::MESSAGE_TYPE_TEXT) {
            msg->changeData(data);
        } else {
            // Content that does not parse is logged and leaves the data as it was, while the rest
            // of the message is still processed.
            try {
                Value parsed = data.isString() ? rt::JSON::parse(data.asString()) : data;
                // Objects and lists are set as a dynamic property, while a plain value that came
                // out of the JSON takes the same route as text.
                if (parsed.isReferenceType())
                    msg->changeDynamicProperty("_data", parsed);
                else
                    msg->changeData(parsed);
            } catch (const std::exception& e) {
                BrimLogger::error("ChatService couldn't parse JSON message data", e);
            }
        }
    }
    if (msgData.hasOwn("fromApp")) {
        // Only the app's id is known here, so it is wrapped as minimal app data to get the app's
        // model.
        auto app = Brim::appService().processAppData(Value::object({{"appId", msgData.get("fromApp")}}), true);
        msg->changeProperty("_app", app ? Value(app) : Value::null());
    }
    if (msgData.hasOwn("appData"))
        msg->changeDynamicProperty("_appData", msgData.get("appData"));
    store.updateModel(msg, dispatchNow, chatSyncOn());
    return msg;
}

ChatService::ChatPtr ChatService::processChatData(
    const Value& chatData, const std::shared_ptr<BrimConnection>& connection, bool dispatchNow)
{
    if (!connection)
        return nullptr;
    Store& store = Store::instance();
    // A chat carries the id of its connection, so that id is enough to find it.
    auto chat = store.getModel<BrimChat>(connection->id());
    if (!chat) {
        // A chat the connection holds but the store forgot is filed again, so that the data is
        // not lost.
        chat = connection->chat() ? connection->chat() : std::make_shared<BrimChat>(connection->id());
        chat->setState(BrimModel::STATE_CHANGED);
        store.updateModel(chat, false, true);
    }
    chat->changeField("_connection", chat->_connection, Value(connection));
    // The link has to hold in both directions. The connection is changed only if it had no chat or
    // another one.
    if (connection->chat() != chat)
        connection->changeField("_chat", connection->_chat, Value(chat));
    auto& queue = Brim::signalQueue();
    if (chatData.isReferenceType()) {
        if (chatData.hasOwn("messages")) {
            Value messages = chatData.get("messages");
            if (!messages.isArray()) {
                BrimLogger::warn("ChatService", "skipped \"messages\" of chat " + chat->id() + ": not a list");
            } else {
                // Walks a copy of the items, so a change to the list while a message is processed
                // cannot upset the loop.
                for (const auto& element : rt::Array::Items(messages.asArray()->items)) {
                    // A bad element costs only itself: it is skipped with a warning and the ones
                    // after it are still processed.
                    if (!element.isObject()) {
                        BrimLogger::warn("ChatService", "skipped a message of chat " + chat->id() + ": not an object");
                        continue;
                    }
                    if (auto msg = processMessageData(element, chat))
                        chat->addMessage(msg, false);
                }
            }
        }
        if (chatData.hasOwn("latestMessage")) {
            Value latest = chatData.get("latestMessage");
            // A null here is passed over without a warning, and the chat keeps the latest message
            // it has.
            if (latest.isObject()) {
                if (auto msg = processMessageData(latest, chat))
                    chat->changeField("_latest", chat->_latest, Value(msg));
            } else if (!latest.isNullish()) {
                BrimLogger::warn("ChatService", "skipped \"latestMessage\" of chat " + chat->id() + ": not an object");
            }
        }
        if (chatData.hasOwn("nbUnread")) {
            Value count = chatData.get("nbUnread");
            if (!count.isNumber()) {
                BrimLogger::warn("ChatService", "skipped \"nbUnread\" of chat " + chat->id() + ": not a number");
            } else {
                // The signal for unread chats is queued only if the count changed, so repeated
                // data with the same number stays quiet.
                if (chat->changeField("_nbUnread", chat->_nbUnread, count))
                    queue.queueSignalWithValue(updatedUnreadChats, Value::null());
                // With nothing unread, the last unread time moves up to the latest message. That
                // relies on latestMessage having been taken in above, before the count.
                if (chat->nbUnread() == 0 && chat->latestMessage())
                    chat->changeField(
                        "_lastNbUnreadTime", chat->_lastNbUnreadTime, Value(chat->latestMessage()->sentAt()));
            }
        }
        if (chatData.hasOwn("newMessageNotif"))
            chat->changeField("_chatNotifications", chat->_chatNotifications, chatData.get("newMessageNotif"));
        if (chatData.hasOwn("readTimes")) {
            Value readTimes = chatData.get("readTimes");
            if (!readTimes.isObject()) {
                BrimLogger::warn("ChatService", "skipped \"readTimes\" of chat " + chat->id() + ": not an object");
            } else if (chat->changeDynamicProperty("_readTimes", readTimes)) {
                queue.queueSignalWithValue(chat->updatedReadTimes, Value(chat));
            }
        }
    }
    store.updateModel(chat, dispatchNow, true);
    return chat;
}

// ---- loading ----

brimble::FuturePtr<Value> ChatService::call(
    const std::optional<std::string>& path, const Value& parameters, int timeout)
{
    // A missing path becomes a failed future, so callers treat a chat without a usable connection
    // like a refused request.
    if (!path)
        return brimble::Future<Value>::failed(errorCode("INVALID_INPUT"));
    return BrimSDKRequest::call(*path, parameters, "POST", timeout);
}

brimble::FuturePtr<Value> ChatService::_messagesFromServer(
    const ChatPtr& chat, const std::string& path, const Value& parameters, int timeout)
{
    // The weak handle tells whether the service still exists when the reply arrives. If it does
    // not, the result is an empty page and not a failure.
    std::weak_ptr<ChatService*> alive = _self;
    return call(path, parameters, timeout)->map([alive, chat](const Value& reply) -> Value {
        auto self = alive.lock();
        return pageOf(self ? (*self)->_pageFromReply(reply, chat) : std::vector<MessagePtr> {});
    });
}

// Turns a reply into models, newest first, and takes in the chat's own data from the same reply.
// The messages are not added to the chat here; processMessageQueryResult does that with the
// returned page.
std::vector<ChatService::MessagePtr> ChatService::_pageFromReply(const Value& reply, const ChatPtr& chat)
{
    std::vector<MessagePtr> collected;
    if (reply.isReferenceType() && reply.hasOwn("messages")) {
        Value messages = reply.get("messages");
        if (!messages.isArray()) {
            BrimLogger::warn("ChatService", "skipped \"messages\" of a page of chat " + chat->id() + ": not a list");
        } else {
            // Each element with its sent time, read once rather than at every comparison.
            std::vector<std::pair<double, Value>> elements;
            elements.reserve(messages.asArray()->items.size());
            for (const auto& element : messages.asArray()->items) {
                if (element.isObject())
                    elements.emplace_back(sentAtOf(element), element);
                else
                    BrimLogger::warn(
                        "ChatService", "skipped a message of a page of chat " + chat->id() + ": not an object");
            }
            // Newest first; a sent time that is no number goes last.
            std::stable_sort(elements.begin(), elements.end(), [](const auto& a, const auto& b) {
                const double x = a.first;
                const double y = b.first;
                // A comparison with NaN is false both ways, which would make NaN equal to each
                // number and break the ordering that stable_sort requires. This test puts NaN
                // after the numbers, so 5, NaN, 9 sorts to 9, 5, NaN.
                if (std::isnan(x) || std::isnan(y))
                    return !std::isnan(x) && std::isnan(y);
                return x > y;
            });
            const Value hasMore = reply.get("hasMore");
            // Only an explicit false means that nothing older exists. A missing value or one of
            // another type leaves it open.
            const bool noneOlder = hasMore.isBoolean() && !hasMore.asBoolean();
            // The elements leave with the reply's list below, so an object reply's elements get
            // their state handed beside them instead of written into each.
            const bool keepState = !reply.isObject();
            const Value inDb {std::string(BrimMessage::PREV_STATE_IN_DB)};
            const Value none {std::string(BrimMessage::PREV_STATE_NULL)};
            collected.reserve(elements.size());
            for (std::size_t i = 0; i < elements.size(); ++i) {
                const Value& element = elements[i].second;
                // Each message but the last has its predecessor right after it in the page. Of
                // three messages the first two get the in-database state. The third gets the null
                // state if hasMore was false, and otherwise only what its own data says.
                const Value* state = i + 1 < elements.size() ? &inDb : (noneOlder ? &none : nullptr);
                // A reply that keeps its list has these elements processed once more by
                // processChatData below, which reads the state from the element.
                if (state && keepState)
                    element.set("prevMsgState", *state);
                MessagePtr msg = state ? _processMessageData(element, chat, nullptr, false, *state, true)
                                       : processMessageData(element, chat);
                // Elements without the required keys, or of an unknown type, give null and are
                // left out of the page.
                if (msg)
                    collected.push_back(std::move(msg));
            }
        }
        // Taken out so that processChatData does not process the messages a second time and add
        // them to the chat itself.
        if (reply.isObject())
            reply.asObject()->remove("messages");
    }
    // What remains describes the chat, such as its unread count and read times, and goes through
    // the same checks as other chat data.
    processChatData(reply, chat->connection(), false);
    return collected;
}

brimble::FuturePtr<Value> ChatService::_messagesFromDB(const ChatPtr& chat, const MessagePtr& from)
{
    // An empty failure means that there is no local page. Callers take it as the signal to ask the
    // server.
    if (!chatSyncOn() || !chat || !from)
        return brimble::Future<Value>::failed(Failure());
    // The first page of a chat starts at its latest message and takes 20 rows; a page further back
    // takes 40.
    const int limit = from == chat->latestMessage() ? 20 : 40;
    auto result = brimble::TriggerFuture<Value>::create();
    // The bound is inclusive, so the message given as from can head the page itself. The checks
    // below rely on the rows coming newest first.
    auto rows = LocalDatabase::executeStatement(
        "SELECT * FROM table_Message WHERE _chat=:chat AND _sentAt<=:sentAt ORDER BY _sentAt DESC LIMIT :limit",
        Value::object(
            {{":chat", Value("table_BrimChat|" + chat->id())}, {":sentAt", from->sentAt()}, {":limit", limit}}));
    rows->onError([result](const Failure& e) { result->fail(e); });
    rows->onSuccess([result, limit](const Value& found) {
        if (!isPageWithMessages(found)) {
            result->fail(Failure());
            return;
        }
        const auto& items = found.asArray()->items;
        // Rows are rebuilt independently and may finish in any order. Each one writes to the slot
        // of its own index, which keeps the order of the query, and the shared counter tells when
        // the last is in.
        auto models = std::make_shared<std::vector<MessagePtr>>(items.size());
        auto remaining = std::make_shared<std::size_t>(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto rebuilt = ModelDatabaseService::modelFromSqlResponse(items[i]);
            // One row that cannot be rebuilt fails the whole page; the check for completion below
            // then stops the others from reporting again.
            rebuilt->onError([result](const Failure& e) { result->fail(e); });
            rebuilt->onSuccess([result, models, remaining, i, limit](const Value& model) {
                (*models)[i] = model.as<BrimMessage>();
                if (--*remaining > 0 || result->isComplete())
                    return;
                std::vector<MessagePtr> list;
                for (const auto& m : *models) {
                    if (m)
                        list.push_back(m);
                }
                bool complete = !list.empty();
                // Fewer rows than the limit are trusted only if the oldest is marked as having
                // nothing before it. With a limit of 20, 12 rows count as complete only when the
                // twelfth carries the null state.
                if (complete && static_cast<int>(list.size()) < limit
                    && list.back()->prevMsgState != BrimMessage::PREV_STATE_NULL)
                    complete = false;
                // A message marked as having its predecessor on the server shows that the next row
                // is not its real neighbour, so the page has a gap. The oldest row is exempt, as
                // no row follows it.
                for (std::size_t k = 0; complete && k + 1 < list.size(); ++k)
                    complete = list[k]->prevMsgState != BrimMessage::PREV_STATE_ON_SERVER;
                // An incomplete page still travels, as the value of the failure, so that
                // _getMessages can fall back on it if the server cannot be reached.
                if (complete)
                    result->complete(pageOf(list));
                else
                    result->fail(Failure(pageOf(list)));
            });
        }
    });
    return result;
}

ChatService::ChatPtr ChatService::processMessageQueryResult(
    const Value& result, const ChatPtr& chat, bool enableGapProtection)
{
    if (isPageWithMessages(result)) {
        const auto& page = result.asArray()->items;
        auto oldest = page.back().as<BrimMessage>();
        const double latestTime = chat->latestMessage() ? chat->latestMessage()->sentAt() : 0;
        // If even the oldest message of the page is newer than the chat's latest, something may be
        // missing in between, so the held ones go. A chat that ends at 100 and a page from 120 to
        // 140 leave only the page.
        if (chat->messageCount() > 0 && oldest && oldest->sentAt() > latestTime)
            chat->clearMessages();
        std::vector<BrimChat::MessagePtr> messages;
        messages.reserve(page.size());
        for (const auto& item : page) {
            if (auto msg = item.as<BrimMessage>())
                messages.push_back(std::move(msg));
        }
        chat->addMessages(messages, false);
    }
    if (enableGapProtection) {
        // Read in place: the list changes only as the loop ends.
        const auto& messages = chat->listedMessages();
        // Runs from the newest message down to index 1, as nothing comes before index 0; an empty
        // list ends at once. The newest gap decides: with five messages and index 3 marked, 0 to 2
        // are dropped and 3 and 4 stay.
        for (std::size_t i = messages.size(); i-- > 1;) {
            if (messages[i]->prevMsgState == BrimMessage::PREV_STATE_ON_SERVER) {
                chat->dropMessagesBefore(i);
                chat->setState(BrimModel::STATE_CHANGED);
                break;
            }
        }
    }
    Store::instance().updateModel(chat, true, true);
    return chat;
}

ChatService::ChatFuture ChatService::_finishMessageQuery(
    const brimble::FuturePtr<Value>& query, const ChatPtr& chat, bool enableGapProtection)
{
    std::weak_ptr<ChatService*> alive = _self;
    return query->map([alive, chat, enableGapProtection](const Value& result) -> ChatPtr {
        // Without the service the chat is handed back as it is, with the page not merged.
        auto self = alive.lock();
        return self ? (*self)->processMessageQueryResult(result, chat, enableGapProtection) : chat;
    });
}

ChatService::ChatFuture ChatService::getMessages(const ChatPtr& chat, bool markAsRead, bool forceRefresh)
{
    return _getMessages(chat, markAsRead, forceRefresh, 0);
}

// Tries the local page first, then the server, and merges whichever arrives. A trigger stands
// between the sources and the merge, so that both ways end in the same step.
ChatService::ChatFuture ChatService::_getMessages(const ChatPtr& chat, bool markAsRead, bool forceRefresh, int timeout)
{
    if (!chat)
        return brimble::Future<ChatPtr>::failed(Failure());
    auto initialized = chat->messagesInitializedTrigger();
    auto trigger = brimble::TriggerFuture<Value>::create();
    std::weak_ptr<ChatService*> alive = _self;
    // The local page is read even with forceRefresh, since it is the fallback if the server fails.
    _messagesFromDB(chat, chat->latestMessage())->onResult([=](const brimble::Either<Failure, Value>& local) {
        if (!forceRefresh && local.isRight()) {
            trigger->complete(local.right());
            return;
        }
        auto self = alive.lock();
        if (!self) {
            trigger->fail(Failure());
            return;
        }
        auto path = _urlForChat(chat);
        auto server = path ? (*self)->_messagesFromServer(
                          chat, *path + "message/get", Value::object({{"markAsRead", markAsRead}}), timeout)
                           : brimble::Future<Value>::failed(errorCode("INVALID_INPUT"));
        server->onResult([trigger, local](const brimble::Either<Failure, Value>& remote) {
            if (remote.isRight()) {
                trigger->complete(remote.right());
                return;
            }
            // What the local cache had is still merged; with nothing local the load fails, so
            // that a dead server is not taken for an empty chat.
            const Value localPage = local.isRight() ? local.right() : local.left().value();
            // A failure's value may be the incomplete page from _messagesFromDB, which is better
            // than nothing here. A purged request is left to fail and does not use it.
            if (!isPurge(remote.left()) && isPageWithMessages(localPage))
                trigger->complete(localPage);
            else
                trigger->fail(remote.left());
        });
    });
    // Gap protection is on, since this load brings the newest messages and what lies before a gap
    // can be fetched again later.
    auto finished = _finishMessageQuery(trigger, chat, true);
    // Completed with null: the chat holds this future, which must not hold the chat in turn.
    finished->onSuccess([initialized] { initialized->complete(Value::null()); });
    return finished;
}

ChatService::ChatFuture ChatService::getMessagesOlderThan(const MessagePtr& message)
{
    auto chat = message ? message->chat() : nullptr;
    if (!chat)
        return brimble::Future<ChatPtr>::failed(Failure());
    auto trigger = brimble::TriggerFuture<Value>::create();
    std::weak_ptr<ChatService*> alive = _self;
    // Only a complete local page is used. An incomplete one is ignored here and the server's
    // answer decides, including its failure.
    _messagesFromDB(chat, message)->onResult([=](const brimble::Either<Failure, Value>& local) {
        if (local.isRight()) {
            trigger->complete(local.right());
            return;
        }
        auto self = alive.lock();
        auto path = _urlForChat(chat);
        if (!self || !path) {
            trigger->fail(errorCode("INVALID_INPUT"));
            return;
        }
        // The bound lies just above the message's own time, so a page that begins with this
        // message also gives it a fresh state for its predecessor.
        trigger->bind((*self)->_messagesFromServer(
            chat, *path + "message/get", Value::object({{"olderThan", Value(olderThanText(message->sentAt()))}})));
    });
    // With gap protection on, a message still marked as having its predecessor on the server would
    // cause the older ones just loaded to be dropped again.
    return _finishMessageQuery(trigger, chat, false);
}

ChatService::ChatFuture ChatService::markAsRead(const ChatPtr& chat)
{
    // Nothing to mark completes with null and not with the chat, so callers must be ready for
    // either.
    if (!chat || chat->nbUnread() == 0)
        return brimble::Future<ChatPtr>::completed(nullptr);
    auto latest = chat->latestMessage();
    if (!latest) {
        BrimLogger::warn("ChatService", "chat " + chat->id() + " counts unread messages but has no latest one to mark");
        return brimble::Future<ChatPtr>::failed(Failure());
    }
    auto path = _urlForChat(chat);
    auto request = call(path ? std::optional<std::string>(*path + "message/read") : std::nullopt,
        Value::object({{"messageSentAt", latest->sentAtString() ? Value(*latest->sentAtString()) : Value::null()}}));
    std::weak_ptr<ChatService*> alive = _self;
    return request->map([alive, chat](const Value&) -> ChatPtr {
        // The latest message is read again, because another may have arrived while the request was
        // under way.
        if (auto latestNow = chat->latestMessage())
            chat->changeProperty("_lastNbUnreadTime", Value(latestNow->sentAt()));
        chat->changeProperty("_nbUnread", Value(0));
        if (auto self = alive.lock())
            Brim::signalQueue().queueSignalWithValue((*self)->updatedUnreadChats, Value::null());
        Store::instance().updateModel(chat, true, true);
        return chat;
    });
}

brimble::FuturePtr<Value> ChatService::updateChatNotificationSettings(const ChatPtr& chat, bool enabled)
{
    if (!chat)
        return brimble::Future<Value>::failed(Failure());
    auto path = _urlForChat(chat);
    auto request = call(path ? std::optional<std::string>(*path + "update") : std::nullopt,
        Value::object({{"newMessageNotif", enabled}}));
    // The setting changes only once the server has accepted it, so a failed request leaves the
    // chat as it was.
    request->onSuccess([chat, enabled] {
        chat->changeProperty("_chatNotifications", Value(enabled));
        Store::instance().updateModel(chat, true, true);
    });
    return request;
}

// ---- sending ----

void ChatService::failSend(const MessagePtr& msg, const std::shared_ptr<SendTrigger>& trigger, const Failure& error)
{
    // The first outcome counts: a late failure must not mark a message failed after its send has
    // completed.
    if (trigger->isComplete())
        return;
    // The status is set and announced before the trigger fails, because failing it runs the
    // listeners and lets the next send start. The message stays on the pending list for another
    // try.
    msg->_status = std::string(BrimMessage::MESSAGE_STATUS_FAILED);
    msg->dispatchUpdated();
    trigger->fail(error);
}

ChatService::ChatFuture ChatService::queueSend(SendStep step, const MessagePtr& msg)
{
    auto trigger = SendTrigger::create();
    auto previous = _currPendingMessage;
    // The new trigger becomes the tail before the step is attached, so a send queued while this
    // step runs lines up behind it. Sends A, B and C thus wait as C on B and B on A.
    _currPendingMessage = trigger;
    // onResult fires on success and on failure, so a failed send does not stop those behind it.
    previous->onResult([step = std::move(step), trigger, msg] {
        // Whatever happens in the step, the send completes: a send that never did would hold
        // back every later one.
        try {
            step(trigger);
        } catch (const std::exception& e) {
            BrimLogger::error("ChatService - send failed - ", e);
            failSend(msg, trigger, errorCode("SERVER_ERROR"));
        }
    });
    return trigger;
}

ChatService::ChatFuture ChatService::sendMessage(const MessagePtr& msg, const Value& appData, bool canNotify)
{
    if (!msg)
        return brimble::Future<ChatPtr>::failed(Failure("MESSAGE_NOT_PREPARED_FOR_SENDING"));
    // Media has to be uploaded first. A forwarded copy skips that, because its data already
    // describes a file that was uploaded.
    if (auto media = std::dynamic_pointer_cast<BrimDataMessage>(msg); media && !msg->forwarding())
        return sendDataMessage(media);
    auto chat = msg->chat();
    // These refusals come before the message is touched: it is neither put on the pending list nor
    // marked failed.
    if (BrimModel::isEmptyValue(msg->data()) || !chat)
        return brimble::Future<ChatPtr>::failed(Failure("MESSAGE_NOT_PREPARED_FOR_SENDING"));
    if (isPendingOrSent(msg))
        return brimble::Future<ChatPtr>::failed(Failure("MESSAGE_ALREADY_SENT"));
    // Goes on the pending list at the call and not when its turn comes, so the chat can show it
    // while it waits.
    chat->pushPending(msg);
    std::weak_ptr<ChatService*> alive = _self;
    return queueSend(
        [alive, msg, appData, canNotify](const std::shared_ptr<SendTrigger>& trigger) {
            auto self = alive.lock();
            // The step may run after the service is gone. It still fails the trigger, so whoever
            // waits for the send gets an answer.
            if (!self)
                return failSend(msg, trigger, errorCode("REQUEST_PURGED"));
            (*self)->sendRequest(msg, appData, canNotify, trigger);
        },
        msg);
}

void ChatService::sendRequest(
    const MessagePtr& msg, const Value& appData, bool canNotify, const std::shared_ptr<SendTrigger>& trigger)
{
    auto path = _urlForMessage(msg);
    // The time limit matters for the queue too, as a request without an answer would hold back the
    // sends behind it.
    auto request = call(path ? std::optional<std::string>(*path + "send") : std::nullopt,
        Value::object({{"type", Value(msg->type())}, {"data", msg->data()}, {"fileName", Value::null()},
            {"appData", appData}, {"canNotify", canNotify},
            {"sentStamp", msg->sentAtString() ? Value(*msg->sentAtString()) : Value::null()}}),
        SEND_TIMEOUT_MS);
    std::weak_ptr<ChatService*> alive = _self;
    request->onResult([alive, msg, trigger](const brimble::Either<Failure, Value>& r) {
        // The try block in queueSend has been left by the time the reply arrives, so this callback
        // needs its own to make sure that an exception still completes the trigger.
        try {
            if (r.isLeft())
                return failSend(msg, trigger, r.left());
            auto self = alive.lock();
            if (!self)
                return failSend(msg, trigger, errorCode("REQUEST_PURGED"));
            (*self)->acknowledge(msg, r.right(), trigger);
        } catch (const std::exception& e) {
            BrimLogger::error("ChatService - send failed - ", e);
            failSend(msg, trigger, errorCode("SERVER_ERROR"));
        }
    });
}

// The common end of plain and media sends: takes the stored message from the reply, moves the
// local one into the chat's list and completes the trigger. Both checks for a usable reply come
// before the first change to the message.
void ChatService::acknowledge(const MessagePtr& msg, const Value& reply, const std::shared_ptr<SendTrigger>& trigger)
{
    Value stored = reply.isReferenceType() ? reply.get("message") : Value();
    auto chat = msg->chat();
    if (!stored.isObject() || !chat) {
        BrimLogger::warn("ChatService", "the platform acknowledged a send without a message");
        return failSend(msg, trigger, errorCode("SERVER_ERROR"));
    }
    // The send time files the message in its chat: without one it could only sit in the pending
    // list marked sent.
    double sentAt = sentAtOf(stored);
    if (std::isnan(sentAt)) {
        BrimLogger::warn("ChatService", "the platform acknowledged a send without a send time");
        return failSend(msg, trigger, errorCode("SERVER_ERROR"));
    }
    // Send time and status are set before addMessage, which files the message by its time.
    msg->changeProperty("_sentAt", Value(sentAt));
    msg->changeProperty("_status", Value(std::string(BrimMessage::MESSAGE_STATUS_SUCCESS)));
    chat->addMessage(msg, true);
    // Passing msg as the existing model gives the local object the server's id and stored data, so
    // no second model is made for the same message.
    processMessageData(stored, chat, msg);
    // After the first message of a chat the count is 1, so the chat is loaded from the server
    // before the send completes. From two messages on, the trigger completes at once.
    if (chat->messageCount() < 2) {
        // The reload has the time limit of a send, because the queue waits for it as well.
        _getMessages(chat, true, true, SEND_TIMEOUT_MS)
            ->onResult([chat, trigger](const brimble::Either<Failure, ChatPtr>& r) {
                if (r.isRight())
                    return trigger->complete(r.right());
                // The message is on the server: the send succeeded even though the reload did not.
                BrimLogger::warn("ChatService", "reloading chat " + chat->id() + " after a send failed");
                trigger->complete(std::static_pointer_cast<BrimChat>(Store::instance().updateModel(chat, true, true)));
            });
        return;
    }
    trigger->complete(std::static_pointer_cast<BrimChat>(Store::instance().updateModel(chat, true, true)));
}

ChatService::ChatFuture ChatService::sendDataMessage(
    const std::shared_ptr<BrimDataMessage>& msg, ProgressDelegate progressDelegate)
{
    // sendData describes the file to upload, and uploadRequest takes its parameters from it, so
    // without it there is nothing to ask the platform for.
    if (!msg || msg->sendData().isNullish() || !msg->chat())
        return brimble::Future<ChatPtr>::failed(Failure("MESSAGE_NOT_PREPARED_FOR_SENDING"));
    if (isPendingOrSent(msg))
        return brimble::Future<ChatPtr>::failed(Failure("MESSAGE_ALREADY_SENT"));
    msg->chat()->pushPending(msg);
    std::weak_ptr<ChatService*> alive = _self;
    return queueSend(
        [alive, msg, progressDelegate](const std::shared_ptr<SendTrigger>& trigger) {
            auto self = alive.lock();
            if (!self)
                return failSend(msg, trigger, errorCode("REQUEST_PURGED"));
            (*self)->uploadRequest(msg, progressDelegate, trigger);
        },
        msg);
}

void ChatService::uploadRequest(const std::shared_ptr<BrimDataMessage>& msg, ProgressDelegate progressDelegate,
    const std::shared_ptr<SendTrigger>& trigger)
{
    // Checked when the message's turn comes and not at the call, so an uploader set while it waits
    // is still used.
    if (!Brim::anes().googleCloudStorageUploadManager()) {
        BrimLogger::error("Upload not supported - no uploader");
        return failSend(msg, trigger, Failure("NOT_SUPPORTED"));
    }
    auto path = _urlForMessage(msg);
    Value parameters = Value::newObject();
    const Value& sendData = msg->sendData();
    // If sendData is no object, the four keys are sent as null and not left out.
    for (const char* key : {"contentType", "contentMeta", "previewType", "previewMeta"})
        parameters.set(key, sendData.isReferenceType() ? sendData.get(key) : Value::null());
    auto request
        = call(path ? std::optional<std::string>(*path + "initUpload") : std::nullopt, parameters, SEND_TIMEOUT_MS);
    std::weak_ptr<ChatService*> alive = _self;
    request->onResult([alive, msg, progressDelegate, trigger](const brimble::Either<Failure, Value>& r) {
        if (r.isLeft())
            return failSend(msg, trigger, r.left());
        auto self = alive.lock();
        const Value& reply = r.right();
        Value content = reply.isReferenceType() ? reply.get("content") : Value();
        if (!self || !content.isObject())
            return failSend(msg, trigger, errorCode("SERVER_ERROR"));
        ChatService* service = *self;
        Value preview = reply.get("preview");
        // Runs when the content upload has ended, whichever of the two routes below led there. The
        // upload's reply carries the stored message, so it goes to acknowledge like the reply to a
        // plain send.
        auto onContent = [alive, msg, trigger](const brimble::Either<Failure, Value>& result) {
            if (result.isLeft())
                return failSend(msg, trigger, result.left());
            auto self = alive.lock();
            if (!self)
                return failSend(msg, trigger, errorCode("REQUEST_PURGED"));
            (*self)->acknowledge(msg, result.right(), trigger);
            // The local files are deleted only after success, since a failed message needs them to
            // be sent again. acknowledge sets the status before it returns, even when a reload is
            // still running.
            if (msg->status() != BrimMessage::MESSAGE_STATUS_SUCCESS)
                return;
            for (const auto& file : {msg->previewLocalURL(), msg->localURL()}) {
                if (file && !file->empty())
                    Brim::storage().removeFile(*file);
            }
        };
        // A preview target means that the content is a video. The preview goes first and the
        // content follows only if it got through; without a preview, the content is sent as
        // something other than a video.
        if (preview.isObject()) {
            service->upload(msg, true, preview, false, {})
                ->onResult([alive, msg, content, progressDelegate, trigger, onContent](
                               const brimble::Either<Failure, Value>& p) {
                    auto self = alive.lock();
                    if (p.isLeft() || !self)
                        return failSend(msg, trigger, p.isLeft() ? p.left() : errorCode("REQUEST_PURGED"));
                    (*self)->upload(msg, false, content, true, progressDelegate)->onResult(onContent);
                });
        } else {
            service->upload(msg, false, content, false, progressDelegate)->onResult(onContent);
        }
    });
}

// Starts one upload and turns the uploader's reports into a single future. It completes with the
// parsed reply of the upload and fails on an error report, an unusable reply or a silence of
// SEND_TIMEOUT_MS.
brimble::FuturePtr<Value> ChatService::upload(const std::shared_ptr<BrimDataMessage>& msg, bool preview,
    const Value& target, bool asVideo, ProgressDelegate progressDelegate)
{
    auto result = brimble::TriggerFuture<Value>::create();
    auto uploader = Brim::anes().googleCloudStorageUploadManager();
    if (!uploader) {
        result->fail(Failure("NOT_SUPPORTED"));
        return result;
    }
    // An uploader that falls silent must not hold the send queue: each report restarts the clock.
    auto watchdog = std::make_shared<rt::TimerId>(0);
    // The timer refers to the result weakly, so a running clock does not keep a finished upload
    // alive.
    std::weak_ptr<brimble::TriggerFuture<Value>> weakResult = result;
    auto arm = [watchdog, weakResult] {
        // The old timer is cleared first, so at most one runs for each upload; 0 means that none
        // is set.
        if (*watchdog)
            rt::clearTimeout(*watchdog);
        *watchdog = rt::setTimeout(
            [weakResult] {
                if (auto r = weakResult.lock()) {
                    BrimLogger::warn("Upload failed", "no report for " + std::to_string(SEND_TIMEOUT_MS) + " ms");
                    r->fail(errorCode("REQUEST_TIMEOUT"));
                }
            },
            SEND_TIMEOUT_MS);
    };
    // Whatever completes the result also stops the clock, so no timer goes off after the upload
    // has ended.
    result->onResult([watchdog] {
        if (*watchdog)
            rt::clearTimeout(*watchdog);
        *watchdog = 0;
    });
    arm();
    // The uploader may keep the callback for long, so the callback does not own the message and
    // has to check that it still exists.
    std::weak_ptr<BrimDataMessage> weakMsg = msg;
    auto callback = [result, arm, preview, weakMsg, progressDelegate](const Value& event) {
        // Reports that come after the end, such as a success after the time-out, are dropped
        // before they can restart the clock or change the progress.
        if (result->isComplete())
            return;
        // A report is either a bare code or a list of code and argument. For the list
        // FILE_UPLOAD_PROGRESS, 0.5 the code is the first item and the argument 0.5.
        const std::string code
            = event.isArray() && event.asArray()->length() > 0 ? event.asArray()->at(0).toString() : event.toString();
        const Value argument = event.isArray() && event.asArray()->length() > 1 ? event.asArray()->at(1) : Value();
        // Restarted before the report is handled, so that a report which completes the result
        // clears this new timer as well.
        arm();
        if (code == "FILE_UPLOAD_PROGRESS") {
            // The progress shown is that of the content. A preview's reports only keep the clock
            // going.
            if (preview)
                return;
            const double progress = argument.toNumber();
            if (progressDelegate)
                progressDelegate(progress);
            if (auto m = weakMsg.lock())
                m->updateUploadProgress(progress);
        } else if (code == "FILE_UPLOAD_DONE") {
            try {
                // Done means only that the transfer ended. The argument is the reply as JSON text,
                // and the upload counts as successful only if its success field is the boolean
                // true.
                Value parsed = rt::JSON::parse(argument.toString());
                Value success = parsed.isReferenceType() ? parsed.get("success") : Value();
                if (success.isBoolean() && success.asBoolean())
                    result->complete(parsed);
                else
                    result->fail(Failure(parsed.isReferenceType() ? parsed.get("error") : Value::null()));
            } catch (const std::exception& e) {
                BrimLogger::warn("Upload failed", preview ? "Preview" : "Content", e);
                result->fail(Failure());
            }
        } else if (code == "FILE_UPLOAD_ERROR") {
            BrimLogger::warn("Upload failed", preview ? "Preview" : "Content");
            result->fail(Failure());
        } else if (code == "NOT_SUPPORTED" && !preview) {
            auto m = weakMsg.lock();
            BrimLogger::error(
                "Upload not supported - " + (m && m->localURL() ? LogMask::hide(*m->localURL()) : std::string("null")));
            result->fail(Failure());
        } else if (code == "FILE_TOO_BIG" && !preview) {
            BrimLogger::warn("File too big");
            result->fail(Failure("FILE_TOO_BIG"));
        }
    };
    const std::string url = target.get("uploadUrl").toString();
    Value fields = target.get("uploadFields");
    const std::string fieldsText = fields.isNullish() ? std::string("null") : rt::JSON::stringify(fields);
    if (preview) {
        // Previews are sent as images whatever the content is, with -1 in the places where content
        // images pass their maximum width and height.
        uploader->uploadImageToServer(msg->previewLocalURL().value_or(""), url, fieldsText, -1, -1, callback);
    } else if (asVideo) {
        uploader->uploadVideoToServer(
            msg->localURL().value_or(""), url, fieldsText, BrimVideoMessage::maxDuration, callback);
    } else {
        // The content type in the upload fields picks the uploader's method, not the class of the
        // message. Only audio/wav goes out as a binary file, and other content that is not video
        // is sent as an image.
        Value type = fields.isReferenceType() ? fields.get("Content-Type") : Value();
        if (type.isString() && type.asString() == "audio/wav")
            uploader->uploadBinaryFileToServer(msg->localURL().value_or(""), url, fieldsText, callback);
        else
            uploader->uploadImageToServer(msg->localURL().value_or(""), url, fieldsText, BrimImageMessage::maxWidth,
                BrimImageMessage::maxHeight, callback);
    }
    return result;
}

ChatService::ChatFuture ChatService::forwardMessage(const MessagePtr& msg, const ChatPtr& chat)
{
    if (!msg)
        return brimble::Future<ChatPtr>::failed(Failure("MESSAGE_NOT_PREPARED_FOR_SENDING"));
    // Only a pending message is refused. One that has failed may be forwarded, because a new copy
    // is sent and the original keeps its status and its place.
    if (msg->status() == BrimMessage::MESSAGE_STATUS_PENDING)
        return brimble::Future<ChatPtr>::failed(Failure("MESSAGE_ALREADY_SENT"));
    auto copy = msg->createEmpty();
    copy->setDefaultsForSending();
    // A null chat is not refused here but by sendMessage, which finds the copy not prepared for
    // sending.
    copy->_chat = chat;
    copy->_type = msg->type();
    const Value& data = msg->data();
    // Data and app data are copied in depth, because the acknowledgement changes the copy and the
    // original must not change with it.
    copy->setField("_data", deepCopy(data));
    copy->_appData = deepCopy(msg->appData());
    // Makes sendMessage treat a media copy like text, so it skips the upload and sends the data as
    // it stands.
    copy->_forwarding = true;
    return sendMessage(copy, copy->appData(), true);
}

bool ChatService::deletePendingMessage(const MessagePtr& msg)
{
    auto chat = msg ? msg->chat() : nullptr;
    // Taking the message off the list is also the test of whether it was there, so a second call
    // for the same message returns false.
    if (!chat || !chat->_popPending(msg))
        return false;
    // Announced here after the removal, so a listener that looks at the pending list no longer
    // finds the message.
    removedMessage->dispatch(msg);
    return true;
}

} // namespace brim
