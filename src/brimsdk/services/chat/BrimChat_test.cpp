// The chat model: order, the pending list and its twins, unread counting, what is still on the server.

#include "brimsdk/services/chat/BrimTextMessage.h"
#include "testing/brimsdk/ChatTestLibrary.h"

#include <cmath>

namespace brim {

namespace {

using rt::Value;

class BrimChatTest : public testing::ChatTestLibrary { };

} // namespace

TEST_F(BrimChatTest, MessagesStayInSentTimeOrderWhateverOrderTheyArriveIn)
{
    for (auto [t, text] :
        std::vector<std::pair<double, const char*>> {{20, "b"}, {40, "d"}, {10, "a"}, {30, "c"}, {50, "e"}})
        EXPECT_TRUE(chat->addMessage(received(t, "bob", text)));
    EXPECT_EQ(texts(), (std::vector<std::string> {"a", "b", "c", "d", "e"}));
    EXPECT_EQ(chat->latestMessage()->data().toString(), "e");
    EXPECT_EQ(chat->oldestMessage()->data().toString(), "a");
}

TEST_F(BrimChatTest, TwoSendersInOneMillisecondKeepBothMessagesInArrivalOrder)
{
    auto mine = received(1700000000.5, "me", "mine");
    auto theirs = received(1700000000.5, "bob", "theirs");
    EXPECT_TRUE(chat->addMessage(mine));
    EXPECT_TRUE(chat->addMessage(theirs));
    EXPECT_EQ(texts(), (std::vector<std::string> {"mine", "theirs"}));
    EXPECT_TRUE(chat->addMessage(received(1700000000.4, "bob", "older")));
    EXPECT_EQ(texts(), (std::vector<std::string> {"older", "mine", "theirs"}));
}

TEST_F(BrimChatTest, APageAddedAtOnceListsWhatAddingItOneByOneWould)
{
    auto oneByOne = Brim::chatService().processChatData(Value::newObject(), std::make_shared<BrimDuo>("c2"));
    auto held = received(20, "bob", "held");
    auto newest = received(40, "bob", "newest");
    auto p30 = received(30, "bob", "p30");
    auto twin = std::make_shared<BrimTextMessage>(p30->id());
    twin->_sentAt = p30->sentAt();
    // Newest first, as pages come: ties with a held message and within the page, a message given
    // twice, another object with an id the page already gave, and one already held.
    const std::vector<BrimChat::MessagePtr> page {
        p30, received(20, "ann", "p20a"), received(10, "bob", "p10"), received(20, "cy", "p20b"), p30, twin, held};
    for (const auto& c : {chat, oneByOne}) {
        EXPECT_TRUE(c->addMessage(held));
        EXPECT_TRUE(c->addMessage(newest));
    }
    chat->addMessages(page);
    for (const auto& m : page)
        oneByOne->addMessage(m);
    EXPECT_EQ(texts(), (std::vector<std::string> {"p10", "held", "p20a", "p20b", "p30", "newest"}));
    EXPECT_EQ(texts(), texts(oneByOne));
    EXPECT_EQ(chat->latestMessage(), newest);
    // The list stays whole for what comes after.
    EXPECT_TRUE(chat->addMessage(received(20, "dee", "after")));
    EXPECT_EQ(texts(), (std::vector<std::string> {"p10", "held", "p20a", "p20b", "after", "p30", "newest"}));

    // Oldest first, the page still lists what one message after the other would.
    auto inTurn = Brim::chatService().processChatData(Value::newObject(), std::make_shared<BrimDuo>("c3"));
    auto atOnce = Brim::chatService().processChatData(Value::newObject(), std::make_shared<BrimDuo>("c4"));
    const std::vector<BrimChat::MessagePtr> ascending {received(5, "bob", "a5"), received(15, "ann", "a15a"),
        received(15, "cy", "a15b"), received(25, "bob", "a25"), received(15, "dee", "a15c")};
    for (const auto& c : {inTurn, atOnce})
        EXPECT_TRUE(c->addMessage(received(15, "eve", "held15")));
    atOnce->addMessages(ascending);
    for (const auto& m : ascending)
        inTurn->addMessage(m);
    EXPECT_EQ(texts(atOnce), (std::vector<std::string> {"a5", "held15", "a15a", "a15b", "a15c", "a25"}));
    EXPECT_EQ(texts(atOnce), texts(inTurn));
}

TEST_F(BrimChatTest, RefusesTheSameModelTwiceAndATimeThatIsNoNumber)
{
    auto once = received(10, "bob", "once");
    EXPECT_TRUE(chat->addMessage(once));
    EXPECT_FALSE(chat->addMessage(once));
    auto twin = std::make_shared<BrimTextMessage>(once->id());
    twin->_sentAt = once->sentAt();
    EXPECT_FALSE(chat->addMessage(twin)) << "another object with a listed id";

    auto other = Brim::chatService().processChatData(Value::newObject(), std::make_shared<BrimDuo>("c2"));
    auto nan = std::make_shared<BrimTextMessage>("nan");
    nan->_sentAt = std::nan("");
    EXPECT_FALSE(other->addMessage(nan)) << "not even into an empty list";
    EXPECT_FALSE(chat->addMessage(nan));
    EXPECT_EQ(chat->messageCount(), 1u);
    EXPECT_EQ(other->messageCount(), 0u);
}

TEST_F(BrimChatTest, NobodySignedInAddsNothing)
{
    auto msg = received(10, "bob", "x");
    Brim::setMeID(std::nullopt);
    EXPECT_FALSE(chat->addMessage(msg));
}

TEST_F(BrimChatTest, TheOwnMessageLoadedBeforeItsAcknowledgementTakesThePendingTwinsPlace)
{
    auto sending = BrimTextMessage::createForSending(chat, "hi there");
    chat->pushPending(sending);
    EXPECT_EQ(sending->status(), "pending");
    ASSERT_EQ(chat->pending().size(), 1u);

    auto loaded = received(42.5, "me", "hi there");
    loaded->_status = std::string("success");
    EXPECT_TRUE(chat->addMessage(loaded));
    ASSERT_EQ(chat->messageCount(), 1u);
    EXPECT_EQ(chat->messages()[0], sending) << "the object the screen shows stays";
    EXPECT_EQ(sending->id(), "42.5:me");
    EXPECT_EQ(sending->sentAt(), 42.5);
    EXPECT_EQ(sending->status(), "success");
    EXPECT_TRUE(chat->pending().empty());
    EXPECT_EQ(Store::instance().getModel<BrimTextMessage>("42.5:me"), sending);

    // Already listed: pushing it again only marks it pending.
    chat->pushPending(sending);
    EXPECT_TRUE(chat->pending().empty());
    EXPECT_EQ(sending->status(), "pending");
}

TEST_F(BrimChatTest, OnlyNewerMessagesOfOthersCountAsUnread)
{
    int unreadSignals = 0;
    service().updatedUnreadChats->add([&] { ++unreadSignals; });
    chat->addMessage(received(10, "bob", "a"));
    chat->addMessage(received(20, "bob", "b"));
    EXPECT_EQ(chat->nbUnread(), 2);
    chat->addMessage(received(15, "bob", "late"));
    EXPECT_EQ(chat->nbUnread(), 2) << "not the newest";
    chat->addMessage(received(30, "me", "mine"));
    EXPECT_EQ(chat->nbUnread(), 2);
    EXPECT_EQ(chat->lastNbUnreadTime(), 30);
    Brim::signalQueue().releaseSignalDispatchQueue();
    EXPECT_EQ(unreadSignals, 1) << "queued once per batch";
}

TEST_F(BrimChatTest, HasMoreAndMessagesInitializedFollowWhatWasLoaded)
{
    EXPECT_FALSE(chat->hasMore());
    EXPECT_TRUE(chat->messagesInitialized()->isComplete());
    auto a = received(10, "bob", "a");
    chat->addMessage(a);
    EXPECT_TRUE(chat->hasMore());
    auto first = chat->messagesInitialized();
    EXPECT_FALSE(first->isComplete()) << "the messages before the latest are on the server";
    EXPECT_EQ(chat->messagesInitialized(), first);
    chat->messagesInitializedTrigger()->complete(Value::null());
    auto second = chat->messagesInitialized();
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->isComplete());
    a->prevMsgState = std::string(BrimMessage::PREV_STATE_NULL);
    chat->messagesInitializedTrigger()->complete(Value::null());
    EXPECT_FALSE(chat->hasMore());
    EXPECT_TRUE(chat->messagesInitialized()->isComplete());
}

TEST_F(BrimChatTest, RemovingAContactRemovesItsChatAndMessages)
{
    chat->addMessage(received(10, "bob", "a"));
    Store::instance().updateModel(chat);
    duo->remove();
    EXPECT_EQ(Store::instance().getModel<BrimChat>("c1"), nullptr);
    EXPECT_EQ(Store::instance().getModel<BrimTextMessage>("10:bob"), nullptr);
    EXPECT_EQ(Store::instance().getModel<BrimDuo>("c1"), nullptr);
}

} // namespace brim
