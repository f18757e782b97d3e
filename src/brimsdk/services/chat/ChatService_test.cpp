// The chat service: server data into models, loading pages, read marks, and what a failed load does.

#include "brimsdk/services/chat/BrimEventMessage.h"
#include "brimsdk/services/chat/BrimStickerMessage.h"
#include "brimsdk/services/chat/BrimTextMessage.h"
#include "brimsdk/services/chat/BrimVideoMessage.h"
#include "brimsdk/services/chat/BrimYoutubeMessage.h"
#include "testing/brimsdk/BrimLogCapture.h"
#include "testing/brimsdk/ChatTestLibrary.h"

namespace brim {

namespace {

using brimble::testing::ScriptedReply;
using rt::Value;

// Tests on the first fixture hand JSON straight to the service; the second fixture adds a server
// whose replies can be scripted and whose requests can be read back.
class ChatServiceTest : public testing::ChatTestLibrary { };
class ChatServiceServerTest : public testing::ChatServerLibrary {
protected:
    std::string path(const std::string& action) const { return "/api/contact/id/" + contactId + "/" + action; }
    // The body answers a "message/get" of the fixture's own chat, so it has to be scripted before
    // the load it is meant for; the tests below script one for each load they control.
    void scriptPage(const std::string& body)
    {
        server.script(ScriptedReply("platform", path("message/get")).withBody(body));
    }
};

} // namespace

TEST_F(ChatServiceTest, MessageObjectsBecomeModelsOfTheirKind)
{
    struct Row {
        const char* what;
        const char* json;
        const rt::ClassInfo* kind; // null: no message
    };
    // "data" is JSON text inside JSON, hence the escaped quotes. Each row has its own "sentAt"
    // because time and sender identify a message: a repeated pair would return the model of an
    // earlier row, with that row's class.
    const std::vector<Row> rows = {
        {"text", R"({"sentAt":1,"fromUserId":"u","type":"text","data":"hi"})", &BrimTextMessage::staticClassInfo()},
        {"short sticker type", R"({"sentAt":2,"fromUserId":"u","type":"sticker","data":"{\"id\":3}"})",
            &BrimStickerMessage::staticClassInfo()},
        {"video with yt", R"({"sentAt":3,"fromUserId":"u","type":"json/video","data":"{\"yt\":1}"})",
            &BrimYoutubeMessage::staticClassInfo()},
        {"video with isYoutube", R"({"sentAt":4,"fromUserId":"u","type":"json/video","data":"{\"isYoutube\":\"x\"}"})",
            &BrimYoutubeMessage::staticClassInfo()},
        {"video of the provider",
            R"({"sentAt":5,"fromUserId":"u","type":"json/video","data":"{\"provider\":\"youtube\"}"})",
            &BrimYoutubeMessage::staticClassInfo()},
        {"plain video", R"({"sentAt":6,"fromUserId":"u","type":"json/video","data":"{\"url\":\"v\"}"})",
            &BrimVideoMessage::staticClassInfo()},
        {"video with unreadable data", R"({"sentAt":7,"fromUserId":"u","type":"json/video","data":"{oops"})",
            &BrimVideoMessage::staticClassInfo()},
        {"unknown type", R"({"sentAt":8,"fromUserId":"u","type":"json/poll","data":"{}"})", nullptr},
        {"no type", R"({"sentAt":9,"fromUserId":"u","data":"x"})", nullptr},
        {"no sender", R"({"sentAt":10,"type":"text","data":"x"})", nullptr},
    };
    for (const auto& row : rows) {
        auto msg = service().processMessageData(rt::JSON::parse(row.json), chat);
        // A null kind stands for data the service must turn down: a type outside its table, no
        // type at all, or no sender. There is no model to look at then, so the loop moves on.
        if (!row.kind) {
            EXPECT_EQ(msg, nullptr) << row.what;
            continue;
        }
        ASSERT_NE(msg, nullptr) << row.what;
        // Comparing the addresses of the class infos asks for the exact class, so a YouTube video
        // that came back as a plain video model would fail here.
        EXPECT_EQ(&msg->classInfo(), row.kind) << row.what;
        EXPECT_EQ(msg->chat(), chat) << row.what;
    }
}

TEST_F(ChatServiceTest, OneModelPerIdWithItsFirstSenderAndTime)
{
    // Sent time and sender joined by a colon form the id, here "1700000000.1:u2". The "failed"
    // status in the data is there to be overridden.
    auto first = service().processMessageData(
        rt::JSON::parse(R"({"sentAt":1700000000.1,"fromUserId":"u2","type":"text","data":"a","status":"failed"})"),
        chat);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id(), "1700000000.1:u2");
    EXPECT_EQ(first->sentAtString(), "1700000000.1");
    EXPECT_EQ(first->status(), "success") << "any status reads as stored";
    EXPECT_EQ(first->sender(), profileOf("u2"));
    // The same time and sender lead to the same id, so the existing model is returned and its data
    // goes from "a" to "b"; pointers held elsewhere see the new text.
    auto again = service().processMessageData(
        rt::JSON::parse(R"({"sentAt":1700000000.1,"fromUserId":"u2","type":"text","data":"b"})"), chat);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->data().toString(), "b");

    BrimLogCapture log;
    // This first call is well formed and yields a sticker with id 1. The next one has the same
    // time and sender but data that can't be parsed, so it addresses the same model.
    auto bad = service().processMessageData(
        rt::JSON::parse(R"({"sentAt":3,"fromUserId":"u","type":"json/sticker","data":"{\"id\":1}"})"), chat);
    service().processMessageData(
        rt::JSON::parse(R"({"sentAt":3,"fromUserId":"u","type":"json/sticker","data":"{secret"})"), chat);
    EXPECT_EQ(std::static_pointer_cast<BrimStickerMessage>(bad)->stickerID(), "1") << "unreadable data changes nothing";
    bool logged = false;
    // The failure has to be logged, yet no line may quote the message content, which is why every
    // captured line is searched for the word from the broken data.
    for (const auto& line : log.lines()) {
        logged = logged || line.find("ChatService couldn't parse JSON message data") != std::string::npos;
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
    EXPECT_TRUE(logged);

    // The bound falls between two milliseconds: .1239998 is above the message's own .123 and still
    // below .124, so a message sent one millisecond later stays outside it.
    EXPECT_EQ(ChatService::olderThanText(1700000000.123), "1700000000.1239998");
}

TEST_F(ChatServiceTest, ChatDataAppliesWhatIsWellFormedAndSkipsTheRest)
{
    // Good and bad fields are mixed. The list holds one message and a bare 7, the latest message
    // repeats the listed one, "nbUnread" is text and "readTimes" is an array. One message must
    // remain: the 7 is skipped and the repeat resolves to the same id.
    auto applied = service().processChatData(
        rt::JSON::parse(R"({"messages":[{"sentAt":5,"fromUserId":"bob","type":"text","data":"x"},7],
        "latestMessage":{"sentAt":5,"fromUserId":"bob","type":"text","data":"x"},"nbUnread":"3","readTimes":[1],"newMessageNotif":false})"),
        duo, true);
    EXPECT_EQ(applied, chat);
    EXPECT_EQ(chat->messageCount(), 1u);
    EXPECT_EQ(chat->nbUnread(), 1) << "counted by the model; the text count is skipped";
    EXPECT_FALSE(chat->chatNotifications());
    EXPECT_TRUE(chat->readTimes().isNull());
    // An object where a list of messages is expected is passed over, and the call still returns
    // the chat.
    EXPECT_EQ(service().processChatData(rt::JSON::parse(R"({"messages":{"a":1}})"), duo), chat);

    // A contact whose chat the store forgot gets it filed again, and the data applies.
    Store::instance().removeModel(chat);
    auto refiled = service().processChatData(rt::JSON::parse(R"({"nbUnread":0})"), duo);
    EXPECT_EQ(refiled, chat);
    EXPECT_EQ(Store::instance().getModel<BrimChat>(duo->id()), chat);
    EXPECT_EQ(chat->nbUnread(), 0);
    // The applied data carries no time, and 5 is the sent time of the only message in the chat.
    EXPECT_EQ(chat->lastNbUnreadTime(), 5);
}

TEST_F(ChatServiceTest, CachedViewsShowTheChatsAListShows)
{
    EXPECT_TRUE(service().getCachedDisplayedChatConnections().empty()) << "a contact without a latest message";
    chat->addMessage(received(1, "bob", "x"));
    EXPECT_EQ(service().getCachedDisplayedChatConnections().size(), 1u);
    EXPECT_EQ(service().unreadChatCount(), 1);
    // The flag is set directly on the model, so the displayed list has to test it on each call.
    // The plain list of connections ignores it and still has one entry.
    duo->_isArchived = true;
    EXPECT_TRUE(service().getCachedDisplayedChatConnections().empty());
    EXPECT_EQ(service().getCachedChatConnections().size(), 1u);
}

TEST_F(ChatServiceServerTest, PagesMergeIntoTheChatNewestFirstWithWhatIsStillOnTheServer)
{
    // The server takes milliseconds while models and replies use seconds: 1700000000100 here is
    // 1700000000.1 there.
    bobWrites(1700000000100, "a");
    bobWrites(1700000000200, "b");
    auto loaded = service().getMessages(chat);
    // Settling only says that the load ended; whether it succeeded is read from the error text
    // afterwards.
    ASSERT_TRUE(settle(loaded));
    ASSERT_EQ(errorOf(loaded), "(succeeded)");
    EXPECT_EQ(texts(), (std::vector<std::string> {"a", "b"}));
    EXPECT_FALSE(chat->hasMore());
    EXPECT_TRUE(chat->messagesInitialized()->isComplete());

    // A page newer than everything loaded does not join it: the list starts again.
    scriptPage(R"({"messages":[{"sentAt":1700000009.3,"fromUserId":"x","type":"text","data":"d"},
        {"sentAt":1700000009.2,"fromUserId":"x","type":"text","data":"c"}],"hasMore":true})");
    // The page holds c at .2 and d at .3, about nine seconds after b, and shares no message with
    // the loaded list. Keeping a and b would hide a possible hole, so they are dropped.
    auto newer = service().getMessages(chat);
    ASSERT_TRUE(settle(newer));
    EXPECT_EQ(texts(), (std::vector<std::string> {"c", "d"}));
    EXPECT_TRUE(chat->hasMore());
    // The state on c records that older messages are still to be fetched from the server.
    EXPECT_EQ(chat->oldestMessage()->prevMsgState, BrimMessage::PREV_STATE_ON_SERVER);
}

TEST_F(ChatServiceServerTest, GapProtectionDropsWhatLiesBeforeAHole)
{
    // Oldest first A, B, C, D, with only C not joined to what lies before it.
    for (auto [t, text, state] : std::vector<std::tuple<double, const char*, std::string_view>> {
             {1, "A", BrimMessage::PREV_STATE_NULL}, {2, "B", BrimMessage::PREV_STATE_IN_DB},
             {3, "C", BrimMessage::PREV_STATE_ON_SERVER}, {4, "D", BrimMessage::PREV_STATE_IN_DB}}) {
        // The state describes what lies before a message, not the message itself, so it is set
        // before the chat receives the model.
        auto m = received(t, "bob", text);
        m->prevMsgState = std::string(state);
        chat->addMessage(m);
    }
    scriptPage(R"({"messages":[]})");
    // Even an empty page runs the merge. C says that its predecessor is only on the server, so the
    // list is cut just before C: A and B go, although B's own state reports no hole.
    auto reload = service().getMessages(chat);
    ASSERT_TRUE(settle(reload));
    EXPECT_EQ(texts(), (std::vector<std::string> {"C", "D"}));

    chat->oldestMessage()->prevMsgState = std::string(BrimMessage::PREV_STATE_ON_SERVER);
    scriptPage(R"({"messages":[]})");
    // C is now the oldest. Its state speaks of messages outside the list, so there is nothing
    // loaded to cut off and both stay.
    auto whole = service().getMessages(chat);
    ASSERT_TRUE(settle(whole));
    EXPECT_EQ(texts(), (std::vector<std::string> {"C", "D"})) << "only the oldest on the server: left whole";
}

TEST_F(ChatServiceServerTest, AFailedLoadFailsAndLeavesTheChatAsItWas)
{
    chat->addMessage(received(1, "bob", "kept"));
    server.script(ScriptedReply("platform", path("message/get")).withBody(R"({"error":"SERVER_ERROR"})"));
    // The "error" value of the reply becomes the failure of the future, and the message added
    // beforehand must survive it.
    auto failed = service().getMessages(chat);
    ASSERT_TRUE(settle(failed));
    EXPECT_EQ(errorOf(failed), "SERVER_ERROR");
    EXPECT_EQ(texts(), (std::vector<std::string> {"kept"}));

    server.script(ScriptedReply("platform", path("message/get")).withBody(R"({"error":"SERVER_ERROR"})"));
    auto older = service().getMessagesOlderThan(chat->oldestMessage());
    ASSERT_TRUE(settle(older));
    EXPECT_EQ(errorOf(older), "SERVER_ERROR");
}

TEST_F(ChatServiceServerTest, MarkingReadSendsTheLatestTimeOnlyWhenSomethingIsUnread)
{
    // With nothing unread the future is already complete on return, so it is checked without
    // settling, and no request goes out.
    auto nothing = service().markAsRead(chat);
    EXPECT_TRUE(nothing->isComplete());
    EXPECT_TRUE(paths().empty());

    bobWrites(1700000000123, "one");
    // Passing false keeps the load from marking the chat read; with the default there might be
    // nothing left for the explicit call to send.
    auto loaded = service().getMessages(chat, false);
    ASSERT_TRUE(settle(loaded));
    ASSERT_EQ(chat->nbUnread(), 1);
    auto read = service().markAsRead(chat);
    ASSERT_TRUE(settle(read));
    ASSERT_EQ(errorOf(read), "(succeeded)");
    EXPECT_EQ(chat->nbUnread(), 0);
    auto sent = server.log(mark, "platform", path("message/read"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("messageSentAt"), "1700000000.123");

    auto older = service().getMessagesOlderThan(chat->oldestMessage());
    ASSERT_TRUE(settle(older));
    auto asked = server.log(mark, "platform", path("message/get"));
    // The first load used the same path, so the last entry is the one for the older page. Its
    // bound is the value that olderThanText gives for .123.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().field("olderThan"), "1700000000.1239998");
}

TEST_F(ChatServiceServerTest, AContactIdIsOneEncodedPathSegment)
{
    // Unencoded, the slash would start a new path segment, the question mark would start the
    // query, and the percent sign would begin a malformed escape.
    const std::string id = "a/b?c%d " + contactId;
    // The last argument is a JSON fragment spliced in with its leading comma. The id is inserted
    // unescaped, which works because it has no quote or backslash.
    connect(meId, bobId, R"(,"contactId":")" + id + "\"");
    server.control("POST", "/chat/messages",
        R"({"contactId":")" + id + R"(","fromUserId":")" + bobId + R"(","sentAtMs":1700000000000,"data":"odd"})");
    auto odd = std::make_shared<BrimDuo>(id);
    Store::instance().updateModel(odd);
    // An empty object has no fields to apply; the call is made for the chat it returns for this
    // connection.
    auto oddChat = service().processChatData(Value::newObject(), odd);
    auto load = service().getMessages(oddChat);
    ASSERT_TRUE(settle(load));
    ASSERT_EQ(errorOf(load), "(succeeded)");
    ASSERT_EQ(oddChat->messageCount(), 1u);
    EXPECT_EQ(oddChat->latestMessage()->data().toString(), "odd");

    auto empty = std::make_shared<BrimDuo>("");
    auto none = service().getMessages(service().processChatData(Value::newObject(), empty));
    ASSERT_TRUE(settle(none));
    EXPECT_EQ(errorOf(none), "INVALID_INPUT");
    int chatRequests = 0;
    for (const auto& p : paths())
        chatRequests += p.starts_with("/api/contact/id/") ? 1 : 0;
    // The one request belongs to the load of the odd id; the load that failed with INVALID_INPUT
    // adds none.
    EXPECT_EQ(chatRequests, 1) << "no request without an id";
}

} // namespace brim

namespace brim {

namespace {

// With the local message cache on: messages written to the model database as they are processed.
class ChatSyncTest : public testing::ChatServerLibrary {
protected:
    ChatSyncTest()
        : ChatServerLibrary(true)
    {
    }

    // `count` messages of bob's in the cache, the oldest one not joined to what lies before it.
    void cache(int count)
    {
        std::shared_ptr<BrimMessage> newest;
        for (int k = 0; k < count; ++k) {
            // Times rise with k, from 1000, so k = 0 is the oldest. Only that one is marked as
            // having its predecessor on the server, which leaves the cached run without inner
            // holes.
            Value data = messageData(1000 + k, bobId, "m" + std::to_string(k));
            data.set("prevMsgState",
                Value(std::string(k == 0 ? BrimMessage::PREV_STATE_ON_SERVER : BrimMessage::PREV_STATE_IN_DB)));
            newest = service().processMessageData(data, chat);
            chat->addMessage(newest);
        }
        Store::instance().updateModel(chat, true, true);
        // The count itself is never read. The query waits its turn in the database queue, so once
        // it has settled the writes queued before it are done and a load can find the rows.
        auto written = LocalDatabase::executeStatementInQueue("SELECT count(*) AS n FROM table_Message");
        ASSERT_TRUE(settle(written));
    }
    int serverLoads()
    {
        return static_cast<int>(server.log(mark, "platform", "/api/contact/id/" + contactId + "/message/get").size());
    }
};

} // namespace

TEST_F(ChatSyncTest, AFullLocalFirstPageIsUsedAsItIs)
{
    cache(20);
    // The last argument turns off the forced refresh, which is what lets the cache answer; 20
    // messages fill a page, so no request is made.
    auto load = service().getMessages(chat, true, false);
    ASSERT_TRUE(settle(load));
    ASSERT_EQ(errorOf(load), "(succeeded)");
    EXPECT_EQ(serverLoads(), 0);
    // The chat already held these 20 models, so the count also shows that merging the page adds no
    // duplicates.
    EXPECT_EQ(chat->messageCount(), 20u);
}

TEST_F(ChatSyncTest, AShortLocalPageThatMayMissOlderMessagesAsksTheServer)
{
    // One message fewer than a page. The oldest is marked as having more on the server, so the
    // short page can't be taken as the whole chat and exactly one request follows.
    cache(19);
    auto load = service().getMessages(chat, true, false);
    ASSERT_TRUE(settle(load));
    EXPECT_EQ(serverLoads(), 1);
}

} // namespace brim
