/*
 * Messages are handed straight to the service's _processRealTimeData, _onMessage and init, while
 * the fixture's local server answers what the service asks of it. Handlers and the signal's
 * listener write to one shared vector, events, so a single comparison checks what was handled, in
 * which order, and when the signals were released. The subscription tests take a mark in the
 * server's log first and then look only at requests made after it. Where a test expects no
 * request, it lets the loop run for a while before it looks.
 */
#include "testing/brimsdk/RealtimeTestLibrary.h"

#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/services/LoginService.h"
#include "runtime/values/Error.h"
#include "testing/brimsdk/BrimLogCapture.h"

namespace brim {

namespace {

using rt::Value;

class RealTimeServiceTest : public testing::RealtimeTestLibrary {
protected:
    RealTimeServiceTest()
    {
        // Release lines land in the same vector as the handlers' own lines, so a signal released
        // too early would show up between them.
        signal->add([this](const Value& kind) { events.push_back("released " + kind.toString()); });
    }
    // Handlers that note their calls and queue a model signal, as the real ones do.
    void recordKinds()
    {
        // Each lambda below copies kind, since the loop variable is gone by the time a message
        // arrives.
        for (std::string kind : {"contact", "group", "boom"}) {
            realTime().registerProcessor(kind, [this, kind](const Value& data, bool dispatch) {
                // Throws before anything is noted or queued, so "boom" leaves no trace in events
                // and a test goes on only if the service catches the error.
                if (kind == "boom")
                    throw rt::Error("broken processor");
                events.push_back(kind + " " + rt::JSON::stringify(data) + (dispatch ? " dispatch" : ""));
                Brim::signalQueue().queueSignalWithValue(signal, Value(kind));
            });
            realTime().registerDeleter(kind, [this, kind](const std::string& id) {
                if (id == "bad")
                    throw rt::Error("broken deleter");
                // Two ids of one kind note two lines but queue the same signal with the same value
                // twice, which is what the release-once check relies on.
                events.push_back("delete " + kind + " " + id);
                Brim::signalQueue().queueSignalWithValue(signal, Value(kind));
            });
        }
    }
    // Created by its initializer, so it exists when the constructor's body adds the listener.
    std::shared_ptr<brimble::Signal<Value>> signal {std::make_shared<brimble::Signal<Value>>()};
    std::vector<std::string> events;
};

TEST_F(RealTimeServiceTest, DeletionsComeFirstAndSignalsAreReleasedOnce)
{
    recordKinds();
    // "delete" stands third in the text, yet its lines are expected first. The id "bad" throws
    // between "a" and "b", and recordKinds registers nothing for "user" or "other", so none of
    // these adds a line. "contact" is queued for both "a" and "b" but released once, ahead of
    // "group", which was queued later.
    realTime()._processRealTimeData(rt::JSON::parse(
        R"({"group":{"groupId":"g1"},"boom":{},"delete":{"contact":["a","bad","b"],"user":["u1"]},"other":1})"));
    EXPECT_EQ(events,
        (std::vector<std::string> {"delete contact a", "delete contact b", R"(group {"groupId":"g1"} dispatch)",
            "released contact", "released group"}))
        << "a failing handler spares the rest and the release";
    events.clear();
    // A second message shows that the first release emptied the queue: "group" must not be
    // released again.
    realTime()._processRealTimeData(rt::JSON::parse(R"({"contact":{"contactId":"k1"}})"));
    EXPECT_EQ(events, (std::vector<std::string> {R"(contact {"contactId":"k1"} dispatch)", "released contact"}));
}

TEST_F(RealTimeServiceTest, BadMessagesAreSkippedAndDisabledOnesDropped)
{
    recordKinds();
    BrimLogCapture log;
    // All six texts parse as JSON, so it is their shape that the service has to refuse: three are
    // no object at all, one has a list where "delete" needs kinds, and two have a text or an
    // object where a list of ids belongs.
    for (const char* json : {"[1]", R"("x")", "null", R"({"delete":[1]})", R"({"delete":{"contact":"a"}})",
             R"({"delete":{"contact":{"a":1}}})"}) {
        EXPECT_NO_THROW(realTime()._processRealTimeData(rt::JSON::parse(json))) << json;
    }
    EXPECT_TRUE(events.empty());
    // A lower bound, one line per message on average, which leaves room for extra lines.
    EXPECT_GE(log.lines().size(), 6u);
    // Cleared so that the last check sees only what the disabled service writes.
    log.clear();
    realTime().setEnabled(false);
    realTime()._processRealTimeData(rt::JSON::parse(R"({"contact":{"contactId":"k1"}})"));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log.lines().empty()) << "dropped without a line";
}

TEST_F(RealTimeServiceTest, RecordsInTheLogAreMasked)
{
    BrimLogCapture log;
    realTime()._processRealTimeData(
        rt::JSON::parse(R"({"contact":{"contactId":"k1","chat":{"data":"my secret text"}}})"));
    // Stops the test here when nothing was logged, as front() on an empty vector is undefined.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().front().find("RealTime Data"), std::string::npos);
    // The first line must still carry its title, so masking cannot pass by logging nothing.
    EXPECT_EQ(log.lines().front().find("my secret text"), std::string::npos) << log.lines().front();
}

TEST_F(RealTimeServiceTest, SwitchingOnFetchesTheChannelOnceAndAgainAfterLogout)
{
    // Switched off first, so that the call after the mark is a real change whatever state the
    // fixture left.
    realTime().setEnabled(false);
    auto platformMark = server.logMark();
    realTime().setEnabled(true);
    ASSERT_TRUE(stepUntil([&] { return realTime().isRunning(); }));
    // No mark is passed here, so the count covers the whole test: 1 now, 2 after the logout at the
    // end.
    EXPECT_EQ(paths("/realtime/subscribe").size(), 1u);
    ASSERT_EQ(realTime().channelNames().size(), 1u);
    ASSERT_NE(realTime().channelClient(), nullptr);
    EXPECT_EQ(realTime().channelClient()->subscribe_key(), subscribeKey);
    // The client's list starts with its own "_", followed by the platform's channel.
    EXPECT_EQ(realTime().channelClient()->get_channels(), "_," + realTime().channelNames().front());
    ASSERT_TRUE(stepUntil([&] { return subscribes(platformMark).size() >= 2; }));

    // The same data again changes nothing.
    const Value kept = realTime().rawData();
    auto mark = server.logMark();
    // Writing the data out and parsing it again gives an equal value with another identity, so the
    // next check can tell whether the service kept its own.
    realTime().init(rt::JSON::parse(rt::JSON::stringify(kept)));
    EXPECT_EQ(realTime().rawData().identity(), kept.identity());
    // The predicate never holds, so the loop runs to its limit and a wrongly sent request would
    // have time to reach the log.
    loop->runUntil([] { return false; }, 50);
    EXPECT_TRUE(subscribes(mark).empty());

    // After a logout the next switch-on asks the platform again.
    LoginService::instance().loggedOut->dispatch();
    // Checked without running the loop: the logout has to clear the state before dispatch returns.
    EXPECT_FALSE(realTime().isRunning());
    EXPECT_TRUE(realTime().rawData().isNull());
    realTime().setEnabled(true);
    ASSERT_TRUE(stepUntil([&] { return realTime().isRunning(); }));
    EXPECT_EQ(paths("/realtime/subscribe").size(), 2u);
}

TEST_F(RealTimeServiceTest, OnlyThePlatformsChannelsCountAndKeysAreFollowed)
{
    recordKinds();
    realTime().init(
        Value::object({{"subscribeKey", Value(subscribeKey)}, {"channelNames", Value::array({"c1", "c2"})}}));
    ASSERT_TRUE(realTime().isRunning());
    // Held for the whole test, to show later that a new key changes this client and does not
    // replace it.
    auto client = realTime().channelClient();
    const Value message = rt::JSON::parse(R"({"contact":{"contactId":"k1"}})");
    // Only "c1" is among the platform's channels. "_" is in the client's list but not the
    // platform's, and "c9" is in neither, so three messages give one handled record.
    for (const char* channel : {"_", "c9", "c1"})
        realTime()._onMessage(message, channel, "1", 0, "");
    EXPECT_EQ(events, (std::vector<std::string> {R"(contact {"contactId":"k1"} dispatch)", "released contact"}));

    // A channel the platform drops is dropped by the client too.
    events.clear();
    // Only the names are given, so the key from the first call stays in use; the new-key step
    // below likewise leaves "c2" and "c3" in place.
    realTime().init(Value::object({{"channelNames", Value::array({"c2", "c3"})}}));
    EXPECT_EQ(realTime().channelNames(), (std::vector<std::string> {"c2", "c3"}));
    EXPECT_EQ(client->get_channels(), "_,c2,c3");
    realTime()._onMessage(message, "c1", "1", 0, "");
    EXPECT_TRUE(events.empty());

    // A new key reaches the client, which starts again from "0".
    auto mark = server.logMark();
    realTime().init(Value::object({{"subscribeKey", "other-key"}}));
    EXPECT_EQ(realTime().channelClient(), client);
    EXPECT_EQ(client->subscribe_key(), "other-key");
    EXPECT_EQ(client->timetoken(), "0");
    // The expected path carries the new key, all three channels and a final 0, the restarted time
    // token.
    auto asked = [&] {
        auto all = subscribes(mark);
        return std::find(all.begin(), all.end(), "/subscribe/other-key/_,c2,c3/0/0") != all.end();
    };
    EXPECT_TRUE(stepUntil(asked));

    // Data without either member switches the subscription off.
    realTime().init(Value::newObject());
    // The client is still there after the stop, but only its own "_" is left in the list.
    EXPECT_FALSE(realTime().isRunning());
    EXPECT_EQ(client->get_channels(), "_");
}

TEST_F(RealTimeServiceTest, WithoutAPlatformKeyNothingIsSubscribed)
{
    BrimLogCapture log;
    auto mark = server.logMark();
    realTime().init(Value::object({{"channelNames", Value::array({"c1"})}}));
    // Channel names alone create no client, so there is nothing that could send a request.
    EXPECT_EQ(realTime().channelClient(), nullptr);
    EXPECT_FALSE(realTime().isRunning());
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().find("no subscribe key"), std::string::npos);
    loop->runUntil([] { return false; }, 50);
    EXPECT_TRUE(subscribes(mark).empty());
    // The key arriving later subscribes.
    realTime().init(Value::object({{"subscribeKey", Value(subscribeKey)}}));
    // The second call brings only the key; "c1" was kept from the first, so the two together start
    // the channel at once.
    EXPECT_TRUE(realTime().isRunning());
    ASSERT_NE(realTime().channelClient(), nullptr);
}

} // namespace

} // namespace brim
