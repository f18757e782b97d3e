// A chat as a new player lives it, end to end against the local platform server: the empty chat,
// the first messages, the other side writing in the same millisecond, older pages, the read mark,
// the notification switch, and log lines that keep the chat's words to themselves.

#include "brimsdk/services/chat/BrimTextMessage.h"
#include "brimsdk/services/connection/duo/DuoService.h"
#include "testing/brimsdk/BrimLogCapture.h"
#include "testing/brimsdk/ChatTestLibrary.h"

#include <cmath>

namespace brim {

namespace {

using rt::Value;

class ChatJourney : public testing::ChatServerLibrary { };

} // namespace

TEST_F(ChatJourney, TwoPlayersTalkAndThePlatformKeepsItInOrder)
{
    BrimLogCapture log;
    const std::string bobEmail = "bob.writes@mail.test";
    // The contact as the platform hands it to Meg.
    Value made
        = rt::JSON::parse(server.control("POST", "/contacts", R"({"users":[")" + meId + R"(",")" + bobId + R"("]})"));
    const std::string id = made.get("contactId").toString();
    auto contact = Brim::duoService().processDuoData(made.get("members").get(meId));
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->viaUserIdentifier(), "brimId_" + bobId);
    auto talk = service().processChatData(Value::newObject(), contact);
    const std::string base = "/api/contact/id/" + id + "/";

    auto empty = service().getMessages(talk, false);
    ASSERT_TRUE(settle(empty));
    ASSERT_EQ(errorOf(empty), "(succeeded)");
    EXPECT_EQ(talk->messageCount(), 0u);
    EXPECT_FALSE(talk->hasMore());

    auto first = BrimTextMessage::createForSending(talk, "Hi Bob, mail me at " + bobEmail);
    auto second = BrimTextMessage::createForSending(talk, "Shall we play?");
    auto a = service().sendMessage(first);
    auto b = service().sendMessage(second);
    ASSERT_TRUE(settle(a));
    ASSERT_TRUE(settle(b));
    ASSERT_EQ(errorOf(a), "(succeeded)");
    ASSERT_EQ(errorOf(b), "(succeeded)");
    EXPECT_EQ(first->status(), "success");
    EXPECT_LT(first->sentAt(), second->sentAt());

    // Bob writes in the very millisecond of Meg's first message.
    const auto firstMs = static_cast<int64_t>(std::llround(first->sentAt() * 1000));
    server.control("POST", "/chat/messages",
        R"({"contactId":")" + id + R"(","fromUserId":")" + bobId + R"(","sentAtMs":)" + std::to_string(firstMs)
            + R"(,"data":"Yes, right now"})");
    auto reloaded = service().getMessages(talk, false);
    ASSERT_TRUE(settle(reloaded));
    ASSERT_EQ(errorOf(reloaded), "(succeeded)");
    const std::vector<std::string> three {first->text(), "Yes, right now", "Shall we play?"};
    EXPECT_EQ(texts(talk), three);
    EXPECT_EQ(talk->messages()[0], first) << "the sent model itself, with the platform's id";
    EXPECT_EQ(first->id(), first->sentAtString().value_or("") + ":" + meId);
    EXPECT_EQ(talk->nbUnread(), 0) << "the reload after the first send marked the chat read up to that time";

    // 25 older messages: the newest page holds 20, the older page the rest.
    for (int k = 25; k >= 1; --k) {
        server.control("POST", "/chat/messages",
            R"({"contactId":")" + id + R"(","fromUserId":")" + bobId + R"(","sentAtMs":)"
                + std::to_string(firstMs - 1000 * k) + R"(,"data":"old )" + std::to_string(k) + R"("})");
    }
    auto page = service().getMessages(talk, false);
    ASSERT_TRUE(settle(page));
    EXPECT_EQ(talk->messageCount(), 20u);
    EXPECT_TRUE(talk->hasMore());
    auto older = service().getMessagesOlderThan(talk->oldestMessage());
    ASSERT_TRUE(settle(older));
    ASSERT_EQ(errorOf(older), "(succeeded)");
    EXPECT_EQ(talk->messageCount(), 28u);
    EXPECT_FALSE(talk->hasMore());
    EXPECT_EQ(texts(talk).front(), "old 25");
    EXPECT_EQ(talk->latestMessage(), second);

    // Bob answers; Meg sees it unread, then reads it.
    server.control("POST", "/chat/messages",
        R"({"contactId":")" + id + R"(","fromUserId":")" + bobId + R"(","sentAtMs":)"
            + std::to_string(static_cast<int64_t>(std::llround(second->sentAt() * 1000)) + 10) + R"(,"data":"Go!"})");
    auto answer = service().getMessages(talk, false);
    ASSERT_TRUE(settle(answer));
    EXPECT_EQ(talk->nbUnread(), 1);
    EXPECT_EQ(talk->latestMessage()->data().toString(), "Go!");
    auto read = service().markAsRead(talk);
    ASSERT_TRUE(settle(read));
    ASSERT_EQ(errorOf(read), "(succeeded)");
    EXPECT_EQ(talk->nbUnread(), 0);
    auto quiet = service().updateChatNotificationSettings(talk, false);
    ASSERT_TRUE(settle(quiet));
    ASSERT_EQ(errorOf(quiet), "(succeeded)");
    auto again = service().getMessages(talk, false);
    ASSERT_TRUE(settle(again));
    EXPECT_FALSE(talk->chatNotifications()) << "as the platform now says";
    EXPECT_EQ(talk->nbUnread(), 0);

    std::vector<std::string> seen;
    // The chat's own calls (the contact's user details are fetched beside them).
    for (const auto& entry : server.log(mark, "platform"))
        if (!entry.path.starts_with("/api/user/"))
            seen.push_back(entry.path.substr(0, base.size()) == base ? entry.path.substr(base.size()) : entry.path);
    EXPECT_EQ(seen,
        (std::vector<std::string> {"message/get", "message/send", "message/get", "message/send", "message/get",
            "message/get", "message/get", "message/get", "message/read", "update", "message/get"}));

    for (const auto& line : log.lines()) {
        for (const std::string& secret : {std::string("Shall we play"), std::string("right now"), bobEmail})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

} // namespace brim
