// The real-time channel as a new player lives it, end to end against the local servers: the
// chat's changes arrive without a reload while the channel is on, not while it is off, and a
// channel that drops its requests backs off, resumes and misses nothing.

#include "testing/brimsdk/RealtimeTestLibrary.h"

#include "brimsdk/services/chat/BrimChat.h"

#include <algorithm>

namespace brim {

namespace {

using rt::Value;

class RealtimeJourney : public testing::RealtimeTestLibrary {
protected:
    int count(const std::string& text)
    {
        auto all = texts();
        return static_cast<int>(std::count(all.begin(), all.end(), text));
    }
    // Subscribe requests since the mark that the script dropped, or any new one after them.
    int dropped(int64_t since)
    {
        int n = 0;
        for (const auto& entry : server.log(since, "realtime"))
            n += entry.dropped ? 1 : 0;
        return n;
    }
    int64_t nowMs() const
    {
        return static_cast<int64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
    }
};

TEST_F(RealtimeJourney, AChatFollowsItsContactWhileTheChannelIsOn)
{
    // As the application root leaves it, then as the chat switches it on: the channel from the
    // client init, kept while off, subscribed once on.
    realTime().setEnabled(false);
    auto init = Brim::clientInit(Value::array({"channel"}));
    ASSERT_TRUE(settle(init));
    EXPECT_FALSE(realTime().isRunning());
    ASSERT_FALSE(realTime().rawData().isNull());
    auto mark = server.logMark();
    realTime().setEnabled(true);
    EXPECT_TRUE(realTime().isRunning());
    EXPECT_TRUE(paths("/realtime/subscribe").empty()) << "the kept data is used";
    ASSERT_TRUE(stepUntil([&] { return subscribes(mark).size() >= 2; })) << "the token, then the held request";

    // Bob writes: Meg's chat holds it, unread, without a reload.
    bobWrites(nowMs(), "hello");
    ASSERT_TRUE(stepUntil([&] { return count("hello") == 1; }));
    EXPECT_EQ(chat->nbUnread(), 1);
    ASSERT_NE(chat->latestMessage(), nullptr);
    EXPECT_EQ(chat->latestMessage()->data().toString(), "hello");

    // Off: the next push is not handled.
    realTime().setEnabled(false);
    stepUntil([] { return false; }, 20);
    bobWrites(nowMs() + 1, "while away");
    stepUntil([] { return false; }, 30);
    EXPECT_EQ(count("while away"), 0);

    // On again behind a service that drops two requests: 1 s, then 2 s later it resumes, and
    // what was published meanwhile arrives once.
    server.script(brimble::testing::ScriptedReply("realtime", "/subscribe/*").dropped().usedTimes(2));
    auto dropMark = server.logMark();
    realTime().setEnabled(true);
    auto client = realTime().channelClient();
    ASSERT_TRUE(loop->runUntil([&] { return client->failedReplies() >= 1 && client->disconnected(); }, 5000));
    const int failedBefore = client->failedReplies();
    bobWrites(nowMs() + 2, "meanwhile");
    loop.advance(999);
    EXPECT_EQ(dropped(dropMark), 1);
    loop.advance(1);
    ASSERT_TRUE(loop->runUntil([&] { return client->failedReplies() == failedBefore + 1; }, 5000));
    loop.advance(1999);
    EXPECT_EQ(dropped(dropMark), 2);
    EXPECT_EQ(client->failedReplies(), failedBefore + 1) << "no request before the 2 s";
    loop.advance(1);
    ASSERT_TRUE(stepUntil([&] { return count("meanwhile") == 1; }));
    EXPECT_FALSE(client->disconnected());
    stepUntil([] { return false; }, 30);
    EXPECT_EQ(count("meanwhile"), 1);
    EXPECT_EQ(count("hello"), 1);
}

} // namespace

} // namespace brim
