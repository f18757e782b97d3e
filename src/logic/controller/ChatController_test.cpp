/*
 * Exercises the chat controller without a server: rows go in through ingestMessagesAndUpdateScreen
 * or onChatInfoReceived, the fake screen manager keeps the list it is told to draw, and rows()
 * turns that list into short names to compare. Two pieces of state steer the drawing, the meeting
 * context and the message id the online row is anchored to, so the list tests set or clear them
 * before each case. The last tests cover calls made without a pairing and the chat status used for
 * tracking.
 */
#include "logic/controller/ChatController.h"

#include "brimsdk/services/chat/BrimMessage.h"
#include "logic/vo/MeetingInfoMessage.h"
#include "logic/vo/OpponentOnlineMessage.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

class ChatScreens : public testing::RecordingScreenManager {
public:
    // Each draw replaces the one before, so a test reads only the latest list; the two flags are
    // dropped.
    void updateChatScreen(const MessageList& messages, bool, bool) override { drawn = messages; }
    MessageList drawn;
};

std::shared_ptr<brim::BrimMessage> message(const char* id, const char* at)
{
    auto m = std::make_shared<brim::BrimMessage>(id);
    m->setSentAtString(at);
    return m;
}

// The rows as letters: the message id, "meet" and "online".
std::vector<std::string> rows(const ChatScreens::MessageList& list)
{
    std::vector<std::string> out;
    for (const auto& m : list) {
        // Both special rows travel in the same list as BrimMessage pointers, so their type is
        // tested before an id is read.
        if (std::dynamic_pointer_cast<MeetingInfoMessage>(m))
            out.push_back("meet");
        else if (std::dynamic_pointer_cast<OpponentOnlineMessage>(m))
            out.push_back("online");
        else
            out.push_back(m->id());
    }
    return out;
}

class ChatControllerTest : public ::testing::Test {
protected:
    // The members are built in declaration order before this body runs, so the controller is
    // constructed before the screens are set; they are in place from the first call of a test.
    ChatControllerTest() { game.screens = screens; }
    rt::testing::ManualLoop loop;
    std::shared_ptr<ChatScreens> screens {std::make_shared<ChatScreens>()};
    testing::FakeGame game;
    ChatController chat;
};

TEST_F(ChatControllerTest, TheListPlacesTheMeetingByTimeAndTheOnlineRowAfterTheAnchor)
{
    auto m1 = message("m1", "10");
    auto m2 = message("m2", "20");
    auto m3 = message("m3", "30");
    struct Case {
        const char* name;
        rt::Value meeting;
        std::vector<std::shared_ptr<brim::BrimMessage>> messages;
        std::vector<std::string> expected;
    } cases[] {
        {"empty", rt::Value::null(), {}, {"online"}},
        {"meeting between", rt::Value::object({{"type", "fb"}, {"date", "15"}, {"by", "x"}}), {m1, m2},
            {"m1", "meet", "m2", "online"}},
        {"meeting last", rt::Value::object({{"type", "fb"}, {"date", "99"}}), {m1, m2}, {"m1", "m2", "meet", "online"}},
        {"equal times", rt::Value::object({{"date", "20"}}), {m1, m2}, {"m1", "m2", "meet", "online"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the anchor of the case before, so the online row is placed afresh after the last
        // row.
        chat.messagesManager->emptyMessage();
        chat._chatMeetContext = c.meeting;
        chat.ingestMessagesAndUpdateScreen(c.messages, false);
        EXPECT_EQ(rows(screens->drawn), c.expected);
    }

    // The anchor stays after m2: a message arriving later is drawn below the online row, until a
    // refresh anchors the row anew.
    chat.messagesManager->emptyMessage();
    chat._chatMeetContext = rt::Value::null();
    chat.ingestMessagesAndUpdateScreen({m1, m2}, false);
    chat.ingestMessagesAndUpdateScreen({m1, m2, m3}, false);
    EXPECT_EQ(rows(screens->drawn), (std::vector<std::string> {"m1", "m2", "online", "m3"}));
    chat.messagesManager->emptyMessage();
    chat.ingestMessagesAndUpdateScreen({m1, m2, m3}, false);
    EXPECT_EQ(rows(screens->drawn), (std::vector<std::string> {"m1", "m2", "m3", "online"}));
}

TEST_F(ChatControllerTest, TheOnlineRowFollowsItsAnchorOnEitherSideOfTheMeeting)
{
    auto m1 = message("m1", "10");
    auto m2 = message("m2", "20");
    auto m3 = message("m3", "30");
    struct Case {
        const char* anchor;
        std::vector<std::string> expected;
    } cases[] {
        {"m1", {"m1", "online", "meet", "m2", "m3"}},
        {"m2", {"m1", "meet", "m2", "online", "m3"}},
        {"m3", {"m1", "meet", "m2", "m3", "online"}},
        {"gone", {"m1", "meet", "m2", "m3", "online"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchor);
        chat.messagesManager->emptyMessage();
        // Sets the anchor by hand. With the meeting at 15, between m1 at 10 and m2 at 20, anchor
        // m1 puts the online row before the meeting; an id that is not in the list puts it at the
        // end.
        chat.messagesManager->setLatestMessageIdBeforeOnline(std::string(c.anchor));
        chat._chatMeetContext = rt::Value::object({{"type", "fb"}, {"date", "15"}, {"by", "x"}});
        chat.ingestMessagesAndUpdateScreen({m1, m2, m3}, false);
        EXPECT_EQ(rows(screens->drawn), c.expected);
    }
}

TEST_F(ChatControllerTest, AMeetingContextThatIsNoRecordIsNone)
{
    // A string, a number and an answer without "meetInfo": each ends as a null context, with the
    // online row alone in the list.
    for (const rt::Value& reply :
        {rt::Value::object({{"meetInfo", "fb"}}), rt::Value::object({{"meetInfo", 3}}), rt::Value::array({1})}) {
        chat.onChatInfoReceived(reply);
        EXPECT_TRUE(chat._chatMeetContext.isNull());
        EXPECT_EQ(rows(screens->drawn), (std::vector<std::string> {"online"}));
    }
}

TEST_F(ChatControllerTest, WithoutAPairingNothingOpensOrIsSent)
{
    chat.showChat("nobody");
    chat.showStats("nobody");
    chat.sendNudge("nobody");
    EXPECT_TRUE(screens->calls.empty());
    // Sending is the one call here that reports back: a null pairing gives exactly one screen
    // call, the error.
    chat.sendMessage(nullptr, "hi", "dailyFreeMessage");
    EXPECT_EQ(screens->calls, (std::vector<std::string> {"showSendMessageError"}));
}

TEST_F(ChatControllerTest, TheTrackedChatStatusFollowsTheComposerState)
{
    EXPECT_EQ(chat.chatStatusForState("dailyFreeMessage"), "dailyFree");
    EXPECT_EQ(chat.chatStatusForState("powerupMessage"), "powerup");
    EXPECT_EQ(chat.chatStatusForState("unlimitedMessage"), "opponentVip");
    EXPECT_EQ(chat.chatStatusForState("needMoreMatches"), "disabled");
}

} // namespace
} // namespace brimble
