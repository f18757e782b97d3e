/*
 * Tests the polling of ChannelClient against a local server, with timers on a clock that the tests
 * move by hand. The fixture points the static service settings at that server, and clients built
 * by make() report into one Recorder, where the tests read URLs, tokens and messages. Two kinds of
 * waiting work together: loop.advance() makes retries and checks come due, while pumpUntil() gives
 * replies real time to arrive. To put a scripted reply before a running client, tests let it reach
 * its second request and then call subscribe() again, which asks from "0" and so matches the
 * script's path.
 */
#include "brimsdk/services/realtime/ChannelClient.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/values/Random.h"

#include "testing/DevServer.h"

#include <gtest/gtest.h>

namespace {

using brim::ChannelClient;
using brimble::testing::DevServer;
using brimble::testing::ScriptedReply;
using rt::Value;

// What a client reports through its callbacks.
struct Recorder {
    std::vector<std::string> urls;
    std::vector<std::string> messages; // "channel message-json"
    std::vector<double> ages;
    int connects {0};
    int reconnects {0};
    int disconnects {0};
    int idles {0};

    // The callbacks keep this Recorder's address, so it has to stay in place while a client can
    // still call them. Assigning a fresh Recorder to it clears the counts and leaves the callbacks
    // valid.
    ChannelClient::Callbacks callbacks()
    {
        ChannelClient::Callbacks c;
        c.message
            = [this](const Value& m, const std::string& channel, const std::string&, double age, const std::string&) {
                  messages.push_back(channel + " " + rt::JSON::stringify(m));
                  ages.push_back(age);
              };
        c.idle = [this](const std::string&) { ++idles; };
        c.connect = [this] { ++connects; };
        c.reconnect = [this] { ++reconnects; };
        c.disconnect = [this](const std::string&) { ++disconnects; };
        // Time checks report their URLs here too; leaving them out keeps urls.size() a count of
        // subscribe requests.
        c.activity = [this](const std::string& url) {
            if (url.find("/subscribe/") != std::string::npos)
                urls.push_back(url);
        };
        return c;
    }
    // The time token a subscribe URL asks for.
    std::string lastToken() const { return urls.empty() ? "" : urls.back().substr(urls.back().rfind('/') + 1); }
};

class ChannelClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::URLRequestDefaults::setCAFile(server.caFile());
        // Taken before the first change, so that TearDown also undoes the default key and the
        // cipher vector that single tests set.
        saved = ChannelClient::serviceSettings();
        std::string url = server.url("realtime");
        // Takes all text after the last colon, so the URL has to end in its port: one ending in
        // ":8443" gives the suffix ".realtime.localhost:8443".
        port = url.substr(url.rfind(':') + 1);
        ChannelClient::serviceSettings().timeHost = url.substr(url.find("://") + 3);
        ChannelClient::serviceSettings().originSuffix = ".realtime.localhost:" + port;
        server.control("POST", "/realtime/settings", R"({"holdMs":1500})");
        key = rt::JSON::parse(server.control("GET", "/realtime/key")).get("subscribeKey").toString();
        server.clearScripts("realtime");
    }
    void TearDown() override
    {
        // The server is shared, so a script left with untilCleared() would go on answering the
        // requests of later tests.
        server.clearScripts("realtime");
        ChannelClient::serviceSettings() = saved;
        rt::URLRequestDefaults::setCAFile("");
    }

    std::shared_ptr<ChannelClient> make(Value settings = Value())
    {
        if (settings.isUndefined())
            settings = Value::object({{"subscribe_key", Value(key)}, {"ssl", true}});
        return ChannelClient::create(settings, recorder.callbacks());
    }
    bool pumpUntil(const std::function<bool()>& done, double maxRealMs = 5000)
    {
        return loop->runUntil(done, maxRealMs);
    }
    // Moves the clock until the client has sent `count` subscribe requests.
    bool requests(std::size_t count)
    {
        // Gives up after 200 steps of 10 ms, or 2000 ms on the manual clock. The small steps let a
        // reply start a timer that a later step then fires.
        for (int i = 0; i < 200 && recorder.urls.size() < count; ++i) {
            loop.advance(10);
            pumpUntil([&] { return recorder.urls.size() >= count; }, 20);
        }
        return recorder.urls.size() >= count;
    }
    // Both arguments are pasted into the body as they are: `message` has to be JSON text already,
    // and `channel` must need no escaping.
    std::string publish(const std::string& channel, const std::string& message)
    {
        return rt::JSON::parse(server.control("POST", "/realtime/publish",
                                   R"({"channel":")" + channel + R"(","message":)" + message + "}"))
            .get("timetoken")
            .toString();
    }

    DevServer& server {DevServer::shared()};
    rt::testing::ManualLoop loop;
    ChannelClient::ServiceSettings saved;
    std::string port;
    std::string key;
    Recorder recorder;
};

// Eight upper-case hexadecimal digits.
bool isHostId(std::string_view s)
{
    // The length test also rules out an empty string, in which the search alone would find no
    // wrong digit.
    return s.size() == 8 && s.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

TEST_F(ChannelClientTest, SubscribeURLs)
{
    struct Case {
        const char* name;
        Value settings;
        Value channels;
        const char* scheme;
        const char* host; // empty: eight hex digits and the suffix
        const char* path;
    };
    // The client adds "_" and sorts by byte value: "A" is 65, "_" 95 and "u" 117, hence A1,_,u1.
    // Names are encoded one by one, so a comma inside a name becomes %2C while the separating
    // commas stay.
    const Case cases[] = {
        {"placeholder second", Value::object({{"subscribe_key", "k1"}, {"ssl", true}}), Value::array({"u1", "A1"}),
            "https", "", "/subscribe/k1/A1,_,u1/0/0"},
        {"key and names encoded", Value::object({{"subscribe_key", "k/e y"}}), Value::array({"a b,c", "x?y"}), "http",
            "", "/subscribe/k%2Fe%20y/_,a%20b%2Cc,x%3Fy/0/0"},
        {"an origin of its own", Value::object({{"origin", "o.example:9"}, {"ssl", true}}), Value::newArray(), "https",
            "o.example:9", "/subscribe/demo/_/0/0"},
    };
    ChannelClient::serviceSettings().defaultSubscribeKey = "demo";
    const std::string suffix = ".realtime.localhost:" + port;
    for (const auto& c : cases) {
        recorder = Recorder();
        auto client = make(c.settings);
        client->subscribe(Value::object({{"channels", c.channels}}));
        // Checked without pumping the loop: subscribe() reports its request before it returns.
        ASSERT_EQ(recorder.urls.size(), 1u) << c.name;
        const std::string& url = recorder.urls[0];
        const std::string start = std::string(c.scheme) + "://";
        ASSERT_TRUE(url.starts_with(start)) << c.name << ": " << url;
        const std::string host = url.substr(start.size(), url.find('/', start.size()) - start.size());
        // The digits are tested first: a host shorter than eight characters fails there, and
        // host.substr(8), which would throw, is not reached.
        if (*c.host)
            EXPECT_EQ(host, c.host) << c.name;
        else
            EXPECT_TRUE(isHostId(host.substr(0, 8)) && host.substr(8) == suffix) << c.name << ": " << host;
        EXPECT_EQ(url.substr(start.size() + host.size()), c.path) << c.name;
    }
    // Without an origin, every request goes to a host of its own.
    recorder = Recorder();
    auto client = make();
    client->subscribe();
    client->subscribe();
    ASSERT_EQ(recorder.urls.size(), 2u);
    EXPECT_NE(recorder.urls[0].substr(0, 16), recorder.urls[1].substr(0, 16));
}

TEST_F(ChannelClientTest, TheTokenResumesAfterAChannelChange)
{
    auto client = make();
    client->subscribe(Value::object({{"channels", Value::array({"u1"})}}));
    ASSERT_TRUE(requests(2)) << "the first reply only gives the token";
    const std::string t0 = recorder.lastToken();
    EXPECT_NE(t0, "0");
    EXPECT_EQ(recorder.connects, 1);
    // The second request is open at this point. The publish completes it, and the third request
    // then asks from the message's own token.
    const std::string t1 = publish("u1", R"({"n":1})");
    ASSERT_TRUE(pumpUntil([&] { return recorder.messages.size() == 1; }));
    EXPECT_EQ(recorder.messages[0], R"(u1 {"n":1})");
    ASSERT_TRUE(requests(3));
    EXPECT_EQ(recorder.lastToken(), t1);

    // New channels: the open request is dropped, "0" asks for the present token, and the request
    // after it goes back to the last token handled.
    client->subscribe(Value::object({{"channels", Value::array({"g1"})}}));
    // No clock step is needed: a new channel sends its request at once, unlike unsubscribing,
    // which waits 100 ms.
    ASSERT_EQ(recorder.urls.size(), 4u);
    EXPECT_EQ(recorder.lastToken(), "0");
    EXPECT_NE(recorder.urls.back().find("/_,g1,u1/"), std::string::npos);
    ASSERT_TRUE(requests(5));
    EXPECT_EQ(recorder.lastToken(), t1);
    EXPECT_NE(client->resume_time(), t1) << "the token of the \"0\" reply";
    // Tokens are compared as text, which follows their numeric order as long as both have the same
    // number of digits.
    EXPECT_GT(client->resume_time(), t1);

    // A message published meanwhile on a kept channel still arrives, once.
    publish("g1", R"({"n":2})");
    // The fifth request asks from t1, the token of the first message, so that message does not
    // come again and the count goes from 1 to 2.
    ASSERT_TRUE(pumpUntil([&] { return recorder.messages.size() == 2; }));
    EXPECT_EQ(recorder.messages[1], R"(g1 {"n":2})");
    ASSERT_TRUE(requests(6));

    // Unsubscribing asks again 100 ms later, without the channel; the placeholder stays.
    client->unsubscribe(Value::object({{"channels", Value::array({"u1", "_"})}}));
    const std::size_t before = recorder.urls.size();
    // Steps of 99 ms and 1 ms pin the delay from both sides: a request sent too early fails the
    // first check, one sent too late the second.
    loop.advance(99);
    EXPECT_EQ(recorder.urls.size(), before);
    loop.advance(1);
    ASSERT_EQ(recorder.urls.size(), before + 1);
    EXPECT_NE(recorder.urls.back().find("/_,g1/"), std::string::npos);
    EXPECT_EQ(client->get_channels(), "_,g1");
}

TEST_F(ChannelClientTest, FailuresBackOffAndAReplyResets)
{
    auto client = make();
    client->subscribe();
    ASSERT_TRUE(requests(2));
    EXPECT_EQ(recorder.connects, 1);
    // Only requests from "0" are refused: the one held before the script is not taken by it.
    server.script(
        ScriptedReply("realtime", "/subscribe/" + key + "/_/0/0").withStatus(500).withBody("{}").untilCleared());
    // Replaces the open request by one from "0", which the script answers with status 500.
    client->subscribe();
    ASSERT_TRUE(pumpUntil([&] { return client->failedReplies() == 1; }));
    // Each failure waits twice as long as the one before, up to the cap, one retry at a time.
    int failures = 1;
    // The waits double from 1000 to 32000; the next would be 64000 and is cut to 60000. Pumping
    // spends real time and leaves the clock alone, so each wait counts from the failure before it.
    // The retries have to go on asking from "0", since the script matches no other token.
    for (double wait : {1000.0, 2000.0, 4000.0, 8000.0, 16000.0, 32000.0, 60000.0, 60000.0}) {
        const std::size_t before = recorder.urls.size();
        loop.advance(wait - 1);
        EXPECT_EQ(recorder.urls.size(), before) << "before " << wait;
        loop.advance(1);
        ASSERT_EQ(recorder.urls.size(), before + 1) << "after " << wait;
        ASSERT_TRUE(pumpUntil([&] { return client->failedReplies() == failures + 1; })) << wait;
        ++failures;
    }
    // Nine failures in a row, the first and eight retries, are reported as a single disconnect.
    EXPECT_EQ(recorder.disconnects, 1);
    server.clearScripts("realtime");
    // The last failure left a retry due in 60000 ms; with the script gone, the server answers it
    // itself.
    loop.advance(60000);
    ASSERT_TRUE(pumpUntil([&] { return !client->disconnected(); }));
    EXPECT_EQ(recorder.reconnects, 1);
    EXPECT_EQ(recorder.connects, 1);
    EXPECT_EQ(client->retryDelay(), ChannelClient::FIRST_RETRY_MS);
}

TEST_F(ChannelClientTest, BadRepliesDeliverNothingAndKeepTheToken)
{
    auto client = make();
    client->subscribe(Value::object({{"channels", Value::array({"u1"})}}));
    ASSERT_TRUE(requests(2));
    const std::string token = client->resume_time();
    struct Case {
        const char* name;
        const char* body;
        bool failed;
    };
    // The refused replies come first: an accepted one can move resume_time(), and `token` would
    // then no longer be the value to compare with.
    const Case cases[] = {
        {"not JSON", "[[", true},
        {"not a list", R"({"a":1})", true},
        {"no list first", R"([5,"17000000000000000"])", true},
        {"a token of letters", R"([[],"12ab"])", true},
        {"no channels", R"([[{"x":1}],"17000000000000001"])", false},
        {"a channel never added", R"([[{"x":1}],"17000000000000002","zz"])", false},
    };
    for (const auto& c : cases) {
        server.script(ScriptedReply("realtime", "/subscribe/" + key + "/_,u1/0/0").withBody(c.body));
        // Both counts run on across the cases, so each case compares with the values from just
        // before its own request.
        const int failures = client->failedReplies();
        const int idles = recorder.idles;
        client->subscribe();
        // A refused reply raises failedReplies() and an accepted one with nothing to deliver calls
        // idle. Waiting for either lets a wrong outcome show in the next check, not as a timeout.
        ASSERT_TRUE(pumpUntil([&] { return client->failedReplies() > failures || recorder.idles > idles; })) << c.name;
        EXPECT_EQ(client->failedReplies() > failures, c.failed) << c.name;
        EXPECT_TRUE(recorder.messages.empty()) << c.name;
        if (c.failed) {
            EXPECT_EQ(client->resume_time(), token) << c.name;
        }
    }
}

TEST_F(ChannelClientTest, DriftAndAges)
{
    // The service's clock 1400 ms behind ours when the reply is handled, for a request of 400 ms.
    const double handled = rt::now() + 400;
    // Reply times count 10000 to the millisecond. The delay holds the reply back while the test
    // moves the clock by 400, so that it is handled at the time `handled` stands for.
    server.script(ScriptedReply("realtime", "/time/0")
                      .withBody("[" + std::to_string(static_cast<long long>((handled - 1400) * 10000)) + "]")
                      .withDelay(300));
    // Scripts for the same path are used in turn: this one answers the second check.
    server.script(ScriptedReply("realtime", "/time/0").withBody(R"(["late"])"));
    int times = 0;
    ChannelClient::Callbacks callbacks;
    // A Recorder drops these URLs, so the test counts them with a callback of its own.
    callbacks.activity = [&](const std::string& url) { times += url.ends_with("/time/0"); };
    auto client = ChannelClient::create(Value::object({{"drift_check", 60000}}), callbacks);
    EXPECT_EQ(times, 1);
    loop.advance(400);
    ASSERT_TRUE(pumpUntil([&] { return client->time_drift() != 0; }));
    // The drift comes out 100 ms below the gap of 1400, an allowance for the time the request
    // took. A token stamped 500 ms ago by our clock then has an age of 500 - 1300 = -800.
    EXPECT_NEAR(client->time_drift(), 1300, 0.5);
    EXPECT_NEAR(client->detect_age((rt::now() - 500) * 10000), 500 - 1300, 0.5);
    // The next check comes a minute later; a reply without a number leaves the drift.
    loop.advance(59599);
    EXPECT_EQ(times, 1);
    loop.advance(1);
    EXPECT_EQ(times, 2);
    // The condition stays false on purpose: no visible change marks the second reply, so it simply
    // gets 300 ms of real time to come in.
    pumpUntil([] { return false; }, 300);
    EXPECT_NEAR(client->time_drift(), 1300, 0.5);
}

TEST_F(ChannelClientTest, EncipheredMessagesAreDecipheredOrMarked)
{
    ChannelClient::serviceSettings().cipherIV = "brimblechannelv1";
    auto client = make(Value::object({{"subscribe_key", Value(key)}, {"ssl", true}, {"cipher_key", "brimble-key"}}));
    client->subscribe(Value::object({{"channels", Value::array({"u1"})}}));
    ASSERT_TRUE(requests(2));
    server.script(
        ScriptedReply("realtime", "/subscribe/" + key + "/_,u1/0/0")
            .withBody(
                R"([["PtuiIdfdvBAZzFU7YzZD9g==",{"a":1},"V9iJ/le9gJRCBrqw5DVDMA=="],"17000000000000003","u1,u1,u1"])"));
    client->subscribe();
    ASSERT_TRUE(pumpUntil([&] { return recorder.messages.size() == 3; }));
    // The recorder turns messages back into JSON, so text appears in quotes. The second entry is a
    // plain object where enciphered text is expected, and the marker takes its place.
    EXPECT_EQ(recorder.messages[0], R"(u1 "just text")");
    EXPECT_EQ(recorder.messages[1], R"(u1 "Failed Decryption")");
    EXPECT_EQ(recorder.messages[2], R"(u1 "Failed Decryption")") << "deciphers, but to no JSON";
}

TEST_F(ChannelClientTest, UIDsAreUpperCaseHex)
{
    for (int i = 0; i < 20; ++i) {
        const std::string uid = ChannelClient::getUID();
        // 36 is 32 digits and four dashes. A wrong length ends the test here, before the fixed
        // positions below are read.
        ASSERT_EQ(uid.size(), 36u);
        EXPECT_TRUE(isHostId(uid.substr(0, 8)) && uid[8] == '-' && uid[13] == '-' && uid[18] == '-' && uid[23] == '-')
            << uid;
        EXPECT_EQ(uid.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << uid;
    }
}

} // namespace
